// The user interface of a headless run: message boxes are printed on out, error boxes on err,
// and the answers come from a TConsoleAnswers. Silent stands for a Shift key held down for the
// whole run, which keeps error boxes from showing.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/ui/console_answers.h"
#include "platform/ui/user_interface.h"

namespace ui {

class TConsoleUserInterface : public TUserInterface {
  public:
    TConsoleUserInterface(std::FILE* out, std::FILE* err, std::unique_ptr<TConsoleAnswers> answers,
                          bool silent);

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void ErrorBox(std::string_view text, std::string_view caption) override;
    bool ShiftDown() override { return silent_; }
    void EditValues(vcl::TStringList& keys, vcl::TStringList& values) override;

  private:
    std::FILE* out_;
    std::FILE* err_;
    std::unique_ptr<TConsoleAnswers> answers_;
    bool silent_;
};

}  // namespace ui
