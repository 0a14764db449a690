/*
 * Hands out interface objects for a module, its form and the form's components, while the model
 * itself stays owned elsewhere. Each handle keeps a weak pointer and locks it anew on every call,
 * so a handle that outlives its target answers with null, an empty string, false, zero or
 * ptUnknown. Control runs downwards: a module handle makes form handles, and these make component
 * handles. The same TInterfaceCount is passed on to each handle made along the way. The component
 * library travels by reference from module to form, so it must outlive both kinds of handle.
 */
#include "platform/ide/handles.h"

#include "platform/ide/design_intf.h"
#include "platform/ide/editor.h"
#include "platform/ide/property_values.h"

namespace ide {

namespace {

class TModuleHandle : public TCountedHandle<TIModuleInterface> {
  public:
    TModuleHandle(std::weak_ptr<TModule> module, std::shared_ptr<TInterfaceCount> count,
                  const TComponentLibrary& library)
        : TCountedHandle(std::move(count)), module_(std::move(module)), library_(library) {}

    std::string GetFileName() override {
        // The locked pointer keeps the module alive until the call returns.
        const auto module = module_.lock();
        return module ? module->FileName : std::string();
    }
    TIEditorInterface* GetEditorInterface() override {
        const auto module = module_.lock();
        return module ? NewEditorInterface(module->Source, Count()) : nullptr;
    }
    TIFormInterface* GetFormInterface() override {
        const auto module = module_.lock();
        // Null covers two cases here: the module is gone, or it has no form.
        return module && module->Form ? NewFormInterface(module->Form, Count(), library_) : nullptr;
    }

  private:
    std::weak_ptr<TModule> module_;
    const TComponentLibrary& library_;
};

class TComponentHandle : public TCountedHandle<TIComponentInterface> {
  public:
    TComponentHandle(std::weak_ptr<TDesignComponent> component,
                     std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), component_(std::move(component)) {}

    // The other methods reach the component through this check, directly or by way of Described,
    // so they agree on when it counts as gone. Being alive is not enough, since someone else may
    // still hold a component that has left its form.
    std::shared_ptr<TDesignComponent> GetComponentHandle() override {
        auto component = component_.lock();
        // A component taken off its form is gone for its users too.
        return component && component->Form.lock() ? component : nullptr;
    }
    std::string GetComponentType() override {
        const auto component = GetComponentHandle();
        return component ? component->ClassName : std::string();
    }
    TPropertyType GetPropTypeByName(std::string_view name) override {
        const TPropertyDescription* property = nullptr;
        const auto component = Described(name, property);
        // ptUnknown stands for a missing component as well as for a property its class does not
        // describe.
        return component ? TypeOfProperty(property->Kind) : ptUnknown;
    }
    bool GetPropValueByName(std::string_view name, std::string& value) override {
        const TPropertyDescription* property = nullptr;
        const auto component = Described(name, property);
        // On failure value keeps what the caller had in it.
        if (!component) return false;
        // The name is read from the component's own field instead of through Value, but Described
        // must have found a property for it first.
        value = name == "Name" ? component->Name
                               : FormatValue(*property, component->Value(*property, name));
        return true;
    }
    int GetComponentCount() override {
        const auto component = GetComponentHandle();
        const auto form = component ? component->Form.lock() : nullptr;
        // Only the form's root counts components; any other component reports 0, even on a live
        // form.
        return form && form->Root == component ? static_cast<int>(form->Owned().size()) : 0;
    }
    TIComponentInterface* GetComponent(int index) override {
        const auto component = GetComponentHandle();
        const auto form = component ? component->Form.lock() : nullptr;
        // The form is tested first because the later tests dereference it, and negative indexes
        // are refused before the cast to size_t. With three owned components, 0 to 2 are valid,
        // while -1 and 3 give null.
        if (!form || form->Root != component || index < 0 ||
            index >= static_cast<int>(form->Owned().size())) {
            return nullptr;
        }
        return NewComponentInterface(form->Owned()[static_cast<std::size_t>(index)], Count());
    }

  private:
    // The component, with the description of its property name; null when either is missing.
    std::shared_ptr<TDesignComponent> Described(std::string_view name,
                                                const TPropertyDescription*& property) {
        // The returned shared pointer keeps the component alive while the caller reads from it.
        // The property argument is written only once a form is found, so callers start it at null.
        auto component = GetComponentHandle();
        const auto form = component ? component->Form.lock() : nullptr;
        if (!form) return nullptr;
        property = form->DescriptionOf(*component).FindProperty(name);
        return property ? component : nullptr;
    }

    std::weak_ptr<TDesignComponent> component_;
};

class TFormHandle : public TCountedHandle<TIFormInterface> {
  public:
    TFormHandle(std::weak_ptr<TDesignForm> form, std::shared_ptr<TInterfaceCount> count,
                const TComponentLibrary& library)
        : TCountedHandle(std::move(count)), form_(std::move(form)), library_(library) {}

    TIComponentInterface* GetFormComponent() override {
        const auto form = form_.lock();
        // Every call makes a new handle, so two handles to one component differ as pointers.
        return form ? NewComponentInterface(form->Root, Count()) : nullptr;
    }
    TIComponentInterface* FindComponent(std::string_view name) override {
        const auto form = form_.lock();
        const auto component = form ? form->Find(name) : nullptr;
        return component ? NewComponentInterface(component, Count()) : nullptr;
    }
    TIComponentInterface* CreateComponent(TIComponentInterface* container,
                                          std::string_view typeName, int x, int y, int w,
                                          int h) override {
        const auto form = form_.lock();
        // Both tests come before Create, so a type the library does not install leaves the form
        // untouched.
        if (!form || !library_.Installs(typeName)) return nullptr;
        // A null container and one whose component is gone both reach Create as null.
        const auto component = form->Create(container ? container->GetComponentHandle() : nullptr,
                                            typeName, x, y, w, h);
        return NewComponentInterface(component, Count());
    }

  private:
    std::weak_ptr<TDesignForm> form_;
    const TComponentLibrary& library_;
};

}  // namespace

// The handle classes are local to this file, so other code makes them through these three
// functions. None of them tests whether the target is still alive; that is left to the handle's
// methods.
TIModuleInterface* NewModuleInterface(std::weak_ptr<TModule> module,
                                      std::shared_ptr<TInterfaceCount> count,
                                      const TComponentLibrary& library) {
    return new TModuleHandle(std::move(module), std::move(count), library);
}

TIFormInterface* NewFormInterface(std::weak_ptr<TDesignForm> form,
                                  std::shared_ptr<TInterfaceCount> count,
                                  const TComponentLibrary& library) {
    return new TFormHandle(std::move(form), std::move(count), library);
}

// No library is needed here, because a component handle creates nothing but further component
// handles.
TIComponentInterface* NewComponentInterface(std::weak_ptr<TDesignComponent> component,
                                            std::shared_ptr<TInterfaceCount> count) {
    return new TComponentHandle(std::move(component), std::move(count));
}

}  // namespace ide
