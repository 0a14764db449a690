// The IDE's tool services: what experts and scripts may ask of the IDE and have it do.
#pragma once

#include <string>

#include "platform/ide/creators.h"
#include "platform/ide/interfaces.h"

namespace ide {

// Called once per unit of the project; returns true to go on with the next.
using TProjectEnumProc = bool (*)(void* param, const std::string& fileName,
                                  const std::string& unitName, const std::string& formName);

class TIToolServices {
  public:
    virtual ~TIToolServices() = default;

    // Closes the open project after saving what changed in it; false when it stays open (a file
    // could not be saved). True when no project was open.
    virtual bool CloseProject() = 0;
    // Opens a saved project (the project file or its source), closing the open one first.
    virtual bool OpenProject(const std::string& name) = 0;
    // Opens a unit of the project, with its form, in the editor and the designer.
    virtual bool OpenFile(const std::string& name) = 0;
    // The file name of the open project, or the empty text when none is open.
    virtual std::string GetProjectName() = 0;
    virtual bool EnumProjectUnits(TProjectEnumProc proc, void* param) = 0;
    // Whether a unit of the open project has the unit name unitName or a form named formName,
    // letter case counting, as EnumProjectUnits would report them; false when no project is
    // open. Answered without visiting every unit, as a search for free names asks it of each
    // candidate.
    virtual bool ProjectHasUnitOrForm(const std::string& unitName, const std::string& formName) = 0;
    // The identifier and full file name of the next unit that neither the project nor the
    // folder on disk has, in the project's folder.
    virtual bool GetNewModuleName(std::string& unitIdent, std::string& fileName) = 0;
    // The open module of that file, or null; the caller releases it.
    virtual TIModuleInterface* GetModuleInterface(const std::string& fileName) = 0;
    // The module whose form of that name is open, or null; the caller releases it.
    virtual TIModuleInterface* GetFormModuleInterface(const std::string& formName) = 0;

    // The creation calls. Each asks the creator its questions before it returns, commits the new
    // project or module only once every answer is in, and returns its module (the caller
    // releases it) or raises: nothing is left half made.
    virtual TIModuleInterface* ProjectCreate(TIProjectCreatorEx* creator,
                                             TCreateProjectFlags flags) = 0;
    virtual TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) = 0;
    virtual TIModuleInterface* ModuleCreateEx(TIModuleCreatorEx* creator,
                                              TCreateModuleFlags flags) = 0;

    // The component library object; the IDE owns it.
    virtual TCompLib* GetCompLib() = 0;

    // The installed modules, and for each the component classes it registers.
    virtual int GetModuleCount() = 0;
    virtual std::string GetModuleName(int index) = 0;
    virtual int GetComponentCount(int moduleIndex) = 0;
    virtual std::string GetComponentName(int moduleIndex, int componentIndex) = 0;
};

}  // namespace ide
