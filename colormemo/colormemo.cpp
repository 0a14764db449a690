#include "colormemo/colormemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "colormemo/colorlayout.h"
#include "colormemo/handcursor.h"
#include "colormemo/linepositions.h"
#include "colormemo/qtcolor.h"

void RegisterColorMemoCursors() {
    SetCustomCursor(crHandPoint, MakeHandCursor);
}

namespace {

// Stands for a character the rules' 8-bit text cannot hold, so that positions stay one to one.
constexpr char kNotLatin1 = 0x1A;

void AppendLatin1(const QString& text, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(text.size()));
    char* to = out.data() + at;
    for (const QChar c : text)
        *to++ = c.unicode() < 256 ? static_cast<char>(c.unicode()) : kNotLatin1;
}

std::string Latin1Line(const QString& text) {
    std::string line;
    AppendLatin1(text, line);
    return line;
}

using TBlockOrigin = std::function<QPointF(const QTextBlock&)>;

// The edit's text in offsets that count each line break as CR LF, as the rules expect.
class TEditLines final : public TMemoLines {
  public:
    // origin: where a block's layout lies in the viewport.
    TEditLines(const QPlainTextEdit& edit, int charHeight, TBlockOrigin origin)
        : edit_(edit),
          document_(*edit.document()),
          charHeight_(charHeight),
          origin_(std::move(origin)) {}

    int LineCount() const override { return document_.blockCount(); }
    int LineIndex(int line) const override { return Block(line).position() + line; }
    int LineLength(int line) const override { return Block(line).length() - 1; }
    int LineFromChar(int offset) const override {
        int low = 0;
        int high = LineCount() - 1;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (LineIndex(middle) <= offset)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }
    bool LineFullyVisible(int line) const override {
        const int y = ShownTop(Block(line));
        return y >= 0 && y + charHeight_ < edit_.viewport()->height();
    }
    void AppendLineText(int line, std::string& out) const override {
        AppendLatin1(Block(line).text(), out);
    }
    // From the character at the view's left edge to the one at its right edge, over the layout
    // lines of the block that lie inside the view. A line that is not long is taken whole: its
    // runs cost less than finding its edges.
    TColumns ShownColumns(int line) const override {
        const QTextBlock block = Block(line);
        if (block.length() <= kLongLine) return TMemoLines::ShownColumns(line);
        QTextLayout* layout = block.layout();
        if (layout == nullptr) return {};
        // The edit drops the shaping of a line once it has drawn it, and every paint of colours
        // asks for positions in the lines it has just drawn: a long line would be shaped again at
        // every paint, milliseconds for every few thousand characters. It keeps its shaping from
        // here on, for as long as the line lasts.
        layout->setCacheEnabled(true);
        const QRectF view = QRectF(edit_.viewport()->rect()).translated(-origin_(block));
        TColumns shown{block.length(), 0};  // widened by each layout line in view
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine part = layout->lineAt(i);
            if (part.y() + part.height() <= view.top() || part.y() >= view.bottom()) continue;
            shown.first =
                std::min(shown.first, part.xToCursor(view.left(), QTextLine::CursorOnCharacter));
            shown.end =
                std::max(shown.end, part.xToCursor(view.right(), QTextLine::CursorOnCharacter) + 1);
        }
        return shown.end > shown.first ? shown : TColumns{};
    }

    int OffsetOf(int position) const {
        return position + document_.findBlock(position).blockNumber();
    }

  private:
    QTextBlock Block(int line) const { return document_.findBlockByNumber(line); }

    // The top of the line's first layout line inside the view. A wrapped line scrolled partly
    // out at the top still opens the view, so it is judged by what is shown of it; a line wholly
    // above the view keeps its negative top.
    int ShownTop(const QTextBlock& block) const {
        const int top = edit_.cursorRect(QTextCursor(block)).top();
        const QTextLayout* layout = block.layout();
        if (top >= 0 || layout == nullptr || layout->lineCount() == 0) return top;
        const qreal firstLineY = layout->lineAt(0).y();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int lineTop = top + qRound(layout->lineAt(i).y() - firstLineY);
            if (lineTop >= 0) return lineTop;
        }
        return top;
    }

    const QPlainTextEdit& edit_;
    const QTextDocument& document_;
    int charHeight_;
    TBlockOrigin origin_;
};

