// quorvex capture: a form file made into the macro that makes the form again.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>

#include "host/arguments.h"
#include "host/commands.h"
#include "host/capture/form_macro.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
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

std::optional<std::string> TextBeside(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return classlib::ReadTextFile(path.string());
}

// The identifier the form's class derives from: as the project file beside it says, else as
// the header declares the class, else the IDE's own default.
std::string AncestorOf(const std::filesystem::path& formFile, const std::string& formName,
                       const std::string& header) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             formFile.parent_path().empty() ? std::filesystem::path(".") : formFile.parent_path(),
             error)) {
        if (entry.path().extension() != ".qvproj" || !entry.is_regular_file(error)) continue;
        classlib::TStringList lines;
        lines.SetText(classlib::ReadTextFile(entry.path().string()));
        bool ours = false;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines.Strings(i);
            if (line.starts_with("Form=")) {
                ours = std::filesystem::path(line.substr(5)).filename() == formFile.filename();
            } else if (ours && line.starts_with("Ancestor=")) {
                return line.substr(9);
            }
        }
    }
    std::smatch match;
    const std::regex declaration("class\\s+T" + formName + "\\s*:\\s*public\\s+T(\\w+)");
    if (std::regex_search(header, match, declaration)) return match[1].str();
    return "Form";
}

}  // namespace

int CaptureCommand(const Arguments& args) {
    CaptureOptions options;
    if (const ParseResult parsed = ParseCaptureArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }
    const std::filesystem::path formFile(options.formFile);
    try {
        TFormSource source;
        source.Form = ide::ReadFormText(classlib::ReadTextFile(options.formFile));
        source.Origin = formFile.filename().string();
        source.UnitName = formFile.stem().string();
        std::filesystem::path beside = formFile;
        source.UnitText = TextBeside(beside.replace_extension(".cpp")).value_or("");
        source.HeaderText = TextBeside(beside.replace_extension(".h")).value_or("");
        source.Ancestor = AncestorOf(formFile, source.Form.Name, source.HeaderText);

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
            os::DiskFileSystem().WriteFile(pictureFolder + "/" + file, bytes);
        }
        os::DiskFileSystem().WriteFile(*options.outputFile, macro.Text);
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
