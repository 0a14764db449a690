// Time from a keystroke in the macro pane to the refreshed output pane, on a macro of 10,000
// lines, headless. Run: tamblo_bench --benchmark_repetitions=9
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <cstdio>
#include <functional>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_ui.h"

namespace {

constexpr int kMacroLines = 10000;

// A macro of the usual mix: comments, definitions, conditional sections, key references and
// script commands, repeated to the wanted length.
QString MacroText(int lines) {
    static const char* const kBlock[] = {
        "%% one form with its button",
        "%%define unit Unit%n%",
        "%%ifdefS xScript",
        "--CreateForm=TForm,%form%,%unit%,%dir%,bCode,cmAddToProject|cmShowForm",
        "--CreateComponent=TButton,,50,50,100,100",
        "Caption=%caption% for %form%",
        "%%endifS",
        "%%ifdef bCode",
        "void __fastcall T%form%::ButtonClick(TObject *Sender) { Close(); }",
        "%%endif",
    };
    QString text;
    for (int i = 0; i < lines; ++i)
        text +=
            QString::fromLatin1(kBlock[static_cast<std::size_t>(i) % std::size(kBlock)]) + u'\n';
    return text;
}

// The window's pane of that name.
QPlainTextEdit* Pane(TEditForm& form, const char* name) {
    return form.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

struct Editor {
    Editor()
        : form(ui, files, QStringLiteral("/new")),
          MacMemo(Pane(form, "MacMemo")),
          OutputMemo(Pane(form, "OutputMemo")) {
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        Pane(form, "KeysMemo")
            ->setPlainText("xScript=true\nbCode=true\nform=MainForm\ndir=/tmp/p\ncaption=OK\nn=1");
        MacMemo->setPlainText(MacroText(kMacroLines));
        QTextCursor middle(MacMemo->document()->findBlockByNumber(kMacroLines / 2 + 5));
        middle.movePosition(QTextCursor::EndOfBlock);
        MacMemo->setTextCursor(middle);
        MacMemo->setFocus();
        QCoreApplication::processEvents();
    }
    TQtEditorUi ui;
    TFileStore files;
    TEditForm form;
    QPlainTextEdit* MacMemo;
    QPlainTextEdit* OutputMemo;
};

// A character typed, then taken back, so that every iteration sees the same macro: each press is
// one refresh of the output pane.
void Keystroke(Editor& editor, int i) {
    if (i % 2 == 0)
        QTest::keyClick(editor.MacMemo, Qt::Key_X);
    else
        QTest::keyClick(editor.MacMemo, Qt::Key_Backspace);
}

// A measurement of a keystroke that refreshes nothing would be no measurement.
bool KeystrokeRefreshesTheOutput(Editor& editor) {
    Keystroke(editor, 0);
    const bool refreshed = PaneText(*editor.OutputMemo).contains("for MainFormx");
    Keystroke(editor, 1);
    return refreshed && !PaneText(*editor.OutputMemo).contains("for MainFormx");
}

void KeystrokeToRefreshedOutput(benchmark::State& state, Editor& editor) {
    int i = 0;
    for (auto _ : state) Keystroke(editor, i++);
}

// The same, with both panes painted before the next key, as a user sees it.
void KeystrokeToPaintedOutput(benchmark::State& state, Editor& editor) {
    int i = 0;
    for (auto _ : state) {
        Keystroke(editor, i++);
        editor.OutputMemo->viewport()->repaint();
        editor.MacMemo->viewport()->repaint();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // The window goes before the application does.
        Editor editor;
        if (!KeystrokeRefreshesTheOutput(editor)) {
            std::fprintf(stderr, "tamblo_bench: a keystroke did not refresh the output pane\n");
            return 1;
        }
        benchmark::RegisterBenchmark("BM_KeystrokeToRefreshedOutput", KeystrokeToRefreshedOutput,
                                     std::ref(editor))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_KeystrokeToPaintedOutput", KeystrokeToPaintedOutput,
                                     std::ref(editor))
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
