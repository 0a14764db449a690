// What the IDE keeps on disk and reads back: modules with their headers and forms, and the
// project file that lists a project's units.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ide/model.h"
#include "platform/os/file_system.h"

namespace ide {

// The file beside a project source in which the IDE keeps the project's units: the project's
// base name with this suffix.
inline constexpr char kProjectFileSuffix[] = ".qvproj";
// The file in a project's folder whose lock its one writer holds.
inline constexpr char kLockFileName[] = ".qvlock";

// Who has a project, as a message says it: "quorvex run (process 42)".
std::string WriterText(const os::TLockHolder& holder);

// The most bytes the IDE reads of one file of a project: what no source or form file comes
// near, and what a file that never ends reaches soon.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 30;

// Where a unit's header and form lie: beside its source, under its base name.
std::string HeaderFileOf(const std::string& sourcePath);
std::string FormFileOf(const std::string& sourcePath);

// A form as its file holds it: each component's properties in the order its class lists them.
TFormObject FormObjectOf(const TDesignForm& form);

// A module as it is on files: the source, and the header and the form beside it when they
// are there. Raises classlib::EReadError or classlib::EParserError naming the file that cannot
// be read.
std::shared_ptr<TModule> LoadModule(os::TFileSystem& files, const std::string& sourcePath);

// The project file's text: the project source, the options file and each unit, its header
// and its form, for the units given, file names relative to the project's folder.
std::string ProjectFileText(const TProject& project,
                            const std::vector<std::shared_ptr<TModule>>& units);
// The project files in folder, full paths in the order of their names; none for a folder that
// cannot be listed.
std::vector<std::string> ProjectFilesIn(os::TFileSystem& files, const std::string& folder);
// A line of a file as a message quotes it: at most 80 bytes, control bytes escaped.
std::string QuotedLine(std::string_view line);
// The project a project file describes, every unit closed, with the units a save cut short
// had written before its project file. Raises classlib::EReadError for a project file that
// cannot be read, else classlib::EParserError naming it, its line, and the file at fault.
std::unique_ptr<TProject> LoadProject(os::TFileSystem& files, const std::string& projectFile);

}  // namespace ide
