// The creators the project and module commands hand to the IDE. They hold no text of their
// own: every source the IDE asks for is the macro expanded again, through OnSource. The
// command that builds a creator owns it and destroys it after the one creation call.
#pragma once

#include <functional>
#include <string>

#include "platform/ide/creators.h"
#include "platform/ui/user_interface.h"

using TProjectSourceEvent =
    std::function<std::string(bool isOption, const std::string& projectName)>;
using TModuleSourceEvent =
    std::function<std::string(bool isHeader, const std::string& unitName,
                              const std::string& formName, const std::string& ancestorName)>;
// Only carried: the command reports a failed creation through it.
using TCreatorErrorEvent = std::function<void(const std::string& message)>;

class TAutoProjectCreator : public ide::TIProjectCreatorEx {
  public:
    // ui shows the box of NewProjectResource; it outlives the creator.
    TAutoProjectCreator(TProjectSourceEvent onSource, TCreatorErrorEvent onError,
                        ui::TUserInterface& ui);
    ~TAutoProjectCreator() override = default;

    bool GetExisting() override { return Existing; }
    std::string GetFileName() override { return FileName; }
    std::string GetFileSystem() override { return {}; }
    std::string NewProjectSource(const std::string& projectName) override;
    void NewDefaultModule() override {}
    void NewProjectResource(ide::TIModuleInterface* module) override;
    std::string GetOptionName() override { return OptionName; }
    std::string NewOptionSource(const std::string& projectName) override;

    TProjectSourceEvent OnSource;
    TCreatorErrorEvent OnError;
    std::string FileName;
    std::string OptionName;
    ide::TCreateProjectFlags Flags = 0;
    bool Existing = false;

  private:
    ui::TUserInterface& ui_;
};

class TAutoFileCreator : public ide::TIModuleCreator {
  public:
    TAutoFileCreator(TModuleSourceEvent onSource, TCreatorErrorEvent onError);
    ~TAutoFileCreator() override = default;

    bool GetExisting() override { return Existing; }
    std::string GetAncestorName() override { return {}; }
    std::string GetFileName() override { return Dir + Unit + Suffix; }
    std::string GetFileSystem() override { return {}; }
    std::string GetFormName() override { return {}; }
    std::string NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                                const std::string& ancestorIdent) override;
    void FormCreated(ide::TIFormInterface*) override {}

    TModuleSourceEvent OnSource;
    TCreatorErrorEvent OnError;
    ide::TCreateModuleFlags Flags = 0;
    std::string Unit;
    std::string Suffix;
    std::string Dir;
    bool Existing = false;
};

class TAutoModuleCreator : public ide::TIModuleCreatorEx {
  public:
    // ui shows the box of FormCreated; it outlives the creator.
    TAutoModuleCreator(TModuleSourceEvent onSource, TCreatorErrorEvent onError,
                       ui::TUserInterface& ui);
    ~TAutoModuleCreator() override = default;

    bool GetExisting() override { return Existing; }
    std::string GetAncestorName() override { return Ancestor; }
    std::string GetFileName() override { return Dir + Unit + ".cpp"; }
    std::string GetFileSystem() override { return {}; }
    std::string GetFormName() override { return FormName; }
    std::string NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                                const std::string& ancestorIdent) override;
    void FormCreated(ide::TIFormInterface* form) override;
    std::string GetIntfName() override { return Dir + Unit + ".h"; }
    std::string NewIntfSource(const std::string& unitIdent, const std::string& formIdent,
                              const std::string& ancestorIdent) override;

    TModuleSourceEvent OnSource;
    TCreatorErrorEvent OnError;
    std::string Ancestor;
    std::string FormName;
    std::string Unit;
    std::string Dir;
    ide::TCreateModuleFlags Flags = 0;
    bool Existing = false;

  private:
    ui::TUserInterface& ui_;
};
