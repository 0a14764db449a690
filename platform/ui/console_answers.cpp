/*
 * Answers message boxes and the values dialog in three ways: with the defaults, from the lines of
 * a text, or from lines typed at a terminal. The text and terminal classes match a line to a
 * button through FindButton and take the box's first button when the line is empty. Both keep
 * their place between calls, so the order in which boxes and dialogs come up decides which line
 * answers which. Callers get the classes only through the factories at the end.
 */
#include "platform/ui/console_answers.h"

#include <optional>

namespace ui {

namespace {

// The pointer leads into the array behind buttons and is good only as long as that array. Null
// means that no button has this text.
const TButton* FindButton(std::span<const TButton> buttons, std::string_view text) {
    for (const TButton& button : buttons) {
        if (classlib::SameText(button.Text, text)) return &button;
    }
    return nullptr;
}

class TNoAnswers : public TConsoleAnswers {
  public:
    std::optional<int> ChooseButton(const TConsoleBox& box) override {
        // front() needs at least one button, which every list from ButtonsOf has.
        return box.Buttons.front().Id;
    }
    void EditValues(const classlib::TStringList&, classlib::TStringList&) override {}
};

class TTextAnswers : public TConsoleAnswers {
  public:
    TTextAnswers(std::string_view text, std::FILE* warnings) : warnings_(warnings) {
        lines_.SetText(text);
    }

    std::optional<int> ChooseButton(const TConsoleBox& box) override {
        const std::optional<std::string> line = Take();
        if (!line) return std::nullopt;
        if (line->empty()) return box.Buttons.front().Id;
        if (const TButton* button = FindButton(box.Buttons, *line)) return button->Id;
        // Take has moved next_ past the line, so this index from 0 now equals the line's number
        // counted from 1: after the line at index 4 it is 5. Skipped comment lines count too.
        std::fprintf(
            warnings_, "answers line %d: \"%s\" is no button of the box \"%.*s\" (%s); taking %s\n",
            next_, line->c_str(), static_cast<int>(box.Caption.size()), box.Caption.data(),
            ButtonList(box.Buttons).c_str(), std::string(box.Buttons.front().Text).c_str());
        return box.Buttons.front().Id;
    }

    // Reads on to the first line without '='. An empty one is used up as the end of the dialog;
    // another, such as "Yes", is only peeked at and stays for the next box.
    void EditValues(const classlib::TStringList& keys, classlib::TStringList& values) override {
        while (const std::optional<std::string> line = Peek()) {
            const std::size_t eq = line->find('=');
            if (eq == std::string::npos) {
                if (line->empty()) Take();
                return;
            }
            Take();
            // The key ends at the first '=', so a value may hold more of them: "a=b=c" gives row a
            // the value "b=c".
            const int row = keys.IndexOf(std::string_view(*line).substr(0, eq));
            if (row < 0) {
                std::fprintf(warnings_, "answers line %d: the values dialog has no key \"%s\"\n",
                             next_, line->substr(0, eq).c_str());
                continue;
            }
            values.SetString(row, line->substr(eq + 1));
        }
    }

  private:
    // Moves past comment lines for good but leaves the line it returns unread, so a second call
    // gives the same line. Only a '#' in the first column makes a comment.
    std::optional<std::string> Peek() {
        while (next_ < lines_.Count() && lines_.Strings(next_).starts_with('#')) ++next_;
        if (next_ == lines_.Count()) return std::nullopt;
        return lines_.Strings(next_);
    }
    std::optional<std::string> Take() {
        std::optional<std::string> line = Peek();
        if (line) ++next_;
        return line;
    }

    classlib::TStringList lines_;
    int next_ = 0;  // index of the next unread line
    std::FILE* warnings_;
};

class TTerminalAnswers : public TConsoleAnswers {
  public:
    TTerminalAnswers(std::FILE* in, std::FILE* prompt, bool showBoxes)
        : in_(in), prompt_(prompt), showBoxes_(showBoxes) {}

    std::optional<int> ChooseButton(const TConsoleBox& box) override {
        if (ended_) return std::nullopt;
        if (showBoxes_) PrintBox(prompt_, box);
        // Asks again until a line is empty or names a button. The end of input leaves the loop as
        // well, so it cannot ask forever.
        for (;;) {
            std::fputs("Press", prompt_);
            for (const TButton& button : box.Buttons) {
                std::fprintf(prompt_, " %s", std::string(button.Text).c_str());
            }
            std::fprintf(prompt_, " [%s]: ", std::string(box.Buttons.front().Text).c_str());
            const std::optional<std::string> line = ReadLine();
            if (!line) return std::nullopt;
            if (line->empty()) return box.Buttons.front().Id;
            if (const TButton* button = FindButton(box.Buttons, *line)) return button->Id;
            std::fprintf(prompt_, "\"%s\" is no button of this box; its buttons are %s\n",
                         line->c_str(), ButtonList(box.Buttons).c_str());
        }
    }

    void EditValues(const classlib::TStringList& keys, classlib::TStringList& values) override {
        if (showBoxes_ && !ended_) PrintCaption(prompt_, kValuesCaption);
        // An empty line keeps the value shown in brackets. When the input ends midway, the rows
        // already answered keep their new values and the rest stay as they were. values needs a
        // row for each key.
        for (int row = 0; row < keys.Count() && !ended_; ++row) {
            std::fprintf(prompt_, "%s [%s]: ", keys.Strings(row).c_str(),
                         values.Strings(row).c_str());
            const std::optional<std::string> line = ReadLine();
            if (!line) return;
            if (!line->empty()) values.SetString(row, *line);
        }
    }

  private:
    // One line without its line end; none once the input has ended.
    std::optional<std::string> ReadLine() {
        if (ended_) return std::nullopt;
        // The prompt has no line end, so without a flush it could sit in the buffer while fgetc
        // waits for the answer.
        std::fflush(prompt_);
        std::string line;
        // An int, so that EOF differs from every byte, 0xFF included.
        int c;
        while ((c = std::fgetc(in_)) != EOF && c != '\n') line += static_cast<char>(c);
        // Text before an end of input still counts as a line, and only the next call returns none.
        // The line end written here closes the prompt's open line.
        if (c == EOF) {
            ended_ = true;
            std::fputc('\n', prompt_);
            if (line.empty()) return std::nullopt;
        }
        // Input with CR LF line ends leaves the CR, which would keep "Yes" from matching its
        // button.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

    std::FILE* in_;
    std::FILE* prompt_;
    bool showBoxes_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<TConsoleAnswers> NoAnswers() {
    return std::make_unique<TNoAnswers>();
}

// warnings is kept and written to by later calls, so it must stay open while the answers are in
// use.
std::unique_ptr<TConsoleAnswers> AnswersFromText(std::string_view text, std::FILE* warnings) {
    return std::make_unique<TTextAnswers>(text, warnings);
}

std::unique_ptr<TConsoleAnswers> AnswersFromTerminal(std::FILE* in, std::FILE* prompt,
                                                     bool showBoxes) {
    return std::make_unique<TTerminalAnswers>(in, prompt, showBoxes);
}

}  // namespace ui
