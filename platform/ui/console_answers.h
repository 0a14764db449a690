// Where a console run takes the user's answers from: an answers file, the terminal, or nowhere
// (every box takes its first button and the values dialog keeps its values). None of them ever
// waits on input that is not a terminal.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/console_box.h"
#include "platform/ui/user_interface.h"

namespace ui {

class TConsoleAnswers {
  public:
    virtual ~TConsoleAnswers() = default;
    // The id of the button the user picks for box, or none when the answers have run out.
    virtual std::optional<int> ChooseButton(const TConsoleBox& box) = 0;
    // Lets the user change values; keys stay as they are.
    virtual void EditValues(const classlib::TStringList& keys, classlib::TStringList& values) = 0;
};

std::unique_ptr<TConsoleAnswers> NoAnswers();

// Answers read from text, one line at a time as boxes and dialogs come up:
// - a message box takes the next line, a button's text (OK, Cancel, Yes, No, in any letter
//   case); an empty line takes the first button; no line left is no answer;
// - a values dialog takes the lines key=value that follow, each giving the row of that key
//   (ignoring case) its value, and an empty line that ends them;
// - lines starting with "#" are comments.
// Answers that fit nothing are reported on warnings and the default is taken.
std::unique_ptr<TConsoleAnswers> AnswersFromText(std::string_view text, std::FILE* warnings);

// Answers typed at a terminal: questions on prompt, answers read from in, and once in ends no
// answer for anything that follows. With showBoxes the prompt shows each box before asking,
// for when the report that shows them does not go to the terminal.
std::unique_ptr<TConsoleAnswers> AnswersFromTerminal(std::FILE* in, std::FILE* prompt,
                                                     bool showBoxes);

}  // namespace ui
