// The macro chooser: the user picks the built-in macro, one of the package's macro files or any
// path, and runs it (ZedoDir closes the dialog with mrOk), or starts the macro editor on it or
// on a new macro (the dialog stays open). The choice that was last run is remembered in the
// per-user settings of application "Zedodir", value "Custom".
#pragma once

#include <QDialog>
#include <string>

#include "expert/chooser_entry.h"
#include "platform/os/programs.h"
#include "platform/ui/user_interface.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// What the chooser works with, all outliving it.
struct TQuorvexDemoHost {
    std::string MacroFolder;          // its macro files are listed
    ui::TUserInterface* UI;           // where failures are reported
    os::TProgramSearch EditorSearch;  // where the editor program is looked for
};

// The editor program's name, looked for beside the host's program and then on PATH.
inline constexpr char kEditorProgram[] = "tamblo";

class TQuorvexDemo : public QDialog {
  public:
    TQuorvexDemo(QWidget* owner, TQuorvexDemoHost host);

    void FormActivate();
    void cbCustomChange();
    void btnEditClick();
    void btnNewClick();
    void btnRunClick();

    // The form's components, as designed.
    QGroupBox* GroupBox1;
    QLabel* Label6;
    QComboBox* cbCustom;
    QLabel* tEdit;
    QPushButton* btnEdit;
    QLabel* tRun;
    QPushButton* btnRun;
    QPushButton* btnNew;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateComponents();
    // Starts the editor with argument; a failure is reported in an error box.
    void StartEditor(const std::string& argument);

    TQuorvexDemoHost host_;
};
