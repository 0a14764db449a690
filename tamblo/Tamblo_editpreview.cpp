// The output pane of the main window: the macro expanded with the keys after every change, shown
// where the view and the selection were, and the fault markers it holds counted in the status bar.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_edit.h"

namespace {

// Gives pane the text, shown holding what it shows now. Rebuilding the whole document of a long
// output costs more than a frame, so only the stretch between the common beginning and the
// common end is replaced; the result is the same text.
void ReplaceText(QPlainTextEdit& pane, QString& shown, QString text) {
    QTextDocument& document = *pane.document();
    if (document.characterCount() - 1 != shown.size()) {
        pane.setPlainText(text);
        shown = std::move(text);
        return;
    }
    const qsizetype common = std::min(shown.size(), text.size());
    const qsizetype head =
        std::mismatch(shown.cbegin(), shown.cbegin() + common, text.cbegin()).first -
        shown.cbegin();
    const qsizetype tail =
        std::mismatch(shown.crbegin(), shown.crbegin() + (common - head), text.crbegin()).first -
        shown.crbegin();
    QTextCursor cursor(&document);
    cursor.setPosition(int(head));
    cursor.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - tail - head));
    shown = std::move(text);
}

}  // namespace

void TEditForm::RequestPreview() {
    if (Output1->isChecked()) UpdatePreview();
}

void TEditForm::UpdatePreview() {
    QScrollBar& scroll = *OutputMemo->verticalScrollBar();
    const int firstLine = scroll.value();
    const QTextCursor noted = OutputMemo->textCursor();
    const int selStart = noted.selectionStart();
    const int selLength = noted.selectionEnd() - selStart;

    document_.Expand(PaneText(*MacMemo));
    ReplaceText(*OutputMemo, shownOutput_, PaneTextOf(document_.Output(), TTextEncoding::Utf8));
    ShowMarkerCount(document_.FaultCount());

    // Restore as far as the new text is long enough.
    const int end = OutputMemo->document()->characterCount() - 1;
    QTextCursor restored(OutputMemo->document());
    restored.setPosition(std::min(selStart, end));
    restored.setPosition(std::min(selStart + selLength, end), QTextCursor::KeepAnchor);
    OutputMemo->setTextCursor(restored);
    scroll.setValue(firstLine);  // the noted first line on top again, as far as the text reaches
    if (OnPreviewUpdated) OnPreviewUpdated();
}

void TEditForm::ShowMarkerCount(int count) {
    MarkersLabel->setText(count == 1 ? QStringLiteral("1 marker")
                                     : QStringLiteral("%1 markers").arg(count));
}
