/*
 * Builds the project model from its files and gives back the text and form objects to be saved.
 * LoadProject goes through the project file line by line and reads each source, header and form it
 * names, then compares the units with those the project source names, which can add units or take
 * lines out of the source's buffer. LoadModule loads a single unit from its source path, finding
 * the header and form by suffix. FormObjectOf and ProjectFileText are the way back; they return
 * values and write no file themselves.
 */
#include "platform/ide/project_files.h"

#include <algorithm>
#include <unordered_set>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
#include "platform/ide/paths.h"
#include "platform/ide/project_source.h"

namespace ide {

namespace {

// A dot counts only behind the last slash: /a.b/Unit1.cpp gives /a.b/Unit1, while /a.b/Unit1 stays
// whole.
std::string WithoutSuffix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash)
               ? path.substr(0, dot)
               : path;
}

bool IsFile(os::TFileSystem& files, const std::string& path) {
    return files.Stat(path).TargetKind == os::TFileKind::Regular;
}

// The slash added to folder keeps /a/app from matching /a/apple/Unit1.cpp. A path outside folder
// stays full, and FullPathIn takes a full path back as it is.
std::string RelativeTo(const std::string& folder, const std::string& path) {
    if (path.starts_with(folder + "/")) return path.substr(folder.size() + 1);
    return path;
}

std::shared_ptr<TEditBuffer> ReadBuffer(os::TFileSystem& files, const std::string& path) {
    return std::make_shared<TEditBuffer>(path, files.ReadFile(path, kReadLimit), false);
}

// Copies the parsed tree with a stack of its own, so deep nesting does not use up the call stack.
// The raw pointers stay good while Children grows, because the vector moves only the shared
// pointers and not the components they own.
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

// A fault in the form's text or in its adoption is raised again with the path in front, since
// neither step is given the path.
std::shared_ptr<TDesignForm> ReadForm(os::TFileSystem& files, const std::string& path,
                                      const std::string& ancestor, TDiskStamp& stamp) {
    const std::string text = files.ReadFile(path, kReadLimit);
    // Taken from the very text that is parsed below, so stamp and form describe the same reading
    // even if the file changes meanwhile.
    stamp = TDiskStamp::Of(text);
    TFormObject object;
    try {
        object = ReadFormText(text);
    } catch (const classlib::EParserError& e) {
        throw classlib::EParserError(path + ": " + e.Message());
    }
    std::shared_ptr<TDesignForm> form;
    try {
        form = TDesignForm::Adopt(ComponentOf(object), ancestor);
    } catch (const classlib::Exception& e) {
        throw classlib::EParserError(path + ": " + e.Message());
    }
    // The form matches its file at this point, whatever the adoption left in the flag.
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
            // A name without a dot is its own head. With Left, Font and Caption listed, Font.Size
            // ranks 1 as Font does, and an unlisted name ranks 3, the size of the list.
            const std::string_view head =
                std::string_view(property.Name).substr(0, property.Name.find('.'));
            for (std::size_t i = 0; i < description.Properties.size(); ++i) {
                if (description.Properties[i].Name == head) return i;
            }
            return description.Properties.size();
        };
        // The sort has to be stable: Font.Name and Font.Size share a rank and keep the order the
        // component had them in.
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
        // Every child is in place before a pointer to one is taken below, because growth of this
        // vector would move the objects. Each object's Children is filled once, when the object
        // comes off the stack, so the pointers hold from then on.
        for (const auto& child : component->Children) object->Children.push_back(objectOf(*child));
        for (std::size_t i = 0; i < component->Children.size(); ++i) {
            stack.push_back({component->Children[i].get(), &object->Children[i]});
        }
    }
    return root;
}

// A missing header or form is no error and leaves its pointer null; a missing source raises.
std::shared_ptr<TModule> LoadModule(os::TFileSystem& files, const std::string& sourcePath) {
    auto module = std::make_shared<TModule>();
    module->FileName = sourcePath;
    module->Ident = IdentOf(sourcePath);
    module->Source = ReadBuffer(files, sourcePath);
    if (const std::string header = HeaderFileOf(sourcePath); IsFile(files, header)) {
        module->Header = ReadBuffer(files, header);
    }
    if (const std::string form = FormFileOf(sourcePath); IsFile(files, form)) {
        // No project file line is at hand here to name an ancestor, so the form gets Form, as
        // LoadProject does for an empty or absent Ancestor.
        module->Form = ReadForm(files, form, "Form", module->FormDisk);
        module->Form->Module = module;
        module->FormFileName = form;
    }
    return module;
}

