// TColorMemo: a plain-text edit that paints parts of its text in colours by rules.
//
// Editing, scrolling, selection and the caret stay Qt's. After the edit has painted its text,
// the control paints the coloured runs over it in the same font, at the positions the edit's
// layout reports, opaque on the background colour. Which runs come from the colour rules
// (colorrules.h) and the hot spots; the selection and, when the edit takes tabs, tab characters
// are never painted over. Character offsets count every line break as CR LF, two characters.
#pragma once

#include <QPlainTextEdit>
#include <QRegion>
#include <functional>
#include <memory>
#include <string>

#include "colormemo/colorrules.h"

class QPainter;
class QTextBlock;
class TColorLayout;
struct TDrawPiece;
class TColorMemo;

using TNotifyEvent = std::function<void(TColorMemo& sender)>;
// src is the clicked hot spot's text (UTF-8).
using THotSpotClickEvent = std::function<void(TColorMemo& sender, const std::string& src)>;
// Draws a keyword run in place of the control: the painter's pen holds the run's colour,
// kColor is the control's text colour.
using TKeyDrawEvent = std::function<void(QPainter& canvas, const QString& pKey, const QRect& rect,
                                         const QColor& kColor)>;

// Registers the hand pointer as custom cursor number 1. Call once at start-up, before or after
// the QApplication exists; the control shows that pointer over hot spots.
void RegisterColorMemoCursors();

class TColorMemo : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TColorMemo(QWidget* owner = nullptr);
    ~TColorMemo() override;

    TNotifyEvent OnVScroll;
    TNotifyEvent OnHScroll;
    THotSpotClickEvent OnHotSpotClick;
    TDrawEvent& OnDraw;  // for dtEventDraw rules
    TKeyDrawEvent OnDrawKey;

    // The rules, to be filled in place (ColorRules().Add()) or copied from another collection.
    TDrawRules& ColorRules() { return *rules_; }
    void SetColorRules(const TDrawRules& rules);

    // Number of descriptors an OnDraw handler may return; 0 switches dtEventDraw rules off.
    int ColorLimMax() const { return host_.ColorLimMax(); }
    void SetColorLimMax(int value) { host_.SetColorLimMax(value); }

    // Repaint the whole view after every change, and cover the caret's line up to the caret.
    bool RedrawAlways() const { return redrawAlways_; }
    void SetRedrawAlways(bool value) { redrawAlways_ = value; }

    THotSpot& HotSpot() { return hotSpot_; }
    void SetHotSpot(const THotSpot& value) { hotSpot_.Assign(value); }

    // The background colour (clWindow by default); a system colour follows the palette, also
    // when the desktop changes it while the control is shown.
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    // Whether tab characters are typed into the text (and so kept free of colour).
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool value) { setTabChangesFocus(!value); }

    // Paints the colours of the view, or of the caret's line only. Inside a paint it draws at
    // once; otherwise it has the area repainted, the colours included.
    virtual void PaintColors(bool caretLineOnly);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    struct TPieceStyle;
    class TShownBlock;
    void TextChanged();
    void ApplyColor();
    void DrawColors(QPainter& canvas, bool caretLineOnly);
    void DrawPiece(QPainter& canvas, TShownBlock& shown, const TDrawPiece& piece,
                   const TPieceStyle& style);
    void DrawCaret(QPainter& canvas);
    QPointF BlockOrigin(const QTextBlock& block) const;
    QRect CaretLineBand() const;
    // The block and the character the pointer is on.
    QTextBlock CharacterAt(const QPoint& pos, int& column) const;
    bool PointerOverHotSpot(const QPoint& pos) const;
    void UpdatePointer(const QPoint& pos);
    void HotSpotClick(const QPoint& pos);

    TDrawHost host_;
    std::unique_ptr<TDrawRules> rules_;
    THotSpot hotSpot_;
    std::unique_ptr<TColorLayout> layout_;
    QPainter* canvas_ = nullptr;  // bound only while a paint runs
    QRegion painted_;             // what the runs of the current paint covered
    TColor color_ = clWindow;
    bool redrawAlways_ = false;
    bool caretLinePending_ = false;
    bool showingHand_ = false;
    QCursor normalCursor_;  // the viewport's pointer while the hand is shown
    int prevLineCount_ = 0;
    int prevTextLength_ = 0;
};
