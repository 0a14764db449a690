// The status bar of the editor's main window, and the pane it and the search commands refer to.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "editor/Tamblo_edit.h"
#include "editor/Tamblo_findbar.h"

void TEditForm::MemoFocused(QPlainTextEdit* memo) {
    activeMemo_ = memo;
    mReplace->setEnabled(!memo->isReadOnly());
    FindBar->SetReplaceEnabled(!memo->isReadOnly());
    UpdateCaretLabel();
}

void TEditForm::UpdateCaretLabel() {
    const QTextCursor caret = activeMemo_->textCursor();
    CaretLabel->setText(QStringLiteral("Line %1, Col %2")
                            .arg(caret.blockNumber() + 1)
                            .arg(caret.positionInBlock() + 1));
}

void TEditForm::ShowMarkerCount(int count) {
    MarkersLabel->setText(count == 1 ? QStringLiteral("1 marker")
                                     : QStringLiteral("%1 markers").arg(count));
}
