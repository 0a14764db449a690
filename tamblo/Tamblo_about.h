// TAboutForm, the editor's about window: the system's name and maker, with the maker's address
// as a hot spot, and a summary of the macro language coloured as the macro pane colours it.
// Created hidden, shown without being modal, and hidden again, never destroyed, when closed.
#pragma once

#include <QDialog>
#include <QString>

#include "tamblo/Tamblo_placement.h"

class QPushButton;
class QWidget;
class TColorMemo;
class TEditorUi;

class TAboutForm : public QDialog {
    Q_OBJECT

  public:
    // ui opens the maker's address and tells the window's frame; it must outlive the window.
    explicit TAboutForm(TEditorUi& ui, QWidget* parent = nullptr);
    ~TAboutForm() override;

    QWidget* PanelTop = nullptr;
    QWidget* PanelBottom = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* Button1 = nullptr;  // never seen: it only answers Escape
    QWidget* PanelLeft = nullptr;
    TColorMemo* MacMemo = nullptr;
    QWidget* Panel1 = nullptr;
    TColorMemo* ColorMemo4 = nullptr;

  protected:
    // The window sees every key before its controls do.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateComponents();
    void btnOkClick();
    void Button1Click();
    // true when the key closed the window and so is consumed.
    bool FormKeyDown(int key);
    void MacMemoHotSpotClick(const QString& src);

    TEditorUi& ui_;
    TWindowPlacement placement_;
};
