// One paint of the colour memo over the same view of a short and of a very long macro, and the
// paint of the caret line alone after a typed character; then a paint of a macro of one very long
// line, and a keystroke in it up to its painted view. Each reports the share of the colours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_rules.h"

namespace {

// Lines of the kinds the macro pane colours: directives, references, commands, plain text.
QString MacroText(int lineCount) {
    static const char* const kLines[] = {
        "%%define key%1 value %1",      "Hello %name%, line %1 of the macro",
        "--CreateForm=TForm%1",         "%% a comment on line %1",
        "plain text without colour %1", "%%ifdef key%1",
        "  Caption=%title% (%1)",       "%%endif %1",
    };
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) lines << QString(kLines[i % 8]).arg(i);
    return lines.join('\n');
}

// A memo that keeps the time its colours took, apart from the edit's own work.
class TimedMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;
    void PaintColors(bool caretLineOnly) override {
        const auto start = std::chrono::steady_clock::now();
        TColorMemo::PaintColors(caretLineOnly);
        colours += std::chrono::steady_clock::now() - start;
    }
    std::chrono::duration<double> colours{};
};

// A shown memo, 600 x 400, with the caret at column of line and line three lines below the top
// of the view, which shows the caret.
struct ShownMemo {
    ShownMemo(const QString& text, int line, int column) : memo(new TimedMemo(&window)) {
        AddMacroRules(memo->ColorRules());
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setPlainText(text);
        memo->setGeometry(0, 0, 600, 400);
        window.resize(600, 400);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        memo->verticalScrollBar()->setValue(line - 3);
        const QTextBlock block = memo->document()->findBlockByNumber(line);
        QTextCursor caret(block);
        caret.setPosition(block.position() + std::min(column, block.length() - 1));
        memo->setTextCursor(caret);
        memo->ensureCursorVisible();
        memo->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget window;
    TimedMemo* memo;
};

// The memos, made once for each text. They are widgets, so they must go before the application
// does: main owns them.
class ShownMemos {
  public:
    TimedMemo& Shown(const QString& text, int line, int column) {
        auto& memo = memos_[text];
        if (!memo) memo = std::make_unique<ShownMemo>(text, line, column);
        return *memo->memo;
    }

    // A macro of lineCount lines, the view in its middle, the caret at the end of a line.
    TimedMemo& Macro(const benchmark::State& state) {
        const int lineCount = static_cast<int>(state.range(0));
        return Shown(MacroText(lineCount), lineCount / 2 + 3, std::numeric_limits<int>::max());
    }

    // Three lines, the middle one of about length characters of references and words, with the
    // caret in the middle of it and the view there.
    TimedMemo& LongLine(const benchmark::State& state) {
        const int length = static_cast<int>(state.range(0));
        const QString piece = QStringLiteral("%a% word ");
        return Shown("%%define a b\n" + piece.repeated(length / piece.size()) + "\nend", 1,
                     length / 2);
    }

  private:
    std::map<QString, std::unique_ptr<ShownMemo>> memos_;
};

// Runs step on memo and reports, beside the whole time, the milliseconds of it that went into
// the colours.
template <typename Step>
void TimeColours(benchmark::State& state, TimedMemo& memo, Step step) {
    memo.colours = {};
    for (auto _ : state) step(memo);
    state.counters["colours_ms"] =
        benchmark::Counter(memo.colours.count() * 1e3, benchmark::Counter::kAvgIterations);
}

void Repaint(TimedMemo& memo) {
    memo.viewport()->repaint();
}

// The paint that follows one typed character: the caret's line only.
void RepaintCaretLine(TimedMemo& memo) {
    const QRect caret = memo.cursorRect();
    memo.PaintColors(true);
    memo.viewport()->repaint(QRect(0, caret.y(), memo.viewport()->width(), caret.height()));
}

// One key typed, or taken back, so that every iteration sees the same text, up to the repaint
// it brings: the edit's own work on the changed line and the colours.
void Keystroke(TimedMemo& memo) {
    static int keys = 0;
    QTest::keyClick(&memo, keys++ % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
    QCoreApplication::processEvents();
}

void RegisterBenchmarks(ShownMemos& memos) {
    const auto add = [&memos](const char* name, auto memo, auto step, std::int64_t small,
                              std::int64_t large, benchmark::TimeUnit unit) {
        benchmark::RegisterBenchmark(name,
                                     [&memos, memo, step](benchmark::State& state) {
                                         TimeColours(state, (memos.*memo)(state), step);
                                     })
            ->Arg(small)
            ->Arg(large)
            ->Unit(unit);
    };
    add("BM_FullPaint", &ShownMemos::Macro, Repaint, 100, 1000000, benchmark::kMicrosecond);
    add("BM_CaretLinePaint", &ShownMemos::Macro, RepaintCaretLine, 100, 1000000,
        benchmark::kMicrosecond);
    add("BM_LongLineFullPaint", &ShownMemos::LongLine, Repaint, 27000, 1000000,
        benchmark::kMillisecond);
    add("BM_LongLineKeystroke", &ShownMemos::LongLine, Keystroke, 27000, 1000000,
        benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        ShownMemos memos;
        RegisterBenchmarks(memos);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
