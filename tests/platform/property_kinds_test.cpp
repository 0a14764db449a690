// Every property of every class the IDE installs, given texts a property pane may meet:
// whatever its editor takes survives a save and a reopen unchanged, and whatever it refuses it
// refuses with a message, the form left as it was.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ide/class_descriptions.h"
#include "platform/ide/component_library.h"
#include "property_round_trip.h"

namespace {

using ide::TPropertyDescription;
using ide::TPropertyKind;

// Texts at the edges of what each kind takes, and texts no kind should take whole.
const std::vector<std::string> kTexts = {"",
                                         "0",
                                         "1",
                                         "-1",
                                         "+7",
                                         " 12 ",
                                         "2147483647",
                                         "-2147483648",
                                         "2147483648",
                                         "-2147483649",
                                         "4294967295",
                                         "$FFFFFFFF",
                                         "$7fffffff",
                                         "-$80000000",
                                         "$100000000",
                                         "$",
                                         "-",
                                         "1.5",
                                         "1610612736",
                                         "1610612737",
                                         "-1610612735",
                                         "-1610612736",
                                         "True",
                                         "false",
                                         "yes",
                                         "clRed",
                                         "clwindowtext",
                                         "$00123456",
                                         "[]",
                                         "[akLeft,akTop]",
                                         "[fsBold, fsItalic]",
                                         "[nope]",
                                         "[",
                                         "alClient",
                                         "bsDialog",
                                         "Edit1",
                                         "edit1",
                                         "PageControl1",
                                         "TabSheet1",
                                         "Form1",
                                         "Nobody",
                                         "end",
                                         "Object",
                                         "inherited",
                                         "INLINE",
                                         "OnGo",
                                         "_x9",
                                         "a b",
                                         "1st",
                                         "a.b",
                                         "It's",
                                         "tab\there",
                                         "one\\ntwo",
                                         "\\n",
                                         "caf\xc3\xa9",
                                         "\xff\xfe",
                                         "\r\n",
                                         "#13",
                                         "'quoted'",
                                         "{00}",
                                         std::string(200, 'x') + "\xc3\xa9"};

// Each path an editor answers to: the property, a class's sub-properties, a set's elements.
void AddPaths(const TPropertyDescription& property, const std::string& prefix,
              std::vector<std::pair<std::string, const TPropertyDescription*>>& paths) {
    // Names are joined with dots from the outermost property inwards: a property Font with a set
    // Style that has an element fsBold gives Font, then Font.Style, then Font.Style.fsBold.
    const std::string path = prefix + property.Name;
    // The list keeps a pointer to the description, not a copy, so the descriptions must outlive
    // it.
    paths.emplace_back(path, &property);
    // The walk is depth first, so a property stands in the list before its sub-properties, and it
    // ends at properties that have none.
    for (const TPropertyDescription& sub : property.SubProperties) AddPaths(sub, path + ".", paths);
    if (property.Kind == TPropertyKind::Set) {
        for (const std::string& element : property.Elements) {
            // An element has no description of its own, so its path goes in with a null pointer.
            // Whoever reads the list must test for that, as ElementTexts and the tally of taken
            // texts do.
            paths.emplace_back(path + "." + element, nullptr);
        }
    }
}

// What a property's own elements make: each alone, all of them, in other letter case.
std::vector<std::string> ElementTexts(const TPropertyDescription* property) {
    std::vector<std::string> texts;
    // Null is the path of a single set element, and an empty list is a property without named
    // values. Both are then tried with the common texts alone.
    if (!property || property->Elements.empty()) return texts;
    std::string all;
    for (const std::string& element : property->Elements) {
        texts.push_back(element);
        // The bare name is how an enumeration value is written and the bracketed one how a set is.
        // Both are made for any property with elements, since a refusal is an acceptable answer as
        // long as it leaves no fault.
        texts.push_back("[" + element + "]");
        std::string lower;
        // Only A to Z are shifted, by 32, so the result does not depend on the locale: akLeft
        // becomes akleft. The cast is there because the sum is an int.
        for (const char c : element) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        texts.push_back(lower);
        // The comma goes before every name but the first, so akLeft and akTop build up to
        // "akLeft,akTop", which is bracketed after the loop.
        all += (all.empty() ? "" : ",") + element;
    }
    texts.push_back("[" + all + "]");
    return texts;
}

// Every text is tried on every path of every distinct class description. A text that is taken must
// survive the round trip and one that is refused must do no harm; both show as an empty Fault, so
// the test needs no table of which text suits which property.
TEST(PropertyKinds, WhatAnEditorTakesSurvivesASaveAndAReopen) {
    // Descriptions are told apart by address, not by class name. This works because DescriptionOf
    // returns a reference, and classes that share a description give the same address.
    std::set<const ide::TClassDescription*> seen;
    // Counts the texts taken for each kind. Without it the test would also pass if every editor
    // refused everything.
    std::map<TPropertyKind, int> taken;
    // The library is held in a named variable so that it lives as long as the loops over its
    // modules.
    const ide::TComponentLibrary library = ide::TComponentLibrary::Standard();
    for (const ide::TInstalledModule& module : library.Modules()) {
        for (const std::string& className : module.ComponentClasses) {
            // Classes the IDE does not describe share one description: one of them stands for all.
            if (!seen.insert(&ide::DescriptionOf(className)).second) continue;
            std::vector<std::pair<std::string, const TPropertyDescription*>> paths;
            // The paths collected here point into these properties and are used after this loop
            // has ended, so the description has to be a lasting object.
            for (const TPropertyDescription& property : ide::DescriptionOf(className).Properties) {
                AddPaths(property, "", paths);
            }
            for (const auto& [path, property] : paths) {
                // A fresh copy for each path keeps the element names of one property from piling
                // up in the texts of the next.
                std::vector<std::string> texts = kTexts;
                // The returned vector lives until the loop ends and nothing else uses it, so its
                // strings can be moved out.
                for (std::string& text : ElementTexts(property)) texts.push_back(std::move(text));
                for (const std::string& text : texts) {
                    const fuzz_checks::TRoundTrip result =
                        fuzz_checks::PropertyRoundTrip(className, path, text);
                    // EXPECT and not ASSERT, so one fault does not hide the others. The message
                    // reads as class.path=text, which is enough to repeat the case by hand.
                    EXPECT_EQ(result.Fault, "") << className << "." << path << "=" << text;
                    // A text taken through a single element of a set has no description and is not
                    // counted, so the Set kind must be taken as a whole value to pass the check
                    // below.
                    if (result.Taken && property) ++taken[property->Kind];
                }
            }
        }
    }
    // Every kind set as text was taken at least once, so no kind passed by refusing everything.
    for (const TPropertyKind kind :
         {TPropertyKind::Integer, TPropertyKind::String, TPropertyKind::Boolean,
          TPropertyKind::Enumeration, TPropertyKind::Set, TPropertyKind::Color,
          TPropertyKind::Strings, TPropertyKind::Component, TPropertyKind::Event}) {
        // Indexing the map adds a zero for a kind that was never taken, so such a kind fails this
        // comparison.
        EXPECT_GT(taken[kind], 0) << "kind " << static_cast<int>(kind);
    }
}

}  // namespace
