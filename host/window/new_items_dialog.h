// The new-items dialog: the registered experts of the page "New", each with its glyph, its name
// and, for the one picked, its comment. A double click or OK picks one.
#pragma once

#include <QDialog>
#include <QIcon>
#include <vector>

#include "platform/ide/expert.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;

class TNewItemsDialog : public QDialog {
  public:
    // experts: the IDE's, outliving the dialog; those of another page or style are left out.
    TNewItemsDialog(QWidget* parent, const std::vector<ide::TIExpert*>& experts);

    // The expert picked, once the dialog was accepted; otherwise null.
    ide::TIExpert* Chosen() const;

    QListWidget* Items() const { return items_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

  private:
    void ShowComment();

    std::vector<ide::TIExpert*> listed_;  // parallel to the rows of items_
    QListWidget* items_;
    QLabel* comment_;
    QDialogButtonBox* buttons_;
};

// The icon an expert's glyph shows; an empty one for no glyph or bytes that are no icon.
QIcon IconOfGlyph(classlib::HICON glyph);
