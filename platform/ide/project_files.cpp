#include "platform/ide/project_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
#include "platform/ide/paths.h"

namespace ide {

namespace {

std::string WithoutSuffix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash)
               ? path.substr(0, dot)
               : path;
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string RelativeTo(const std::string& folder, const std::string& path) {
    if (path.starts_with(folder + "/")) return path.substr(folder.size() + 1);
    return path;
}

std::shared_ptr<TEditBuffer> ReadBuffer(const std::string& path) {
    return std::make_shared<TEditBuffer>(path, classlib::ReadWholeFile(path), false);
}

std::shared_ptr<TDesignComponent> ComponentOf(const TFormObject& top) {
    auto root = std::make_shared<TDesignComponent>();
    std::vector<std::pair<const TFormObject*, TDesignComponent*>> stack{{&top, root.get()}};
    while (!stack.empty()) {
        const auto [object, component] = stack.back();
        stack.pop_back();
        component->ClassName = object->ClassName;
        component->Name = object->Name;
        component->Properties = object->Properties;
        for (const TFormObject& child : object->Children) {
            component->Children.push_back(std::make_shared<TDesignComponent>());
            stack.push_back({&child, component->Children.back().get()});
        }
    }
    return root;
}

std::shared_ptr<TDesignForm> ReadForm(const std::string& path, const std::string& ancestor) {
    TFormObject object;
    try {
        object = ReadFormText(classlib::ReadWholeFile(path));
    } catch (const classlib::EParserError& e) {
        throw classlib::EParserError(path + ": " + e.Message());
    }
    std::shared_ptr<TDesignForm> form;
    try {
        form = TDesignForm::Adopt(ComponentOf(object), ancestor);
    } catch (const classlib::Exception& e) {
        throw classlib::EParserError(path + ": " + e.Message());
    }
    form->Modified = false;
    return form;
}

}  // namespace

std::string HeaderFileOf(const std::string& sourcePath) {
    return WithoutSuffix(sourcePath) + ".h";
}

std::string FormFileOf(const std::string& sourcePath) {
    return WithoutSuffix(sourcePath) + ".dfm";
}

TFormObject FormObjectOf(const TDesignForm& form) {
    auto objectOf = [&form](const TDesignComponent& component) {
        const TClassDescription& description = form.DescriptionOf(component);
        std::vector<TFormProperty> properties = component.Properties;
        // Listed order first, sub-properties with their property; names it does not list last.
        auto rank = [&description](const TFormProperty& property) {
            const std::string_view head =
                std::string_view(property.Name).substr(0, property.Name.find('.'));
            for (std::size_t i = 0; i < description.Properties.size(); ++i) {
                if (description.Properties[i].Name == head) return i;
            }
            return description.Properties.size();
        };
        std::stable_sort(
            properties.begin(), properties.end(),
            [&rank](const TFormProperty& a, const TFormProperty& b) { return rank(a) < rank(b); });
        return TFormObject{component.Name, component.ClassName, std::move(properties), {}};
    };
    TFormObject root = objectOf(*form.Root);
    // Walked with a stack of its own: a form may nest deeper than the call stack would like.
    std::vector<std::pair<const TDesignComponent*, TFormObject*>> stack{{form.Root.get(), &root}};
    while (!stack.empty()) {
        const auto [component, object] = stack.back();
        stack.pop_back();
        object->Children.reserve(component->Children.size());
        for (const auto& child : component->Children) object->Children.push_back(objectOf(*child));
        for (std::size_t i = 0; i < component->Children.size(); ++i) {
            stack.push_back({component->Children[i].get(), &object->Children[i]});
        }
    }
    return root;
}