// A piece and the colour of its run.
struct TColoredPiece {
    TDrawPiece piece;
    TColor color;
};

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

// One block of the view while its pieces are drawn: its text, read once, and where its characters
// lie, for the columns from first to end.
class TColorMemo::TShownBlock {
  public:
    TShownBlock(const QTextBlock& shown, QPointF at, const QFont& font, int first, int end)
        : block(shown), origin(at), text(shown.text()), font_(font), first_(first), end_(end) {}

    TLinePositions& Positions(const QTextLine& line) {
        for (auto& [number, positions] : positions_)
            if (number == line.lineNumber()) return *positions;
        const int lineEnd = line.textStart() + line.textLength();
        positions_.emplace_back(
            line.lineNumber(),
            std::make_unique<TLinePositions>(line, text, font_, std::max(first_, line.textStart()),
                                             std::min(end_, lineEnd)));
        return *positions_.back().second;
    }

    const QTextBlock block;
    const QPointF origin;
    const QString text;

  private:
    QFont font_;
    int first_;
    int end_;
    std::vector<std::pair<int, std::unique_ptr<TLinePositions>>> positions_;
};

struct TColorMemo::TPieceStyle {
    QColor color;
    QColor background;
    QColor fontColor;
    int charHeight;
};

TColorMemo::TColorMemo(QWidget* owner)
    : QPlainTextEdit(owner),
      OnDraw(host_.OnDraw),
      rules_(std::make_unique<TDrawRules>(&host_)),
      layout_(std::make_unique<TColorLayout>()) {
    viewport()->setMouseTracking(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
}

// The edit may still report changes while its parts go; by then the rules are gone.
TColorMemo::~TColorMemo() {
    disconnect(this, nullptr, this, nullptr);
}

void TColorMemo::SetColorRules(const TDrawRules& rules) {
    rules_->Assign(rules);
}

void TColorMemo::SetColor(TColor value) {
    color_ = value;
    ApplyColor();
}

void TColorMemo::ApplyColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(color_, QApplication::palette(this)));
    setPalette(colours);
}

// The background that SetColor gave keeps its colour when the application's palette changes, as
// when the desktop turns dark, so a system colour is looked up again.
void TColorMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && IsSystemColor(color_) &&
        palette().isBrushSet(QPalette::Active, QPalette::Base) &&
        palette().color(QPalette::Base) != ToQColor(color_, QApplication::palette(this)))
        ApplyColor();
}

void TColorMemo::PaintColors(bool caretLineOnly) {
    if (canvas_ != nullptr) {
        DrawColors(*canvas_, caretLineOnly);
        return;
    }
    // Outside a paint the widget cannot be drawn on: the repaint brings the colours.
    if (caretLineOnly) {
        caretLinePending_ = true;
        viewport()->update(CaretLineBand());
    } else {
        viewport()->update();
    }
}

void TColorMemo::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    const bool caretLineOnly =
        caretLinePending_ && event->region().subtracted(CaretLineBand()).isEmpty();
    caretLinePending_ = false;
    QPainter painter(viewport());
    canvas_ = &painter;
    const auto unbind = qScopeGuard([this] { canvas_ = nullptr; });
    PaintColors(caretLineOnly);
}