// The units come as an argument and not from project.Units, so the caller decides which ones the
// text lists. A project /p/App.cpp with the unit /p/Unit1.cpp gives Source=App.cpp and
// Unit=Unit1.cpp.
std::string ProjectFileText(const TProject& project,
                            const std::vector<std::shared_ptr<TModule>>& units) {
    const std::string folder = FolderOf(project.FileName);
    std::string text = "[Project]\r\nSource=" + RelativeTo(folder, project.FileName) + "\r\n";
    if (project.Options)
        text += "Options=" + RelativeTo(folder, project.Options->FileName) + "\r\n";
    text += "Flags=" + std::to_string(project.Flags) + "\r\n";
    for (const auto& unit : units) {
        // The order of these lines is part of the format: LoadProject gives Header and Form to the
        // last Unit line before them, and takes Ancestor only while the form above it is still
        // pending.
        text += "Unit=" + RelativeTo(folder, unit->FileName) + "\r\n";
        if (unit->Header) text += "Header=" + RelativeTo(folder, unit->Header->FileName()) + "\r\n";
        if (unit->Form) {
            text += "Form=" + RelativeTo(folder, unit->FormFileName) + "\r\n";
            text += "Ancestor=" + unit->Form->Ancestor + "\r\n";
        }
    }
    return text;
}

// Pid 0 stands for a holder that cannot be named. A known program goes through QuotedLine, so its
// name shows in quotation marks with control bytes escaped.
std::string WriterText(const os::TLockHolder& holder) {
    if (holder.Pid == 0) return "another program";
    return (holder.Program.empty() ? std::string("a program") : QuotedLine(holder.Program)) +
           " (process " + std::to_string(holder.Pid) + ")";
}

std::vector<std::string> ProjectFilesIn(os::TFileSystem& files, const std::string& folder) {
    std::vector<std::string> projects;
    std::vector<std::string> names;
    try {
        names = files.ListFolder(folder);
    } catch (const classlib::Exception&) {
        return projects;
    }
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        // The size test leaves out a file called just .qvproj, which has no base name. The file
        // system is asked only about names that pass both tests.
        if (name.ends_with(kProjectFileSuffix) &&
            name.size() > std::string_view(kProjectFileSuffix).size() && IsFile(files, path)) {
            projects.push_back(path);
        }
    }
    return projects;
}

// The limit of 80 counts bytes of the input, so the result can be longer: a control byte takes
// four characters, 0x1b becoming \x1b.
std::string QuotedLine(std::string_view line) {
    constexpr std::size_t kShown = 80;
    std::string quoted = "\"";
    for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
        // As a signed char a byte from 0x80 up would be negative and pass for a control byte;
        // unsigned, it is copied unchanged.
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20 || byte == 0x7f || line[i] == '"' || line[i] == '\\') {
            static const char kDigits[] = "0123456789abcdef";
            quoted += byte == '"' || byte == '\\'
                          ? std::string{'\\', line[i]}
                          : std::string{'\\', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
        } else {
            quoted += line[i];
        }
    }
    quoted += '"';
    if (line.size() > kShown) quoted += " (" + std::to_string(line.size()) + " bytes in all)";
    return quoted;
}

namespace {

// Brings in what a save cut short left behind: the project source is written after the units
// and before the project file, so a unit it names that the project file does not list is one
// whose files were all written; a unit it names whose file is gone loses its lines.
void TakeInUnitsOfTheSource(os::TFileSystem& files, TProject& project) {
    // The names in the source are read against the folder of the project source, which is also
    // what the full paths in held are compared with.
    const std::string folder = FolderOf(project.FileName);
    std::unordered_set<std::string> held;
    for (const auto& unit : project.Units) held.insert(unit->FileName);
    std::vector<TUnitLines> gone;
    for (TUnitLines& named : NamedUnits(project.Source->Source->Text())) {
        const std::string path = FullPathIn(folder, named.UnitFile);
        // Fails for a unit the project file listed and also for a second line naming the same
        // file, so each file is loaded once. Unit1.cpp and ./Unit1.cpp count as one, since both
        // resolve to the same full path.
        if (!held.insert(path).second) continue;
        if (!IsFile(files, path)) {
            gone.push_back(std::move(named));
            continue;
        }
        auto unit = LoadModule(files, path);
        unit->Open = false;
        project.Units.push_back(std::move(unit));
        // The project file does not list this unit yet, so the project differs from what is on
        // disk.
        project.Modified = true;
    }
    // A unit listed in the project file cannot end up here, because LoadProject has already failed
    // if its source could not be read. The lines go in one pass, together with the creation of the
    // units' forms.
    if (!gone.empty()) {
        TEditBuffer& source = *project.Source->Source;
        source.SetText(RemoveUnitLines(source.Text(), gone));
    }
}

}  // namespace

