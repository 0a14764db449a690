// The IDE stand-in: a small IDE that scripts drive through its tool services. It holds the
// installed component library, the project the user has open, if any, and modules open beside
// it; it builds projects and modules from creators, keeps the project source's list of units
// as an IDE does, and saves what changed to disk through one file system.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ide/component_library.h"
#include "platform/ide/counted_handle.h"
#include "platform/ide/model.h"
#include "platform/ide/tool_services.h"
#include "platform/os/file_system.h"

namespace ide {

struct TSaveFailure {
    std::string FileName;
    std::string Message;
};

// The file beside a project source in which the IDE keeps the project's units: the project's
// base name with this suffix.
inline constexpr char kProjectFileSuffix[] = ".qvproj";

class TIde : public TIToolServices, public TCompLib {
  public:
    // defaultFolder: where files go whose names have no folder, while no project is open.
    // files: where every file the IDE saves is written; it outlives the IDE.
    TIde(std::string defaultFolder, os::TFileSystem& files,
         TComponentLibrary library = TComponentLibrary::Standard());
    ~TIde() override;
    TIde(const TIde&) = delete;
    TIde& operator=(const TIde&) = delete;

    bool CloseProject() override;
    bool OpenProject(const std::string& name) override;
    bool OpenFile(const std::string& name) override;
    std::string GetProjectName() override;
    bool EnumProjectUnits(TProjectEnumProc proc, void* param) override;
    bool GetNewModuleName(std::string& unitIdent, std::string& fileName) override;
    TIModuleInterface* GetModuleInterface(const std::string& fileName) override;
    TIModuleInterface* GetFormModuleInterface(const std::string& formName) override;
    TIModuleInterface* ProjectCreate(TIProjectCreatorEx* creator,
                                     TCreateProjectFlags flags) override;
    TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) override;
    TIModuleInterface* ModuleCreateEx(TIModuleCreatorEx* creator,
                                      TCreateModuleFlags flags) override;
    TCompLib* GetCompLib() override { return this; }
    int GetModuleCount() override;
    std::string GetModuleName(int index) override;
    int GetComponentCount(int moduleIndex) override;
    std::string GetComponentName(int moduleIndex, int componentIndex) override;

    TOpenForm* FindOpenForm(std::string_view name) override;

    // Writes every modified file of the project and of the modules open beside it, as Save All
    // does. Returns the files that could not be written; every other file is written.
    std::vector<TSaveFailure> SaveAll();

    // A new unit or project never replaces a file on disk that the project does not hold: the
    // creation is refused, unless this lets it replace such files.
    void ReplaceUnheldFiles(bool replace) { replaceUnheld_ = replace; }
    // The files on disk that creations were refused for, as the project does not hold them: in
    // the order first refused, once each.
    const std::vector<std::string>& RefusedFiles() const { return refused_; }

    const TProject* Project() const { return project_.get(); }
    // Modules open outside the project.
    const std::vector<std::shared_ptr<TModule>>& LooseModules() const { return loose_; }
    // How many interfaces handed out are still alive.
    int LiveInterfaces() const { return count_->Live(); }
    // The full path a file name stands for: a name without a folder lies in the project's
    // folder, or in the default folder while no project is open.
    std::string FullPath(const std::string& name) const;

  private:
    const TInstalledModule& Module(int index) const;
    std::shared_ptr<TModule> FindModule(const std::string& fullPath) const;
    void Index(const std::shared_ptr<TModule>& module);
    // The index made again, after the project changed.
    void Reindex();
    std::shared_ptr<TModule> FindFormModule(std::string_view formName) const;
    // A form of module takes a new name: the code that names it and the look-ups follow.
    // Raises classlib::Exception for a name another form in the IDE has.
    void FollowFormRename(const std::shared_ptr<TModule>& module, const TFormNames& old,
                          const TFormNames& renamed);
    // Asks creator its questions and builds the module; nothing is committed here.
    std::shared_ptr<TModule> BuildModule(TIModuleCreator& creator, TIModuleCreatorEx* extended);
    // Adds a module that BuildModule made to the project, or beside it.
    TIModuleInterface* CommitModule(const std::shared_ptr<TModule>& module,
                                    TCreateModuleFlags flags);
    // The checks of one file a creation makes. A file on disk that the project does not hold is
    // not refused here but added to unheld, so that every such file of the creation is known.
    void CheckNewFile(const std::string& fullPath, bool existing,
                      std::vector<std::string>& unheld) const;
    // Refuses a creation that would replace the files of unheld, unless they may be replaced.
    void RefuseUnheld(const std::vector<std::string>& unheld);
    std::string NewFormIdent() const;
    void SaveModule(TModule& module, std::vector<TSaveFailure>& failures);
    void SaveBuffer(TEditBuffer& buffer, std::vector<TSaveFailure>& failures);
    void SaveProjectFile(TProject& project, std::vector<TSaveFailure>& failures);
    void SaveProject(std::vector<TSaveFailure>& failures);
    TIModuleInterface* Handle(const std::shared_ptr<TModule>& module);

    std::string defaultFolder_;
    os::TFileSystem& files_;
    TComponentLibrary library_;
    std::shared_ptr<TInterfaceCount> count_ = std::make_shared<TInterfaceCount>();
    std::unique_ptr<TProject> project_;
    std::vector<std::shared_ptr<TModule>> loose_;
    std::vector<std::unique_ptr<TDesigner>> designers_;  // every designer made, kept to the end
    // Every module held, the project's and the loose ones, by full path, and in lower case by
    // form name and by unit identifier; the first of two with one name is the one found.
    std::unordered_map<std::string, std::shared_ptr<TModule>> byPath_, byForm_, byIdent_;
    int nextUnitNumber_ = 1;  // no lower UnitN is free: units are never taken out of a project
    bool replaceUnheld_ = false;
    std::vector<std::string> refused_;
};

}  // namespace ide
