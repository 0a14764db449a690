/*
 * Builds the find and replace controls on one body widget and turns clicks, Enter and Escape into
 * calls of the public handlers. Those are looked up at the moment of the event, so the owner may
 * set them after construction. A handler then fetches the current input through Search and
 * Replacement. Showing the replace row and enabling it are separate matters: Open decides the
 * first, SetReplaceEnabled the second, and neither undoes the other.
 */
#include "tamblo/Tamblo_findbar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Calling an empty std::function throws, so an event whose handler is not set does nothing.
void Call(const std::function<void()>& handler) {
    if (handler) handler();
}

}  // namespace

TFindBar::TFindBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("FindBar"));
    setMovable(false);
    setFloatable(false);
    auto* body = new QWidget(this);
    FindEdit = new QLineEdit(body);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    ReplaceEdit = new QLineEdit(body);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), body);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    btnFindNext = new QPushButton(QStringLiteral("Find &next"), body);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnReplace = new QPushButton(QStringLiteral("&Replace"), body);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(QStringLiteral("Replace &all"), body);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    btnClose = new QToolButton(body);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnClose->setAutoRaise(true);
    btnClose->setToolTip(QStringLiteral("Close"));
    // Enter belongs to the fields, which have their own connections below; no button should claim
    // it as a default.
    for (QPushButton* button : {btnFindNext, btnReplace, btnReplaceAll})
        button->setAutoDefault(false);
    auto* findLabel = new QLabel(QStringLiteral("Fin&d:"), body);
    findLabel->setBuddy(FindEdit);
    auto* replaceLabel = new QLabel(QStringLiteral("Replace &with:"), body);
    replaceLabel->setBuddy(ReplaceEdit);
    // Open and SetReplaceEnabled work through this list, so a control added to the replace row
    // must be entered here as well.
    replaceRow_ = {replaceLabel, ReplaceEdit, btnReplace, btnReplaceAll};

    // One grid, so that both fields start at the same place.
    auto* rows = new QGridLayout(body);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->addWidget(findLabel, 0, 0);
    rows->addWidget(FindEdit, 0, 1);
    rows->addWidget(btnFindNext, 0, 2);
    rows->addWidget(cbMatchCase, 0, 3);
    // Column 4 holds nothing and takes the spare width, which pushes the close button in column 5
    // to the right edge.
    rows->setColumnStretch(4, 1);
    rows->addWidget(btnClose, 0, 5);
    rows->addWidget(replaceLabel, 1, 0);
    rows->addWidget(ReplaceEdit, 1, 1);
    rows->addWidget(btnReplace, 1, 2);
    rows->addWidget(btnReplaceAll, 1, 3);
    addWidget(body);

    connect(FindEdit, &QLineEdit::returnPressed, this, [this] { Call(OnFindNext); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Call(OnFindNext); });
    connect(ReplaceEdit, &QLineEdit::returnPressed, this, [this] { Call(OnReplace); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { Call(OnReplace); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { Call(OnReplaceAll); });
    connect(btnClose, &QToolButton::clicked, this, [this] { Call(OnClose); });
    // On the body: an action added to the tool bar itself would get a button of its own.
    auto* escape = new QAction(body);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape closes the bar only while the focus is inside the body, and stays free for other uses
    // elsewhere in the window.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    body->addAction(escape);
    connect(escape, &QAction::triggered, this, [this] { Call(OnClose); });
    hide();
}

void TFindBar::Open(const QString& text, bool replacing) {
    // An empty text keeps the last search: with "foo" in the field, opening the bar on a selection
    // of several lines offers "foo" again.
    if (!text.isEmpty()) FindEdit->setText(text);
    // Set both ways at each opening, since the bar may already be open in its other form.
    for (QWidget* part : replaceRow_) part->setVisible(replacing);
    show();
    FindEdit->setFocus();
    // With the whole text selected, typing replaces it and Enter searches for it as it stands.
    FindEdit->selectAll();
}

TSearch TFindBar::Search() const {
    return {FindEdit->text(), cbMatchCase->isChecked()};
}

QString TFindBar::Replacement() const {
    return ReplaceEdit->text();
}

// The replace field is disabled along with the buttons, so Enter in it cannot ask for a
// replacement either.
void TFindBar::SetReplaceEnabled(bool enabled) {
    for (QWidget* part : replaceRow_) part->setEnabled(enabled);
}
