#include "platform/ide/handles.h"

#include "platform/ide/editor.h"

namespace ide {

namespace {

class TModuleHandle : public TCountedHandle<TIModuleInterface> {
  public:
    TModuleHandle(std::weak_ptr<TModule> module, std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), module_(std::move(module)) {}

    std::string GetFileName() override {
        const auto module = module_.lock();
        return module ? module->FileName : std::string();
    }
    TIEditorInterface* GetEditorInterface() override {
        const auto module = module_.lock();
        return module ? NewEditorInterface(module->Source, Count()) : nullptr;
    }
    TIFormInterface* GetFormInterface() override {
        const auto module = module_.lock();
        return module && module->Form ? NewFormInterface(module->Form, Count()) : nullptr;
    }

  private:
    std::weak_ptr<TModule> module_;
};

class TFormHandle : public TCountedHandle<TIFormInterface> {
  public:
    TFormHandle(std::weak_ptr<TDesignForm> form, std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), form_(std::move(form)) {}

    TIComponentInterface* GetFormComponent() override {
        const auto form = form_.lock();
        return form ? NewComponentInterface(form->Root, Count()) : nullptr;
    }

  private:
    std::weak_ptr<TDesignForm> form_;
};

TPropertyType TypeOf(const TFormValue& value) {
    switch (value.Kind) {
        case TFormValue::TKind::Integer:
            return ptInteger;
        case TFormValue::TKind::Float:
            return ptFloat;
        case TFormValue::TKind::String:
            return ptLString;
        case TFormValue::TKind::Identifier:
            return ptEnumeration;
        case TFormValue::TKind::Set:
            return ptSet;
        case TFormValue::TKind::StringList:
        case TFormValue::TKind::Binary:
            return ptClass;
    }
    return ptUnknown;
}

class TComponentHandle : public TCountedHandle<TIComponentInterface> {
  public:
    TComponentHandle(std::weak_ptr<TDesignComponent> component,
                     std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), component_(std::move(component)) {}

    std::string GetComponentType() override {
        const auto component = component_.lock();
        return component ? component->ClassName : std::string();
    }
    TPropertyType GetPropTypeByName(std::string_view name) override {
        const auto component = component_.lock();
        if (!component) return ptUnknown;
        if (name == "Name") return ptLString;
        const TFormProperty* property = component->FindProperty(name);
        return property ? TypeOf(property->Value) : ptUnknown;
    }
    bool GetPropValueByName(std::string_view name, std::string& value) override {
        const auto component = component_.lock();
        if (!component) return false;
        if (name == "Name") {
            value = component->Name;
            return true;
        }
        const TFormProperty* property = component->FindProperty(name);
        if (!property) return false;
        value = ValueText(property->Value);
        return true;
    }

  private:
    std::weak_ptr<TDesignComponent> component_;
};

}  // namespace

std::string ValueText(const TFormValue& value) {
    switch (value.Kind) {
        case TFormValue::TKind::Integer:
            return std::to_string(value.Integer);
        case TFormValue::TKind::Set: {
            std::string text = "[";
            for (std::size_t i = 0; i < value.Items.size(); ++i) {
                if (i > 0) text += ',';
                text += value.Items[i];
            }
            return text + "]";
        }
        case TFormValue::TKind::StringList:
            return "(TStrings)";
        case TFormValue::TKind::Binary:
            return "(Binary)";
        default:
            return value.Text;
    }
}

TIModuleInterface* NewModuleInterface(std::weak_ptr<TModule> module,
                                      std::shared_ptr<TInterfaceCount> count) {
    return new TModuleHandle(std::move(module), std::move(count));
}

TIFormInterface* NewFormInterface(std::weak_ptr<TDesignForm> form,
                                  std::shared_ptr<TInterfaceCount> count) {
    return new TFormHandle(std::move(form), std::move(count));
}

TIComponentInterface* NewComponentInterface(std::weak_ptr<TDesignComponent> component,
                                            std::shared_ptr<TInterfaceCount> count) {
    return new TComponentHandle(std::move(component), std::move(count));
}

}  // namespace ide
