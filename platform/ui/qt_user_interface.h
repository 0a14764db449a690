// The user interface of the GUI: Qt message boxes, the values dialog and the keyboard's Shift
// state. Needs a QApplication.
#pragma once

#include "platform/ui/user_interface.h"

class QWidget;

class TQtUserInterface : public ui::TUserInterface {
  public:
    // Boxes open over parent, or centred on the screen when it is null; the values dialog
    // always opens in the middle of the screen.
    explicit TQtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void ErrorBox(std::string_view text, std::string_view caption) override;
    bool ShiftDown() override;
    void EditValues(classlib::TStringList& keys, classlib::TStringList& values) override;

  private:
    QWidget* parent_;
};
