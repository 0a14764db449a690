// The reference-counted interfaces the IDE hands out. Whoever obtains one owns one reference
// and gives it back with Release exactly once; AddRef takes a second hold on the same object.
// A handle whose object the IDE has since dropped (its project closed) stays safe to call: it
// answers as empty (no form, no component, no editor).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ide {

class TInterface {
  public:
    TInterface(const TInterface&) = delete;
    TInterface& operator=(const TInterface&) = delete;

    // Both return the count after the change; the Release that drops the last frees the object.
    int AddRef() { return ++refCount_; }
    int Release() {
        const int count = --refCount_;
        if (count == 0) delete this;
        return count;
    }
    virtual int GetVersion() { return 3; }

  protected:
    TInterface() = default;  // born with the one reference its creator hands on
    virtual ~TInterface() = default;

  private:
    int refCount_ = 1;
};

// The type kinds of published properties, numbered as the IDE numbers them.
enum TPropertyType : int {
    ptUnknown = 0,
    ptInteger = 1,
    ptChar = 2,
    ptEnumeration = 3,
    ptFloat = 4,
    ptString = 5,
    ptSet = 6,
    ptClass = 7,
    ptMethod = 8,
    ptWChar = 9,
    ptLString = 10,
    ptLWString = 11,
    ptVariant = 12,
};

struct TDesignComponent;

// A component placed on a form in a form designer (the form itself counts as one).
class TIComponentInterface : public TInterface {
  public:
    // The live component in the designer, or null once it is gone.
    virtual std::shared_ptr<TDesignComponent> GetComponentHandle() = 0;
    // The components it owns: for a form, every component placed on it, in creation order;
    // GetComponent gives null for an index outside them. The caller releases it.
    virtual int GetComponentCount() = 0;
    virtual TIComponentInterface* GetComponent(int index) = 0;
    // The component's class name, such as TButton; empty once the component is gone.
    virtual std::string GetComponentType() = 0;
    // ptUnknown for a property the component does not have.
    virtual TPropertyType GetPropTypeByName(std::string_view name) = 0;
    // The property's value as text; false when the component has no such property.
    virtual bool GetPropValueByName(std::string_view name, std::string& value) = 0;
};

// A form open in a form designer.
class TIFormInterface : public TInterface {
  public:
    // The form as a component, or null once the form is gone. The caller releases it.
    virtual TIComponentInterface* GetFormComponent() = 0;
    // The component of that name on the form, letter case ignored, or null.
    virtual TIComponentInterface* FindComponent(std::string_view name) = 0;
    // Places a new component of typeName at x, y, w by h inside container when it can hold
    // others, else on the form; null for a class the IDE does not install. container may be
    // null; the caller keeps its reference and releases the new one.
    virtual TIComponentInterface* CreateComponent(TIComponentInterface* container,
                                                  std::string_view typeName, int x, int y, int w,
                                                  int h) = 0;
};

class TIEditorInterface;

// A file open in the IDE: a unit (with its form, when it has one) or the project source.
class TIModuleInterface : public TInterface {
  public:
    virtual std::string GetFileName() = 0;
    // The editor over the module's source text, or null. The caller releases it.
    virtual TIEditorInterface* GetEditorInterface() = 0;
    // The module's form, or null for a module without one. The caller releases it.
    virtual TIFormInterface* GetFormInterface() = 0;
};

// The designer of an open form. It belongs to the IDE, lives as long as the IDE and is never
// freed by its users; once its form is gone it designs nothing.
class TFormDesigner {
  public:
    virtual ~TFormDesigner() = default;
    // The name of the form it designs; empty once the form is gone.
    virtual std::string GetFormName() = 0;
};

// A form as the component library knows it while it is open in a designer.
class TOpenForm {
  public:
    virtual ~TOpenForm() = default;
    virtual TFormDesigner* GetFormDesigner() = 0;
};

// The IDE's component library: the open forms by name.
class TCompLib {
  public:
    virtual ~TCompLib() = default;
    // The open form of that name (letter case ignored), or null. The IDE owns it.
    virtual TOpenForm* FindOpenForm(std::string_view name) = 0;
};

}  // namespace ide
