/*
 * Shows boxes and dialogs as text: each is printed on out_, its answer is asked of answers_, and
 * the outcome follows on lines that begin with ">". The report is flushed before each question and
 * after each outcome, and the first failure found there is kept in reportError_. From then on
 * nothing more is printed on out_, but questions are still asked and answered. Error boxes go to
 * err_ whatever the state of the report.
 */
#include "platform/ui/console_ui.h"

#include <cerrno>
#include <string>

#include "platform/ui/console_box.h"

namespace ui {

TConsoleUserInterface::TConsoleUserInterface(std::FILE* out, std::FILE* err,
                                             std::unique_ptr<TConsoleAnswers> answers, bool silent)
    : out_(out), err_(err), answers_(std::move(answers)), silent_(silent) {}

int TConsoleUserInterface::MessageBox(std::string_view text, std::string_view caption,
                                      unsigned flags) {
    const TConsoleBox box{caption, text, ButtonsOf(flags)};
    if (ReportGoesOn()) PrintBox(out_, box);
    // Flushed before asking, so that the box is out before a prompt for it appears on another
    // stream.
    FlushReport();
    const std::optional<int> chosen = answers_->ChooseButton(box);
    const int answer = chosen.value_or(box.Buttons.front().Id);
    if (!chosen) {
        // Said, so that a run whose answers fell short does not pass for one that was answered.
        std::fprintf(err_, "no answer left for the box \"%.*s\"; taking %s\n",
                     static_cast<int>(caption.size()), caption.data(),
                     std::string(ButtonText(answer)).c_str());
        std::fflush(err_);
    }
    if (ReportGoesOn()) std::fprintf(out_, "> %s\n", std::string(ButtonText(answer)).c_str());
    FlushReport();
    return answer;
}

void TConsoleUserInterface::ErrorBox(std::string_view text, std::string_view caption) {
    std::fprintf(err_, "%.*s\n", static_cast<int>(caption.size()), caption.data());
    PrintLines(err_, text);
    std::fflush(err_);
}

void TConsoleUserInterface::ErrorBoxAt(std::string_view where, std::string_view text,
                                       std::string_view caption) {
    // No line end here: ErrorBox goes on with the caption on the same line, as in "where:
    // caption".
    std::fprintf(err_, "%.*s: ", static_cast<int>(where.size()), where.data());
    ErrorBox(text, caption);
}

void TConsoleUserInterface::EditValues(classlib::TStringList& keys, classlib::TStringList& values) {
    if (ReportGoesOn()) {
        PrintCaption(out_, kValuesCaption);
        for (int row = 0; row < keys.Count(); ++row) {
            std::fprintf(out_, "%s = %s\n", keys.Strings(row).c_str(), values.Strings(row).c_str());
        }
    }
    FlushReport();
    // answers_ changes values in place, so the loop below prints the rows as they stand
    // afterwards, changed or not.
    answers_->EditValues(keys, values);
    if (ReportGoesOn()) {
        for (int row = 0; row < keys.Count(); ++row) {
            std::fprintf(out_, "> %s = %s\n", keys.Strings(row).c_str(),
                         values.Strings(row).c_str());
        }
    }
    FlushReport();
}

void TConsoleUserInterface::ReportLine(std::string_view line) {
    if (ReportGoesOn()) std::fprintf(out_, "%.*s\n", static_cast<int>(line.size()), line.data());
}

int TConsoleUserInterface::FinishReport() {
    FlushReport();
    return reportError_;
}

void TConsoleUserInterface::FlushReport() {
    // Keeps the first error: a later flush could succeed or fail for another reason.
    if (reportError_ != 0) return;
    // Cleared so that an old errno is not taken for this flush's. When only the error flag tells
    // of a failure, errno may still be 0, and EIO then keeps the result from reading as success.
    errno = 0;
    // A write that failed before the flush leaves the error flag and perhaps nothing to flush.
    if (std::fflush(out_) != 0 || std::ferror(out_)) reportError_ = errno != 0 ? errno : EIO;
}

}  // namespace ui
