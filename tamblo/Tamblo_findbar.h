// The tool bar under the panes, hidden until it is wanted, in which Find and Replace ask what to
// look for and what to put in its place. The bar only asks; the window searches the pane and says
// in its status bar what came of it.
#pragma once

#include <QToolBar>
#include <functional>

#include "tamblo/Tamblo_search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFindBar : public QToolBar {
    Q_OBJECT

  public:
    explicit TFindBar(QWidget* parent = nullptr);

    // Shows the bar, its replace row only when replacing, with the find field focused and its
    // text selected; text, when not empty, becomes what is looked for.
    void Open(const QString& text, bool replacing);
    TSearch Search() const;
    QString Replacement() const;
    // Whether the replace buttons may act: not on a read-only pane.
    void SetReplaceEnabled(bool enabled);

    // Called, when set, by the buttons, Enter in the fields, and Escape.
    std::function<void()> OnFindNext;
    std::function<void()> OnReplace;
    std::function<void()> OnReplaceAll;
    std::function<void()> OnClose;

    // The controls, owned by the bar.
    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* cbMatchCase = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QToolButton* btnClose = nullptr;

  private:
    QList<QWidget*> replaceRow_;  // shown only while replacing
};