void TColorMemo::DrawColors(QPainter& canvas, bool caretLineOnly) {
    if (!isVisible() || !isEnabled() || parentWidget() == nullptr) return;
    if (rules_->Count() == 0 && !hotSpot_.Active) return;

    const int charHeight = fontMetrics().height();
    const TEditLines lines(*this, charHeight,
                           [this](const QTextBlock& block) { return BlockOrigin(block); });
    const QTextCursor cursor = textCursor();
    TPaintInput input;
    input.caretLineOnly = caretLineOnly;
    input.firstVisibleLine = firstVisibleBlock().blockNumber();
    input.selStart = lines.OffsetOf(cursor.selectionStart());
    input.selLength = lines.OffsetOf(cursor.selectionEnd()) - input.selStart;
    input.wantTabs = WantTabs();
    input.redrawAlways = redrawAlways_;
    input.background = color_;
    input.fontColor = clWindowText;
    layout_->Compute(lines, input, *rules_, hotSpot_);

    const TKeyDescrList& runs = layout_->Runs();
    if (runs.Count() == 0) return;
    std::vector<TColoredPiece> pieces;
    std::vector<TDrawPiece> runPieces;
    for (int i = 0; i < runs.Count(); ++i) {
        layout_->Pieces(runs[i], static_cast<bool>(OnDrawKey), runPieces);
        for (const TDrawPiece& piece : runPieces) pieces.push_back({piece, runs[i].Color});
    }
    const QColor background = palette().color(QPalette::Base);
    const QColor fontColor = palette().color(QPalette::Text);
    canvas.setFont(font());
    painted_ = QRegion();
    // The pieces come in the order of the text, so those of one line follow each other.
    for (auto first = pieces.begin(); first != pieces.end();) {
        const int line = first->piece.line;
        const auto next = std::find_if(
            first, pieces.end(), [line](const TColoredPiece& p) { return p.piece.line != line; });
        const TDrawPiece& last = std::prev(next)->piece;
        const QTextBlock block = document()->findBlockByNumber(line);
        TShownBlock shown(block, BlockOrigin(block), font(), first->piece.column,
                          last.column + last.length);
        for (auto p = first; p != next; ++p) {
            const TPieceStyle style{ToQColor(p->color, palette()), background, fontColor,
                                    charHeight};
            DrawPiece(canvas, shown, p->piece, style);
        }
        first = next;
    }
    // The runs are opaque: the caret goes back on top where the edit had drawn it.
    DrawCaret(canvas);
}

QPointF TColorMemo::BlockOrigin(const QTextBlock& block) const {
    return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
}

void TColorMemo::DrawPiece(QPainter& canvas, TShownBlock& shown, const TDrawPiece& piece,
                           const TPieceStyle& style) {
    const QTextLayout* textLayout = shown.block.layout();
    if (textLayout == nullptr) return;
    const QPointF origin = shown.origin;
    const QString& text = shown.text;
    const int end = piece.column + piece.length;
    // A wrapped line is drawn line by line of its layout, each at its own position.
    for (int column = piece.column; column < end;) {
        const QTextLine line = textLayout->lineForTextPosition(column);
        if (!line.isValid()) return;
        const int stop = std::min(end, line.textStart() + line.textLength());
        if (stop <= column) return;
        TLinePositions& x = shown.Positions(line);
        const QPointF topLeft(origin.x() + x.X(column), origin.y() + line.y());
        const QPointF bottomRight(origin.x() + x.X(stop), topLeft.y() + line.height());
        const QRect box(topLeft.toPoint(), bottomRight.toPoint() - QPoint(1, 1));
        canvas.setPen(style.color);
        if (piece.kind == TRunKind::Keyword) {
            OnDrawKey(canvas, text.mid(column, stop - column),
                      QRect(box.topLeft(), QSize(box.width(), style.charHeight)), style.fontColor);
        } else {
            painted_ += box;
            canvas.fillRect(box,
                            piece.kind == TRunKind::Delimiter ? style.color : style.background);
            QFont pieceFont = font();
            pieceFont.setUnderline(piece.kind == TRunKind::HotSpotText && hotSpot_.Underlined);
            canvas.setFont(pieceFont);
            const qreal baseline = topLeft.y() + line.ascent();
            // Tabs are left to the edit's own layout: each stretch between them goes where the
            // edit put it.
            for (int from = column; from < stop;) {
                const qsizetype tab = QStringView(text).mid(from, stop - from).indexOf(u'\t');
                const int to = tab < 0 ? stop : from + static_cast<int>(tab);
                if (to > from)
                    canvas.drawText(QPointF(origin.x() + x.X(from), baseline),
                                    text.mid(from, to - from));
                from = to + 1;
            }
            canvas.setFont(font());
        }
        column = stop;
    }
}

// The edit draws its caret by inverting what lies under it, so it is drawn again only where
// the runs have covered it: elsewhere a second inversion would wipe it out.
void TColorMemo::DrawCaret(QPainter& canvas) {
    const int position = getPaintContext().cursorPosition;
    if (position < 0 || painted_.isEmpty()) return;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block.layout() == nullptr) return;
    canvas.save();
    canvas.setClipRegion(painted_, Qt::IntersectClip);
    canvas.setPen(palette().color(QPalette::Text));
    block.layout()->drawCursor(&canvas, BlockOrigin(block), position - block.position(),
                               cursorWidth());
    canvas.restore();
}

