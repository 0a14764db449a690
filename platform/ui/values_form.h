// The values dialog of --GetVals: a two-column grid of keys and their values, both editable,
// and a Close button. Built entirely in code.
#pragma once

#include <QDialog>

#include "platform/classlib/strings.h"

class QPushButton;
class QTableWidget;
class QWidget;

class TZedoDirGetValuesForm : public QDialog {
  public:
    explicit TZedoDirGetValuesForm(QWidget* parent = nullptr);

    QTableWidget* Grid() const { return StringGrid; }
    QPushButton* CloseButton() const { return btnClose; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Key column 100 pixels wide, the value column the rest of the grid.
    void FormResize();

    QWidget* Panel;
    QPushButton* btnClose;
    QTableWidget* StringGrid;
};

// Fills the grid from keys and values, shows the form modally, and copies both columns back
// however the form was closed. keys and values have the same count.
void ShowValues(TZedoDirGetValuesForm& form, classlib::TStringList& keys,
                classlib::TStringList& values);
