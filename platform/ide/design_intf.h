// What designers offer experts and scripts: the property editors of components, as a property
// pane shows them, and the component editors behind a component's context menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ide/class_descriptions.h"
#include "platform/ide/interfaces.h"

namespace ide {

struct TDesignComponent;

class TPropertyEditor {
  public:
    virtual ~TPropertyEditor() = default;
    virtual std::string GetName() = 0;
    virtual std::string GetValue() = 0;
    // Parses text as a property pane does; raises classlib::Exception with a message that says
    // what is wrong with text, the property left as it was.
    virtual void SetValue(const std::string& text) = 0;
    // Calls proc for the editor of each sub-property: a class's properties, a set's elements.
    virtual void GetProperties(const std::function<void(TPropertyEditor& editor)>& proc) = 0;
};

// Called once per property editor; the editor belongs to the enumeration.
using TGetPropEditProc = std::function<void(TPropertyEditor& editor)>;

class TComponentList {
  public:
    void Add(std::shared_ptr<TDesignComponent> component) {
        items_.push_back(std::move(component));
    }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::shared_ptr<TDesignComponent>& Items(int index) const {
        return items_.at(static_cast<std::size_t>(index));
    }

  private:
    std::vector<std::shared_ptr<TDesignComponent>> items_;
};

// A set of property types, one bit per TPropertyType.
using TTypeKinds = std::uint16_t;
inline constexpr TTypeKinds tkAny = 0xFFFF;

// Calls proc with the editor of every property of the components whose type is in kinds, in
// the order their classes list them. Components of a form that designer does not design are
// passed over.
void GetComponentProperties(const TComponentList& components, TTypeKinds kinds,
                            TFormDesigner* designer, const TGetPropEditProc& proc);

class TComponentEditor {
  public:
    virtual ~TComponentEditor() = default;
    virtual int GetVerbCount() = 0;
    // The menu text of a verb, "&" included; empty for an index outside the verbs.
    virtual std::string GetVerb(int index) = 0;
    // Runs a verb; an index outside the verbs does nothing.
    virtual void ExecuteVerb(int index) = 0;
};

// The editor of component's class, or null when the class has none. The caller owns it.
std::unique_ptr<TComponentEditor> GetComponentEditor(
    const std::shared_ptr<TDesignComponent>& component, TFormDesigner* designer);

// The type a property of that kind is published as.
TPropertyType TypeOfProperty(TPropertyKind kind);

}  // namespace ide
