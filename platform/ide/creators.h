// Creator objects: what a caller hands the IDE so that it can build a new project or module.
// The IDE asks the creator its questions during the one creation call it is handed to, and
// neither keeps nor releases it: the caller owns the creator.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ide/interfaces.h"

namespace ide {

// A set of project-creation flags, one bit each.
using TCreateProjectFlags = std::uint8_t;
enum : TCreateProjectFlags {
    cpCustom = 0x01,
    cpApplication = 0x02,
    cpLibrary = 0x04,
    cpCanShowSource = 0x08,
    cpExisting = 0x10,
    cpConsole = 0x20,
};

// A set of module-creation flags, one bit each.
using TCreateModuleFlags = std::uint16_t;
enum : TCreateModuleFlags {
    cmAddToProject = 0x0001,
    cmShowSource = 0x0002,
    cmShowForm = 0x0004,
    cmUnNamed = 0x0008,
    cmNewUnit = 0x0010,
    cmNewForm = 0x0020,
    cmMainForm = 0x0040,
    cmMarkModified = 0x0080,
    cmNewFile = 0x0100,
    cmExisting = 0x0200,
};

class TIProjectCreator : public TInterface {
  public:
    // True: the project's files are on disk already and are opened, not asked for.
    virtual bool GetExisting() = 0;
    virtual std::string GetFileName() = 0;
    virtual std::string GetFileSystem() = 0;  // empty: the IDE's own
    virtual std::string NewProjectSource(const std::string& projectName) = 0;
    virtual void NewDefaultModule() = 0;
    // module is the IDE's and only lent for the call.
    virtual void NewProjectResource(TIModuleInterface* module) = 0;
};

class TIProjectCreatorEx : public TIProjectCreator {
  public:
    virtual std::string GetOptionName() = 0;
    virtual std::string NewOptionSource(const std::string& projectName) = 0;
};

class TIModuleCreator : public TInterface {
  public:
    virtual bool GetExisting() = 0;
    virtual std::string GetAncestorName() = 0;
    virtual std::string GetFileName() = 0;
    virtual std::string GetFileSystem() = 0;
    virtual std::string GetFormName() = 0;  // empty: a unit without a form
    virtual std::string NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                                        const std::string& ancestorIdent) = 0;
    // form is the IDE's and only lent for the call.
    virtual void FormCreated(TIFormInterface* form) = 0;
};

class TIModuleCreatorEx : public TIModuleCreator {
  public:
    virtual std::string GetIntfName() = 0;
    virtual std::string NewIntfSource(const std::string& unitIdent, const std::string& formIdent,
                                      const std::string& ancestorIdent) = 0;
};

}  // namespace ide
