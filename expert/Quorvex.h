// The package's expert: a project expert on the page "New" of the IDE's new-items dialog. Picked,
// it shows the macro chooser and runs the chosen macro as a script.
#pragma once

#include "platform/ide/expert.h"
#include "platform/ide/library_experts.h"

class TQuorvex : public ide::TIExpert {
  public:
    // services: what the IDE lends the expert, kept for as long as it lives.
    explicit TQuorvex(const ide::TPackageServices& services);

    std::string GetName() override { return "Quorvex"; }
    std::string GetAuthor() override { return "Brakka"; }
    std::string GetComment() override { return "For making file-new experts"; }
    std::string GetPage() override { return "New"; }
    classlib::HICON GetGlyph() override { return Glyph; }
    ide::TExpertStyle GetStyle() override { return ide::esProject; }
    ide::TExpertState GetState() override { return {ide::esEnabled}; }
    std::string GetIDString() override { return "DOLMERE.QUORVEX"; }
    std::string GetMenuText() override { return "Quorvex"; }
    // Shows the chooser and, when it closes through ZedoDir, runs the chosen macro. Nothing it
    // raises leaves it: the user is told in one box.
    void Execute() override;

  private:
    classlib::HICON Glyph;
    ide::TPackageServices Services;
};

extern "C" {

// Registers the package's one expert with the IDE that loads it.
void Register();

}  // extern "C"