std::shared_ptr<TModule> LoadModule(const std::string& sourcePath) {
    auto module = std::make_shared<TModule>();
    module->FileName = sourcePath;
    module->Ident = IdentOf(sourcePath);
    module->Source = ReadBuffer(sourcePath);
    if (const std::string header = HeaderFileOf(sourcePath); IsFile(header)) {
        module->Header = ReadBuffer(header);
    }
    if (const std::string form = FormFileOf(sourcePath); IsFile(form)) {
        module->Form = ReadForm(form, "Form");
        module->Form->Module = module;
        module->FormFileName = form;
    }
    return module;
}

std::string ProjectFileText(const TProject& project) {
    const std::string folder = FolderOf(project.FileName);
    std::string text = "[Project]\r\nSource=" + RelativeTo(folder, project.FileName) + "\r\n";
    if (project.Options)
        text += "Options=" + RelativeTo(folder, project.Options->FileName) + "\r\n";
    text += "Flags=" + std::to_string(project.Flags) + "\r\n";
    for (const auto& unit : project.Units) {
        text += "Unit=" + RelativeTo(folder, unit->FileName) + "\r\n";
        if (unit->Header) text += "Header=" + RelativeTo(folder, unit->Header->FileName()) + "\r\n";
        if (unit->Form) {
            text += "Form=" + RelativeTo(folder, unit->FormFileName) + "\r\n";
            text += "Ancestor=" + unit->Form->Ancestor + "\r\n";
        }
    }
    return text;
}

std::unique_ptr<TProject> LoadProject(const std::string& projectFile) {
    classlib::TStringList lines;
    lines.SetText(classlib::ReadWholeFile(projectFile));
    const std::string folder = FolderOf(projectFile);
    auto project = std::make_unique<TProject>();
    project->IdeFileName = projectFile;
    auto fault = [&projectFile](int line, const std::string& what) {
        return classlib::EParserError(projectFile + ": line " + std::to_string(line + 1) + ": " +
                                      what);
    };
    std::string formFile;  // the form of the unit read last, read once its ancestor is known
    auto finishUnit = [&](const std::string& ancestor) {
        TModule& unit = *project->Units.back();
        unit.Form = ReadForm(formFile, ancestor.empty() ? "Form" : ancestor);
        unit.Form->Module = project->Units.back();
        unit.FormFileName = formFile;
        formFile.clear();
    };
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        if (line.empty() || line == "[Project]") continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) throw fault(i, "expected a name=value line, not " + line);
        const std::string key = line.substr(0, eq);
        const std::string value = FullPathIn(folder, line.substr(eq + 1));
        const bool inUnit = !project->Units.empty();
        if (!formFile.empty() && key != "Ancestor") finishUnit("");
        if (key == "Source" && !project->Source) {
            project->FileName = value;
            project->Ident = IdentOf(value);
            project->Source = std::make_shared<TModule>(
                TModule{value, project->Ident, ReadBuffer(value), nullptr, nullptr, {}, true});
        } else if (key == "Options" && !project->Options) {
            project->OptionName = value;
            project->Options = std::make_shared<TModule>(
                TModule{value, IdentOf(value), ReadBuffer(value), nullptr, nullptr, {}, true});
        } else if (key == "Flags") {
            project->Flags = static_cast<TCreateProjectFlags>(std::atoi(line.c_str() + eq + 1));
        } else if (key == "Unit") {
            auto unit = std::make_shared<TModule>();
            unit->FileName = value;
            unit->Ident = IdentOf(value);
            unit->Source = ReadBuffer(value);
            unit->Open = false;
            project->Units.push_back(std::move(unit));
        } else if (key == "Header" && inUnit) {
            project->Units.back()->Header = ReadBuffer(value);
        } else if (key == "Form" && inUnit) {
            formFile = value;
        } else if (key == "Ancestor" && !formFile.empty()) {
            finishUnit(line.substr(eq + 1));
        } else {
            throw fault(i, "unexpected " + line);
        }
    }
    if (!formFile.empty()) finishUnit("");
    if (!project->Source) throw fault(lines.Count() - 1, "no Source line");
    project->Modified = false;
    return project;
}

}  // namespace ide
