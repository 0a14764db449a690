/*
 * Drives the console user interface through streams held in memory and compares what it prints,
 * asks and returns, byte for byte. The fixture's out takes the report and its err the errors and
 * the notes about answers that did not fit. Each test picks a source of answers (none, a text, or
 * a simulated terminal with a prompt stream of its own), then calls boxes and values dialogs in
 * the order in which the answers are to be used up. A stream whose writes fail stands in for a
 * full disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/ui/console_ui.h"

namespace {

// A stream whose writes collect in memory, read back as text.
class MemoryFile {
  public:
    // open_memstream keeps the addresses of buffer_ and size_ and fills both in later. They are
    // declared before file_ so that their initializers have run by then and cannot wipe what the
    // stream stored.
    MemoryFile() : file_(::open_memstream(&buffer_, &size_)) {}
    ~MemoryFile() {
        // Closing comes first, since fclose may still flush into the buffer and move it; the
        // buffer is the caller's to free afterwards.
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* get() const { return file_; }
    std::string Text() {
        // buffer_ and size_ are only up to date after a flush, and a later write may move the
        // buffer, so the text is returned as a copy. Nothing is reset: each call gives all that
        // was written since the start.
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Input read from a fixed text, as a terminal would deliver it.
struct InputFile {
    // The stream reads straight out of text_, so text_ is declared first, to exist before fmemopen
    // takes its address, and lives until the destructor has closed the stream.
    explicit InputFile(std::string text)
        : text_(std::move(text)), file_(::fmemopen(text_.data(), text_.size(), "r")) {}
    ~InputFile() { std::fclose(file_); }
    std::FILE* get() const { return file_; }

  private:
    std::string text_;
    std::FILE* file_;
};

class ConsoleUiTest : public ::testing::Test {
  protected:
    // The answers' own complaints go to the same err as the console's errors, so one comparison of
    // err covers both. The final false means not silent.
    std::unique_ptr<ui::TConsoleUserInterface> WithAnswers(std::string_view answers) {
        return std::make_unique<ui::TConsoleUserInterface>(
            out.get(), err.get(), ui::AnswersFromText(answers, err.get()), false);
    }
    MemoryFile out;
    MemoryFile err;
};

TEST_F(ConsoleUiTest, BoxesArePrintedWithTheirButtonsAndTheAnswer) {
    ui::TConsoleUserInterface plain(out.get(), err.get(), ui::NoAnswers(), false);
    auto* console = &plain;
    // With no answers the first button is taken, here Yes, and err gets no note about it: the
    // comparison of err below finds the two error boxes alone. CR LF in a message comes out as a
    // plain newline.
    EXPECT_EQ(console->MessageBox("one\r\ntwo", "Title", ui::MB_YESNOCANCEL), ui::IDYES);
    EXPECT_EQ(out.Text(), "=== Title ===\none\ntwo\n[ Yes ] [ No ] [ Cancel ]\n> Yes\n");
    console->ErrorBox("Bad SetVal command", "Error in test.mac");
    console->ErrorBoxAt("test.mac:3", "Bad\r\nlines", "Error in test.mac");
    EXPECT_EQ(err.Text(),
              "Error in test.mac\nBad SetVal command\n"
              "test.mac:3: Error in test.mac\nBad\nlines\n");
}

TEST_F(ConsoleUiTest, AnswersFileLinesAreUsedInOrder) {
    auto console = WithAnswers(
        "# a comment\n"
        "no\n"
        "\n"
        "Maybe\n"
        "a=typed\n"
        "B=\n"
        "missing=x\n"
        "\n"
        "cancel\n");
    EXPECT_EQ(console->MessageBox("q", "t", ui::MB_YESNO), ui::IDNO);
    EXPECT_EQ(console->MessageBox("q", "t", ui::MB_OKCANCEL), ui::IDOK);  // empty: first button
    EXPECT_EQ(console->MessageBox("q", "t", ui::MB_YESNO), ui::IDYES);    // no such button
    classlib::TStringList keys, values;
    keys.Add("a");
    keys.Add("b");
    values.Add("1");
    values.Add("2");
    console->EditValues(keys, values);
    EXPECT_EQ(values.Strings(0), "typed");
    // "B=" reaches the key "b", so case does not matter, and an empty text after the sign empties
    // the value instead of keeping "2".
    EXPECT_EQ(values.Strings(1), "");
    EXPECT_EQ(console->MessageBox("q", "t", ui::MB_OKCANCEL), ui::IDCANCEL);
    EXPECT_EQ(console->MessageBox("q", "last", ui::MB_OKCANCEL), ui::IDOK);  // answers used up
    EXPECT_EQ(err.Text(),
              "answers line 4: \"Maybe\" is no button of the box \"t\" (Yes, No); taking Yes\n"
              "answers line 7: the values dialog has no key \"missing\"\n"
              "no answer left for the box \"last\"; taking OK\n");
}

TEST_F(ConsoleUiTest, ValuesDialogStopsAtALineThatIsNoValue) {
    auto console = WithAnswers("a=1\nOK\n");
    classlib::TStringList keys, values;
    keys.Add("a");
    values.Add("");
    console->EditValues(keys, values);
    EXPECT_EQ(values.Strings(0), "1");
    // "OK" has no equals sign, so it ends the dialog and stays for this box. OK is also the
    // default, so it is the empty err that proves the line was still there: a box without an
    // answer leaves a note.
    EXPECT_EQ(console->MessageBox("q", "t", ui::MB_OKCANCEL), ui::IDOK);
    EXPECT_EQ(err.Text(), "");
}

TEST_F(ConsoleUiTest, TerminalAnswersAskAgainUntilAButtonFitsAndEndWithTheInput) {
    // The first box reads "maybe" and asks again, then takes "No". The blank line keeps "1" for
    // the first key, "new" replaces the second value, and the input ends before the third key,
    // which keeps "3".
    InputFile in("maybe\nNo\n\nnew\n");
    MemoryFile prompt;
    ui::TConsoleUserInterface console(
        out.get(), err.get(), ui::AnswersFromTerminal(in.get(), prompt.get(), false), false);
    EXPECT_EQ(console.MessageBox("q", "t", ui::MB_YESNO), ui::IDNO);
    classlib::TStringList keys, values;
    keys.Add("kept");
    keys.Add("changed");
    keys.Add("unasked");
    values.Add("1");
    values.Add("2");
    values.Add("3");
    console.EditValues(keys, values);
    EXPECT_EQ(values.Strings(0), "1");
    EXPECT_EQ(values.Strings(1), "new");
    EXPECT_EQ(values.Strings(2), "3");
    EXPECT_EQ(console.MessageBox("q", "after", ui::MB_YESNO), ui::IDYES);  // input ended
    // rfind with position 0 tests for a prefix, so the rest of the prompts after the first key is
    // left open.
    EXPECT_EQ(prompt.Text().rfind("Press Yes No [Yes]: "
                                  "\"maybe\" is no button of this box; its buttons are Yes, No\n"
                                  "Press Yes No [Yes]: kept [1]: ",
                                  0),
              0u)
        << prompt.Text();
    // The questions went to the terminal, and none of them into the report.
    EXPECT_EQ(out.Text().find("Press"), std::string::npos);
    EXPECT_EQ(err.Text(), "no answer left for the box \"after\"; taking Yes\n");
}

// The true given to AnswersFromTerminal says that the report is not on the terminal. The box is
// then shown before the question too, or the user would be asked to press a button of a box they
// cannot see. The report still gets its full copy, with the answer.
TEST_F(ConsoleUiTest, TerminalAnswersShowTheBoxWhenTheReportGoesElsewhere) {
    InputFile in("ok\n");
    MemoryFile prompt;
    ui::TConsoleUserInterface console(out.get(), err.get(),
                                      ui::AnswersFromTerminal(in.get(), prompt.get(), true), false);
    EXPECT_EQ(console.MessageBox("Go on?", "Question", ui::MB_OKCANCEL), ui::IDOK);
    EXPECT_EQ(prompt.Text(), "=== Question ===\nGo on?\n[ OK ] [ Cancel ]\nPress OK Cancel [OK]: ");
    EXPECT_EQ(out.Text(), "=== Question ===\nGo on?\n[ OK ] [ Cancel ]\n> OK\n");
}

TEST_F(ConsoleUiTest, TerminalAnswersShowTheValuesDialogsTitleWhenTheReportGoesElsewhere) {
    for (const bool reportElsewhere : {true, false}) {
        InputFile in("Zed\n");
        MemoryFile prompt;
        ui::TConsoleUserInterface console(
            out.get(), err.get(), ui::AnswersFromTerminal(in.get(), prompt.get(), reportElsewhere),
            false);
        classlib::TStringList keys, values;
        keys.Add("name");
        values.Add("");
        console.EditValues(keys, values);
        EXPECT_EQ(values.Strings(0), "Zed");
        // On one terminal the report's own title stands above the question already.
        EXPECT_EQ(prompt.Text(),
                  std::string(reportElsewhere ? "=== Enter Values ===\n" : "") + "name []: ")
            << reportElsewhere;
    }
}

// Writes that fail as on a full disk, counted.
class FailingFile {
  public:
    FailingFile() {
        cookie_io_functions_t io{};
        // A lambda without captures converts to the plain function pointer that the C interface
        // wants. The object comes back as the cookie, self, so a FailingFile must stay at its
        // address while the stream is open.
        io.write = [](void* self, const char*, std::size_t) -> ssize_t {
            ++static_cast<FailingFile*>(self)->writes;
            errno = ENOSPC;
            return -1;
        };
        file_ = ::fopencookie(this, "w", io);
    }
    ~FailingFile() { std::fclose(file_); }
    std::FILE* get() const { return file_; }
    int writes = 0;

  private:
    std::FILE* file_;
};

TEST_F(ConsoleUiTest, AReportThatCannotBeWrittenEndsAtItsFirstFailedWrite) {
    FailingFile full;
    ui::TConsoleUserInterface console(full.get(), err.get(), ui::NoAnswers(), false);
    EXPECT_EQ(console.MessageBox("q", "t", ui::MB_YESNO), ui::IDYES);  // the run goes on
    // The count is taken after one short box, far too little to fill a stream buffer, so at least
    // one write here shows that the text is pushed out by the end of the box. The calls that
    // follow must not raise it.
    const int writesAtFailure = full.writes;
    EXPECT_GE(writesAtFailure, 1);
    console.ReportLine("made.cpp");
    classlib::TStringList keys, values;
    keys.Add("a");
    values.Add("1");
    console.EditValues(keys, values);
    // The error of the first failed write is kept until the end and returned as its errno value; 0
    // means that the whole report was written.
    EXPECT_EQ(console.FinishReport(), ENOSPC);
    EXPECT_EQ(full.writes, writesAtFailure);  // nothing more was tried after the failure

    ui::TConsoleUserInterface fine(out.get(), err.get(), ui::NoAnswers(), false);
    fine.ReportLine("made.cpp");
    EXPECT_EQ(fine.FinishReport(), 0);
    EXPECT_EQ(out.Text(), "made.cpp\n");
}

TEST_F(ConsoleUiTest, SilentHoldsShiftAndNoAnswersTakeTheDefaults) {
    ui::TConsoleUserInterface console(out.get(), err.get(), ui::NoAnswers(), true);
    // Silent mode reports Shift as held down, while boxes and values dialogs behave as they do
    // with no answers: first button, values unchanged.
    EXPECT_TRUE(console.ShiftDown());
    EXPECT_EQ(console.MessageBox("q", "t", ui::MB_YESNO), ui::IDYES);
    EXPECT_EQ(out.Text(), "=== t ===\nq\n[ Yes ] [ No ]\n> Yes\n");  // silent boxes still show
    classlib::TStringList keys, values;
    keys.Add("a");
    values.Add("1");
    console.EditValues(keys, values);
    EXPECT_EQ(values.Strings(0), "1");
}

}  // namespace
