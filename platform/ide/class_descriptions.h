// What the component library knows of each class it installs: its published properties in the
// order a property pane lists them, with their kinds and defaults, and whether the class
// can hold other components.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ide/form_text.h"

namespace ide {

enum class TPropertyKind {
    Integer,
    String,
    Boolean,
    Enumeration,  // one of Elements
    Set,          // any of Elements
    Color,        // a colour name such as clRed, or a number
    Class,        // an object with SubProperties, such as Font
    Strings,      // lines of text, such as Lines or Items
    Component,    // the name of another component on the form
    Event,        // the name of a handler in the form's unit
    Picture,      // an icon or a bitmap, set with --Icon and --Bitmap
};

struct TPropertyDescription {
    std::string Name;
    TPropertyKind Kind;
    TFormValue Default;                               // what the property reads while it is not set
    std::vector<std::string> Elements;                // of an enumeration or a set
    std::vector<TPropertyDescription> SubProperties;  // of a class
};

struct TClassDescription {
    std::string Name;
    bool Container = false;  // other components can be placed inside it
    int Width = 0;           // the size it is given when none is asked for
    int Height = 0;
    std::vector<TPropertyDescription> Properties;  // in the order they are listed

    const TPropertyDescription* FindProperty(std::string_view name) const;
};

// The description of a class the IDE knows; a class it installs without describing it gets the
// properties every control has.
const TClassDescription& DescriptionOf(std::string_view className);

// The identifier a new form's ancestor is known by: the IDE's form is Form, and its class name
// TForm names it too; any other ancestor, such as a form class of the user's, stands as written.
std::string FormAncestorOf(std::string_view ancestor);

}  // namespace ide
