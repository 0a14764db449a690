#include "platform/ide/model.h"

#include <filesystem>

namespace ide {

const TFormProperty* TDesignComponent::FindProperty(std::string_view name) const {
    for (const TFormProperty& property : Properties) {
        if (property.Name == name) return &property;
    }
    return nullptr;
}

std::string TDesigner::GetFormName() {
    const auto form = form_.lock();
    return form ? form->Name() : std::string();
}

TDesignForm::TDesignForm(std::string formIdent, std::string ancestorIdent)
    : Root(std::make_shared<TDesignComponent>()), Ancestor(std::move(ancestorIdent)) {
    Root->ClassName = "T" + formIdent;
    Root->Name = formIdent;
    // What a new form shows until a script says otherwise.
    Root->Properties.push_back({"Caption", TFormValue::OfString(formIdent)});
}

std::string FullPathIn(const std::string& folder, const std::string& name) {
    const std::filesystem::path path(name);
    return (path.is_absolute() ? path : std::filesystem::path(folder) / path)
        .lexically_normal()
        .string();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string IdentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace ide