QRect TColorMemo::CaretLineBand() const {
    const QTextBlock caret = document()->findBlock(textCursor().selectionStart());
    const int reach = rules_->Count() > 0 ? std::max(rules_->Items(0).KeyMaxHeight, 1) - 1 : 0;
    const QTextBlock first =
        document()->findBlockByNumber(std::max(caret.blockNumber() - reach, 0));
    const QRectF top = blockBoundingGeometry(first).translated(contentOffset());
    const QRectF bottom = blockBoundingGeometry(caret).translated(contentOffset());
    // One pixel spare on each side, so that the edit's own rounding of the line stays inside.
    const int y = static_cast<int>(std::floor(top.top())) - 1;
    return QRect(0, y, viewport()->width(), static_cast<int>(std::ceil(bottom.bottom())) + 1 - y);
}

void TColorMemo::TextChanged() {
    if (redrawAlways_) {
        PaintColors(false);
        return;
    }
    const int lineCount = document()->blockCount();
    const QTextBlock last = document()->lastBlock();
    const int textLength = last.position() + last.blockNumber() + last.length() - 1;
    // Exactly one character typed on a line can only change that line's colours.
    PaintColors(lineCount == prevLineCount_ && textLength == prevTextLength_ + 1);
    prevLineCount_ = lineCount;
    prevTextLength_ = textLength;
}

void TColorMemo::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (dx != 0 && OnHScroll) OnHScroll(*this);
    if (dy != 0 && OnVScroll) OnVScroll(*this);
    // A line that was cut off at the bottom may now be whole, so the view is coloured anew.
    PaintColors(false);
}

void TColorMemo::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (IsNavigationKey(event->key()) && modifiers == Qt::NoModifier &&
        textCursor().hasSelection()) {
        QTextCursor collapsed = textCursor();
        collapsed.setPosition(collapsed.selectionEnd());
        setTextCursor(collapsed);
        PaintColors(false);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TColorMemo::keyReleaseEvent(QKeyEvent* event) {
    const auto others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (event->key() == Qt::Key_Shift && others == Qt::NoModifier) PaintColors(false);
    QPlainTextEdit::keyReleaseEvent(event);
}

void TColorMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton &&
        event->modifiers() == Qt::NoModifier)
        PaintColors(false);
    QPlainTextEdit::mousePressEvent(event);
}

void TColorMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PaintColors(false);
    QPlainTextEdit::mouseReleaseEvent(event);
    HotSpotClick(event->position().toPoint());
}

void TColorMemo::mouseMoveEvent(QMouseEvent* event) {
    if (hotSpot_.Active) UpdatePointer(event->position().toPoint());
    QPlainTextEdit::mouseMoveEvent(event);
}

QTextBlock TColorMemo::CharacterAt(const QPoint& pos, int& column) const {
    const QTextCursor nearest = cursorForPosition(pos);
    const QTextBlock block = nearest.block();
    column = nearest.positionInBlock();
    if (const QTextLayout* textLayout = block.layout()) {
        const QTextLine line = textLayout->lineForTextPosition(column);
        if (line.isValid())
            column = line.xToCursor(pos.x() - BlockOrigin(block).x(), QTextLine::CursorOnCharacter);
    }
    return block;
}

bool TColorMemo::PointerOverHotSpot(const QPoint& pos) const {
    int column = 0;
    const QTextBlock block = CharacterAt(pos, column);
    return hotSpot_.IsOver(Latin1Line(block.text()), column);
}

void TColorMemo::UpdatePointer(const QPoint& pos) {
    if (PointerOverHotSpot(pos)) {
        if (showingHand_) return;
        normalCursor_ = viewport()->cursor();
        viewport()->setCursor(CustomCursor(crHandPoint));
        showingHand_ = true;
    } else if (showingHand_) {
        viewport()->setCursor(normalCursor_);
        showingHand_ = false;
    }
}

void TColorMemo::HotSpotClick(const QPoint& pos) {
    if (!showingHand_) return;
    int column = 0;
    const QTextBlock block = CharacterAt(pos, column);
    const QString text = block.text();
    const std::string line = Latin1Line(text);
    if (!hotSpot_.IsOver(line, column)) return;
    const THotSpot::TSource source = hotSpot_.SourceAt(line, column);
    if (OnHotSpotClick) OnHotSpotClick(*this, text.mid(source.start, source.length).toStdString());
}
