#include "platform/ui/console_ui.h"

#include <string>

namespace ui {

namespace {

// A box's text as console lines: its own line breaks (CR LF, CR or LF) become the console's.
void PrintLines(std::FILE* file, std::string_view text) {
    vcl::TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) std::fprintf(file, "%s\n", lines.Strings(i).c_str());
}

void PrintCaption(std::FILE* file, std::string_view caption) {
    std::fprintf(file, "=== %.*s ===\n", static_cast<int>(caption.size()), caption.data());
}

}  // namespace

TConsoleUserInterface::TConsoleUserInterface(std::FILE* out, std::FILE* err,
                                             std::unique_ptr<TConsoleAnswers> answers, bool silent)
    : out_(out), err_(err), answers_(std::move(answers)), silent_(silent) {}

int TConsoleUserInterface::MessageBox(std::string_view text, std::string_view caption,
                                      unsigned flags) {
    const std::span<const TButton> buttons = ButtonsOf(flags);
    PrintCaption(out_, caption);
    PrintLines(out_, text);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::fprintf(out_, "%s[ %s ]", i ? " " : "", std::string(buttons[i].Text).c_str());
    }
    std::fputc('\n', out_);
    std::fflush(out_);
    const int answer = answers_->ChooseButton(buttons);
    std::fprintf(out_, "> %s\n", std::string(ButtonText(answer)).c_str());
    std::fflush(out_);
    return answer;
}

void TConsoleUserInterface::ErrorBox(std::string_view text, std::string_view caption) {
    std::fprintf(err_, "%.*s\n", static_cast<int>(caption.size()), caption.data());
    PrintLines(err_, text);
    std::fflush(err_);
}

void TConsoleUserInterface::EditValues(vcl::TStringList& keys, vcl::TStringList& values) {
    PrintCaption(out_, "Enter Values");
    for (int row = 0; row < keys.Count(); ++row) {
        std::fprintf(out_, "%s = %s\n", keys.Strings(row).c_str(), values.Strings(row).c_str());
    }
    std::fflush(out_);
    answers_->EditValues(keys, values);
    for (int row = 0; row < keys.Count(); ++row) {
        std::fprintf(out_, "> %s = %s\n", keys.Strings(row).c_str(), values.Strings(row).c_str());
    }
    std::fflush(out_);
}

}  // namespace ui
