// The status bar's caret of the editor's main window, the pane it and the search commands refer
// to, and the way from a fault marker in the output back to the macro line that made it.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_findbar.h"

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

bool TEditForm::JumpToMarker(const QTextBlock& block) {
    if (!block.isValid()) return false;
    const std::optional<int> fault = document_.FaultOrigin(block.blockNumber());
    if (!fault) return false;
    // The pane's last line ends with a line end as the preprocessor reads it, which opens one
    // more line: the line of the faults found at the end of the text, shown on the last line.
    QTextDocument& macro = *MacMemo->document();
    const int origin = std::clamp(*fault, 1, macro.blockCount());
    MacMemo->setTextCursor(QTextCursor(macro.findBlockByNumber(origin - 1)));
    MacMemo->setFocus();
    return true;
}
