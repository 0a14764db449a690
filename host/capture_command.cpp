// quorvex capture: a form file made into the macro that makes the form again.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>

#include "host/arguments.h"
#include "host/capture/form_macro.h"
#include "host/commands.h"
#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"
#include "platform/os/disk_file_system.h"

namespace host {

const std::string_view kCaptureSynopsis = "quorvex capture [-o MACRO] FORMFILE";

namespace {

const char kCaptureHelp[] =
    "Prints a macro that makes the form of FORMFILE (a .dfm file the IDE saved) again when run\n"
    "with quorvex run: the form, each component with its place, size and properties, the pages\n"
    "of page controls, the event handlers, and the unit's and header's text beside FORMFILE as\n"
    "the macro's template sections, with the form's and unit's names as references.\n"
    "  -o MACRO   write the macro to MACRO instead, whole or not at all; a form holding\n"
    "             pictures needs it: each picture is written beside MACRO, which loads it\n"
    "  --         ends the options: what follows is the form file, whatever it starts with\n";

struct CaptureOptions {
    std::string formFile;
    std::optional<std::string> outputFile;
};

ParseResult ParseCaptureArguments(const Arguments& args, CaptureOptions& options) {
    static const std::string usage = Synopsis("usage: ", kCaptureSynopsis) + "\n" + kCaptureHelp;
    const ArgumentGrammar grammar{"quorvex capture", usage, "form file", {{"-o", true}}};
    auto onOption = [&options](std::string_view name,
                               const std::string& value) -> std::optional<std::string> {
        if (options.outputFile) return std::string(name) + " given twice";
        options.outputFile = value;
        return std::nullopt;
    };
    return ParseArguments(args, grammar, onOption, options.formFile);
}

// The identifier the form's class derives from: as the project in the form's folder keeps
// it, else as the header declares the class, else the IDE's own default.
std::string AncestorOf(os::TFileSystem& files, const std::string& formFile,
                       const std::string& formName, const std::string& header) {
    for (const std::string& projectFile : ide::ProjectFilesIn(files, os::FolderOf(formFile))) {
        try {
            const std::unique_ptr<ide::TProject> project = ide::LoadProject(files, projectFile);
            for (const auto& unit : project->Units) {
                if (unit->Form && unit->FormFileName == formFile) return unit->Form->Ancestor;
            }
        } catch (const classlib::Exception& e) {
            // A project that cannot be read tells nothing of the form; the header may. Said,
            // as the ancestor taken may not be the one the project keeps.
            std::fprintf(stderr,
                         "quorvex capture: %s cannot be read, so the form's ancestor is not "
                         "taken from it: %s\n",
                         projectFile.c_str(), e.Message().c_str());
        }
    }
    std::smatch match;
    const std::regex declaration("class\\s+T" + formName + "\\s*:\\s*public\\s+T(\\w+)");
    if (std::regex_search(header, match, declaration)) return match[1].str();
    return "Form";
}

// What capture works from: the unit beside the form file, read as the IDE reads a module,
// or the form file alone when there is no unit.
TFormSource SourceOf(os::TFileSystem& files, const std::string& formFile) {
    const std::string unit = std::filesystem::path(formFile).replace_extension(".cpp").string();
    if (files.Stat(unit).TargetKind == os::TFileKind::Regular &&
        ide::FormFileOf(unit) == formFile) {
        const std::shared_ptr<ide::TModule> module = ide::LoadModule(files, unit);
        if (module->Form) {
            module->Form->Ancestor =
                AncestorOf(files, formFile, module->Form->Name(),
                           module->Header ? module->Header->Text() : std::string());
            return FormSourceOf(*module);
        }
    }
    TFormSource source;
    source.Form = ide::ReadFormText(files.ReadFile(formFile, ide::kReadLimit));
    source.Origin = os::NameOf(formFile);
    source.UnitName = std::filesystem::path(formFile).stem().string();
    source.Ancestor = AncestorOf(files, formFile, source.Form.Name, {});
    return source;
}

}  // namespace

int CaptureCommand(const Arguments& args) {
    CaptureOptions options;
    if (const ParseResult parsed = ParseCaptureArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }
    try {
        os::TFileSystem& files = os::DiskFileSystem();
        const TFormSource source = SourceOf(
            files, std::filesystem::absolute(options.formFile).lexically_normal().string());

        const std::filesystem::path macroFile(options.outputFile.value_or(""));
        // Pictures go beside the macro, which names them by their full path: a run reads a
        // picture's file from its own working folder.
        const std::string pictureFolder =
            options.outputFile ? std::filesystem::absolute(macroFile).parent_path().string()
                               : std::string();
        const TFormMacro macro = MakeFormMacro(source, pictureFolder, macroFile.stem().string());
        if (!options.outputFile) {
            if (!macro.Pictures.empty()) {
                std::fprintf(stderr,
                             "quorvex capture: %s holds pictures: give -o MACRO, and they are "
                             "written beside it\n",
                             options.formFile.c_str());
                return 1;
            }
            if (std::fwrite(macro.Text.data(), 1, macro.Text.size(), stdout) != macro.Text.size() ||
                std::fflush(stdout) != 0) {
                std::fprintf(stderr, "quorvex capture: cannot write the macro\n");
                return 1;
            }
            return 0;
        }
        for (const auto& [file, bytes] : macro.Pictures) {
            files.WriteFile(pictureFolder + "/" + file, bytes);
        }
        files.WriteFile(*options.outputFile, macro.Text);
        return 0;
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex capture: %s: %s\n", options.formFile.c_str(),
                     e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvex capture: %s: %s\n", options.formFile.c_str(), e.what());
    }
    return 1;
}

}  // namespace host
