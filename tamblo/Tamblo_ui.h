// Everything the editor asks of the user or the desktop goes through TEditorUi, so that a test
// can answer in the user's place: file dialogs, questions, error boxes, the line to go to, the
// desktop's "open" and the frame it draws around a window.
#pragma once

#include <QMargins>
#include <QString>
#include <optional>

class QWidget;

// One file dialog as the window defines it.
struct TFileDialog {
    enum TKind { Open, Save };
    TKind kind;
    QString defaultExt;  // without the dot; appended to a chosen name that has none
    QString filter;      // "Description|pattern" pairs joined by "|"
    bool fileMustExist;  // open dialogs: the folder and the file must exist
    bool overwritePrompt;
};

enum class TAnswer { Yes, No, Cancel };

class TEditorUi {
  public:
    virtual ~TEditorUi() = default;

    // The chosen full path, or nothing when the user cancelled. fileName and initialDir may be
    // empty.
    virtual std::optional<QString> ChooseFile(QWidget* parent, const TFileDialog& dialog,
                                              const QString& fileName,
                                              const QString& initialDir) = 0;
    // A question with the buttons Yes, No and Cancel and no icon.
    virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text,
                                   const QString& caption) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) = 0;
    // The box a failed command shows: the error's own text.
    virtual void ShowError(QWidget* parent, const QString& message) = 0;
    // The line, from 1 to lineCount, that Go to line is to go to, or nothing when the user
    // cancelled; current is where the caret stands.
    virtual std::optional<int> AskLineNumber(QWidget* parent, int current, int lineCount) = 0;
    // The desktop's "open" action on target: an address, or a file of GuideFolder().
    virtual void ShellOpen(QWidget* parent, const QString& target) = 0;
    // The widths of the frame around the top-level window; null while the desktop has not told
    // them, or when it draws none.
    virtual QMargins FrameMargins(const QWidget& window) = 0;
};

// The folder of the guide that the about window's address opens: the installed documentation
// folder, which lies at the same place relative to the program in the build tree.
QString GuideFolder();

// The real dialogs, boxes and desktop.
class TQtEditorUi : public TEditorUi {
  public:
    std::optional<QString> ChooseFile(QWidget* parent, const TFileDialog& dialog,
                                      const QString& fileName, const QString& initialDir) override;
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text, const QString& caption) override;
    bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) override;
    void ShowError(QWidget* parent, const QString& message) override;
    std::optional<int> AskLineNumber(QWidget* parent, int current, int lineCount) override;
    void ShellOpen(QWidget* parent, const QString& target) override;
    QMargins FrameMargins(const QWidget& window) override;
};
