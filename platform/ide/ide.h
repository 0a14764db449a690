// The IDE stand-in: a small IDE that scripts drive through its tool services. It holds the
// installed component library, the project the user has open, if any, and modules open beside
// it; it builds projects and modules from creators, keeps the project source's list of units
// as an IDE does, and saves what changed to disk through one file system.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ide/component_library.h"
#include "platform/ide/counted_handle.h"
#include "platform/ide/model.h"
#include "platform/ide/project_files.h"
#include "platform/ide/project_source.h"
#include "platform/ide/save_batch.h"
#include "platform/ide/tool_services.h"
#include "platform/ide/unit_lines_to_add.h"
#include "platform/ide/unit_names.h"
#include "platform/os/file_system.h"

namespace ide {

// What becomes of an open project's unsaved changes when a new project is to replace it.
enum class TReplaceChoice { Save, Discard, Cancel };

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
    bool ProjectHasUnitOrForm(const std::string& unitName, const std::string& formName) override;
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
    // Where files go whose names have no folder while no project is open, from now on.
    void SetDefaultFolder(const std::string& folder);
    // Whether a file of the open project or of a module open beside it differs from the disk.
    bool HasUnsavedChanges() const;
    // Closes the open project without saving what changed in it.
    void DiscardProject();
    // Asked, when a creation would replace an open project that has unsaved changes, what
    // becomes of them; Cancel refuses the creation. Unset, they are saved, as a run saves them.
    std::function<TReplaceChoice()> OnReplaceModified;

    // Makes this IDE the one writer of the project in folder for as long as it lives, and
    // removes what a save cut short there left. False, with holder telling who, while another
    // writer has it. Opening or creating a project takes its folder until the project closes,
    // and raises, naming the other writer, while another has it.
    bool TakeFolder(const std::string& folder, os::TLockHolder& holder);
    // The program a lock taken names, for another writer to tell who has the project.
    void NameWriter(std::string program) { writer_ = std::move(program); }

    // A new unit or project never replaces a file on disk that the project does not hold: the
    // creation is refused, unless this lets it replace such files.
    void ReplaceUnheldFiles(bool replace) { replaceUnheld_ = replace; }
    // The files on disk that creations were refused for, as the project does not hold them,
    // and those a save refused as changed on disk since the IDE read them: in the order first
    // refused, once each.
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
    bool Hold(const std::string& folder, bool forLife, os::TLockHolder& holder);
    // Holds folder for the project opened or made there; when another writer has it, why the
    // project is refused.
    std::string HoldForProject(const std::string& folder);
    // Lets go of a folder held for its project, not of one taken for the IDE's life.
    void LetGoOf(const std::string& folder);
    bool OnDisk(const std::string& path) const;
    // The text a new buffer starts with: asked of the creator, or read for a file the creator
    // says exists.
    std::shared_ptr<TEditBuffer> NewBuffer(const std::string& path, bool existing,
                                           const std::function<std::string()>& ask) const;
    // The project of folder on disk or open, other than the one whose project file is
    // projectFile; empty when there is none.
    std::string OtherProjectIn(const std::string& folder, const std::string& projectFile) const;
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
    std::string NewFormIdent();
    // A name no form in the IDE goes by any more, whose number NewFormIdent may give again.
    void FormNameFreed(std::string_view name);
    // The lines a unit of the open project has in its source.
    TUnitLines UnitLinesOf(const TModule& unit, bool mainForm) const;
    void AddToProjectSource(const TModule& unit, TUnitLines lines);
    // Whether path holds what the IDE last read or wrote there, or may be replaced anyway; if
    // not, it is a conflict, refused and noted with the files refused.
    bool StillAsRead(const std::string& path, const TDiskStamp& read, TSaveBatch& save);
    // How a save writes path: a link that leads out of the project's folder would have it
    // change a file the project does not hold, so it is refused as a conflict (none), or
    // replaced itself when unheld files may be replaced.
    std::optional<os::TLinkRule> LinkRuleOf(const std::string& path, TSaveBatch& save);
    // Stages text for buffer's file; whole: text is the buffer's, which then counts as saved.
    void SaveText(TEditBuffer& buffer, std::string text, bool whole, TSaveBatch& save);
    void SaveModule(TModule& module, TSaveBatch& save);
    void SaveBuffer(TEditBuffer& buffer, TSaveBatch& save);
    // The project source as the units written give it: without the lines of unwritten.
    void SaveProjectSource(const std::vector<TUnitLines>& unwritten, TSaveBatch& save);
    void SaveProject(TSaveBatch& save);
    // Lets save make many new files listed in the folders this IDE holds the lock of: the next
    // writer there removes what a stopped save made of them.
    void ListNewFilesInHeldFolders(TSaveBatch& save) const;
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
    // Every file of what the IDE holds, by full path: whose file it is, as a message says it.
    std::unordered_map<std::string, std::string> heldFiles_;
    // The project's units by their exact names, as the search for free names asks for them.
    TUnitNames unitNames_;
    int nextUnitNumber_ = 1;  // no lower UnitN is free: units are never taken out of a project
    int nextFormNumber_ = 1;  // no lower FormN is free
    // The units whose lines the project source is yet to get, all in one pass.
    std::shared_ptr<TUnitLinesToAdd> pendingUnitLines_;
    struct THeldFolder {
        std::unique_ptr<os::TFileLock> Lock;  // none for a folder that takes no lock file
        bool ForLife = false;                 // kept past the close of the project there
    };
    std::unordered_map<std::string, THeldFolder> heldFolders_;
    std::string writer_ = "quorvex";
    bool replaceUnheld_ = false;
    std::vector<std::string> refused_;
};

}  // namespace ide
