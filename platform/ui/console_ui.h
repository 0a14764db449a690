// The user interface of a headless run: the boxes and what was answered are printed on out, the
// run's report; error boxes and the warnings of the answers on err; the answers come from a
// TConsoleAnswers. Silent stands for a Shift key held down for the whole run, which keeps error
// boxes from showing.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/ui/console_answers.h"
#include "platform/ui/user_interface.h"

namespace ui {

class TConsoleUserInterface : public TUserInterface {
  public:
    TConsoleUserInterface(std::FILE* out, std::FILE* err, std::unique_ptr<TConsoleAnswers> answers,
                          bool silent);

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void ErrorBox(std::string_view text, std::string_view caption) override;
    // The box under a first line that begins with where and ": ", as compilers name a line.
    void ErrorBoxAt(std::string_view where, std::string_view text,
                    std::string_view caption) override;
    bool ShiftDown() override { return silent_; }
    void EditValues(classlib::TStringList& keys, classlib::TStringList& values) override;

    // A line of the report that is no box.
    void ReportLine(std::string_view line);
    // Flushes the report and returns the error number of the first write to out that failed,
    // or 0 when none did. Once one failed, the report ends: nothing more goes to out.
    int FinishReport();

  private:
    bool ReportGoesOn() const { return reportError_ == 0; }
    // Sends what the report holds to out, noting the first write that failed.
    void FlushReport();

    std::FILE* out_;
    std::FILE* err_;
    std::unique_ptr<TConsoleAnswers> answers_;
    bool silent_;
    int reportError_ = 0;
};

}  // namespace ui