std::unique_ptr<TProject> LoadProject(os::TFileSystem& files, const std::string& projectFile) {
    const std::string text = files.ReadFile(projectFile, kReadLimit);
    // A file of nothing but line ends counts as empty. Past this test there is at least one line,
    // which the fault for a missing Source relies on.
    if (text.find_first_not_of("\r\n") == std::string::npos) {
        throw classlib::EParserError(projectFile + ": the file is empty, it lists no project");
    }
    classlib::TStringList lines;
    lines.SetText(text);
    const std::string folder = FolderOf(projectFile);
    auto project = std::make_unique<TProject>();
    project->IdeFileName = projectFile;
    project->FileDisk = TDiskStamp::Of(text);
    // Lines count from 0 here and from 1 in the message.
    auto fault = [&projectFile](int line, const std::string& what) {
        return classlib::EParserError(projectFile + ": line " + std::to_string(line + 1) + ": " +
                                      what);
    };
    int at = 0;  // the line read now, named by a file it names that cannot be read
    // Raises any failure again as a parser error that names the line holding the file name.
    auto read = [&](const std::string& path) {
        try {
            return ReadBuffer(files, path);
        } catch (const classlib::Exception& e) {
            throw fault(at, e.Message());
        }
    };
    std::string formFile;  // the form of the unit read last, read once its ancestor is known
    int formLine = 0;
    // Gives the pending form to the last unit, so it has to run before another Unit line is added.
    // By then the loop may be past the Form line, which is why a fault is reported at formLine.
    auto finishUnit = [&](const std::string& ancestor) {
        TModule& unit = *project->Units.back();
        try {
            unit.Form =
                ReadForm(files, formFile, ancestor.empty() ? "Form" : ancestor, unit.FormDisk);
        } catch (const classlib::Exception& e) {
            throw fault(formLine, e.Message());
        }
        unit.Form->Module = project->Units.back();
        unit.FormFileName = formFile;
        formFile.clear();
    };
    for (; at < lines.Count(); ++at) {
        const std::string& line = lines.Strings(at);
        if (line.empty() || line == "[Project]") continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            throw fault(at, "expected a name=value line, not " + QuotedLine(line));
        }
        const std::string key = line.substr(0, eq);
        const std::string name = line.substr(eq + 1);
        // An empty Ancestor falls back to Form and empty Flags read as 0; every other key needs a
        // name behind the equals sign.
        if (name.empty() && key != "Ancestor" && key != "Flags") {
            throw fault(at, QuotedLine(line) + " names no file");
        }
        const std::string value = FullPathIn(folder, name);
        const bool inUnit = !project->Units.empty();
        // Any key but Ancestor shows that the form has none. With Form=Unit1.dfm followed by
        // Unit=Unit2.cpp, the form is read here while Unit1 is still the last unit.
        if (!formFile.empty() && key != "Ancestor") finishUnit("");
        if (key == "Source" && !project->Source) {
            project->FileName = value;
            project->Ident = IdentOf(value);
            project->Source = std::make_shared<TModule>(
                TModule{value, project->Ident, read(value), nullptr, nullptr, {}, true, false, {}});
        } else if (key == "Options" && !project->Options) {
            project->OptionName = value;
            project->Options = std::make_shared<TModule>(
                TModule{value, IdentOf(value), read(value), nullptr, nullptr, {}, true, false, {}});
        } else if (key == "Flags") {
            // Text that does not start with a number gives 0 and raises nothing; when the key is
            // repeated, the last line wins.
            project->Flags = static_cast<TCreateProjectFlags>(std::atoi(name.c_str()));
        } else if (key == "Unit") {
            auto unit = std::make_shared<TModule>();
            unit->FileName = value;
            unit->Ident = IdentOf(value);
            unit->Source = read(value);
            unit->Open = false;
            // Set for listed units alone; those taken in from the project source later do not get
            // it here.
            unit->InProjectFile = true;
            project->Units.push_back(std::move(unit));
        } else if (key == "Header" && inUnit) {
            project->Units.back()->Header = read(value);
        } else if (key == "Form" && inUnit) {
            formFile = value;
            formLine = at;
        } else if (key == "Ancestor" && !formFile.empty()) {
            finishUnit(name);
        } else {
            // Besides unknown keys, this catches a second Source or Options, a Header or Form
            // before the first Unit, and an Ancestor with no form pending.
            throw fault(at, "unexpected " + QuotedLine(line));
        }
    }
    // A Form on the last line has no later key to finish it.
    if (!formFile.empty()) finishUnit("");
    if (!project->Source) throw fault(lines.Count() - 1, "no Source line");
    // Cleared before the units of the source are taken in, because that step sets it again when it
    // adds one. The step also needs Source, which the test above has made sure of.
    project->Modified = false;
    TakeInUnitsOfTheSource(files, *project);
    return project;
}

}  // namespace ide
