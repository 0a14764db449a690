// Everything the IDE window itself asks of the user goes through TWindowPrompts, so that a test
// can answer in the user's place: the question about unsaved changes, the project to open,
// failures and the about box. What experts ask goes through the user-interface service.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

enum class TSaveAnswer { Save, Discard, Cancel };
enum class TConflictAnswer { Overwrite, Reload, Cancel };

class TWindowPrompts {
  public:
    virtual ~TWindowPrompts() = default;

    // Asks whether to save the changes text speaks of: Save, Discard where offered, or Cancel.
    virtual TSaveAnswer AskSaveChanges(QWidget* parent, const QString& text, bool offerDiscard) = 0;
    // The project file chosen to open, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseProject(QWidget* parent, const QString& folder) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    virtual void ShowAbout(QWidget* parent, const QString& title, const QString& text) = 0;
    // The lines as the user edited them, a line end between two, or nothing when cancelled.
    virtual std::optional<QString> EditLines(QWidget* parent, const QString& title,
                                             const QString& lines) = 0;
    // The macro file to write, suggested first, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseMacroFile(QWidget* parent, const QString& suggested) = 0;
    // The picture file chosen, an icon or a bitmap, or nothing when the user cancelled.
    virtual std::optional<QString> ChoosePicture(QWidget* parent) = 0;
    // The colour chosen, starting at initial, or nothing when the user cancelled.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    // The folder chosen, starting at folder, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& folder) = 0;
    // What to do about the files text names, which a save found changed on disk: write over
    // them, read the project again from disk, or leave them.
    virtual TConflictAnswer AskConflict(QWidget* parent, const QString& text) = 0;
};

// The real boxes and file dialog.
class TQtWindowPrompts : public TWindowPrompts {
  public:
    TSaveAnswer AskSaveChanges(QWidget* parent, const QString& text, bool offerDiscard) override;
    std::optional<QString> ChooseProject(QWidget* parent, const QString& folder) override;
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowAbout(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> EditLines(QWidget* parent, const QString& title,
                                     const QString& lines) override;
    std::optional<QString> ChooseMacroFile(QWidget* parent, const QString& suggested) override;
    TConflictAnswer AskConflict(QWidget* parent, const QString& text) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& folder) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QString> ChoosePicture(QWidget* parent) override;
};
