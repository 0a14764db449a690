// Find, Find next, Replace and Go to line of the editor's main window. They act on the pane that
// had the focus last, and tell in the status bar what they could not do.
#include <QAction>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <algorithm>

#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_findbar.h"
#include "tamblo/Tamblo_search.h"

namespace {

// The selection, when it lies on one line, as the text to look for.
QString SelectedLine(const QPlainTextEdit& memo) {
    const QString selected = memo.textCursor().selectedText();
    return selected.contains(QChar::ParagraphSeparator) ? QString() : selected;
}

QString NotFound(const TSearch& search) {
    return QStringLiteral("Cannot find \"%1\"").arg(search.text);
}

}  // namespace

void TEditForm::mFindClick() {
    FindBar->Open(SelectedLine(*activeMemo_), false);
}

void TEditForm::mReplaceClick() {
    FindBar->Open(SelectedLine(*activeMemo_), true);
}

void TEditForm::mFindNextClick() {
    if (FindBar->Search().text.isEmpty())
        mFindClick();
    else
        FindNextMatch();
}

void TEditForm::FindNextMatch() {
    const TSearch search = FindBar->Search();
    const QTextCursor found = FindNext(*activeMemo_->document(), activeMemo_->textCursor(), search);
    if (found.isNull()) {
        StatusBar1->showMessage(NotFound(search));
        return;
    }
    StatusBar1->clearMessage();
    activeMemo_->setTextCursor(found);
}

// A match that is selected is replaced, and the next one selected; otherwise the first press
// only finds, so that nothing is replaced that the user has not seen.
void TEditForm::FindBarReplace() {
    if (activeMemo_->isReadOnly()) return;
    QTextCursor selection = activeMemo_->textCursor();
    if (SelectsMatch(selection, FindBar->Search())) {
        selection.insertText(FindBar->Replacement());
        activeMemo_->setTextCursor(selection);
    }
    FindNextMatch();
}

void TEditForm::FindBarReplaceAll() {
    if (activeMemo_->isReadOnly()) return;
    const TSearch search = FindBar->Search();
    const int replaced = ReplaceAll(*activeMemo_->document(), search, FindBar->Replacement());
    StatusBar1->showMessage(replaced == 0 ? NotFound(search)
                                          : QStringLiteral("Replaced %1").arg(replaced));
}

void TEditForm::FindBarClose() {
    // Hiding the bar hands its focus on to whatever pane comes next, which would become active.
    QPlainTextEdit* searched = activeMemo_;
    FindBar->hide();
    StatusBar1->clearMessage();
    searched->setFocus();
}

void TEditForm::mGoToLineClick() {
    QPlainTextEdit& memo = *activeMemo_;
    const int lineCount = memo.document()->blockCount();
    const std::optional<int> line =
        ui_.AskLineNumber(this, memo.textCursor().blockNumber() + 1, lineCount);
    if (!line) return;
    const int to = std::clamp(*line, 1, lineCount) - 1;
    memo.setTextCursor(QTextCursor(memo.document()->findBlockByNumber(to)));
    memo.setFocus();
}
