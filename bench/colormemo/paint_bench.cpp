// One paint of the colour memo over the same view of a short and of a very long macro, and the
// paint of the caret line alone after a typed character.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <memory>

#include "colormemo/colormemo.h"
#include "tests/colormemo/macro_pane_rules.h"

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

// A shown memo of lineCount lines, 600 x 400, scrolled to the middle of its text.
struct ShownMemo {
    explicit ShownMemo(int lineCount) : memo(new TColorMemo(&window)) {
        AddMacroPaneRules(memo->ColorRules());
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setPlainText(MacroText(lineCount));
        memo->setGeometry(0, 0, 600, 400);
        window.resize(600, 400);
        window.show();
        QCoreApplication::processEvents();
        memo->verticalScrollBar()->setValue(lineCount / 2);
        QTextCursor caret(memo->document()->findBlockByNumber(lineCount / 2 + 3));
        caret.movePosition(QTextCursor::EndOfBlock);
        memo->setTextCursor(caret);
        QCoreApplication::processEvents();
    }
    QWidget window;
    TColorMemo* memo;
};

ShownMemo& Memo(int lineCount) {
    static std::map<int, std::unique_ptr<ShownMemo>> memos;
    auto& memo = memos[lineCount];
    if (!memo) memo = std::make_unique<ShownMemo>(lineCount);
    return *memo;
}

void BM_FullPaint(benchmark::State& state) {
    ShownMemo& shown = Memo(static_cast<int>(state.range(0)));
    for (auto _ : state) shown.memo->viewport()->repaint();
}
BENCHMARK(BM_FullPaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The paint that follows one typed character: the caret's line only.
void BM_CaretLinePaint(benchmark::State& state) {
    ShownMemo& shown = Memo(static_cast<int>(state.range(0)));
    TColorMemo& memo = *shown.memo;
    const QRect caret = memo.cursorRect();
    const QRect line(0, caret.y(), memo.viewport()->width(), caret.height());
    for (auto _ : state) {
        memo.PaintColors(true);
        memo.viewport()->repaint(line);
    }
}
BENCHMARK(BM_CaretLinePaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
