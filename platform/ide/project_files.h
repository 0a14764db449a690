// What the IDE keeps on disk and reads back: modules with their headers and forms, and the
// project file that lists a project's units.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ide/model.h"

namespace ide {

// Where a unit's header and form lie: beside its source, under its base name.
std::string HeaderFileOf(const std::string& sourcePath);
std::string FormFileOf(const std::string& sourcePath);

// A form as its file holds it: each component's properties in the order its class lists them.
TFormObject FormObjectOf(const TDesignForm& form);

// A module as it is on disk: the source, and the header and the form beside it when they are
// there. Raises classlib::EFOpenError or classlib::EParserError naming the file that cannot be
// read.
std::shared_ptr<TModule> LoadModule(const std::string& sourcePath);

// The project file's text: the project source, the options file and each unit, its header
// and its form, for the units given, file names relative to the project's folder.
std::string ProjectFileText(const TProject& project,
                            const std::vector<std::shared_ptr<TModule>>& units);
// A line of a file as a message quotes it: at most 80 bytes, control bytes escaped.
std::string QuotedLine(std::string_view line);
// The project a project file describes, every unit closed, with the units a save cut short
// had written before its project file. Raises classlib::EFOpenError or
// classlib::EParserError naming the file that cannot be read.
std::unique_ptr<TProject> LoadProject(const std::string& projectFile);

}  // namespace ide
