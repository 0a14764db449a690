/*
 * Puts a memo into a small window with a fixed font and no frame, wrapping or scroll bars, then
 * reads colours back from what it painted. Tests set a text, grab the viewport as an image and ask
 * for the ink at a line and column. That place is turned into a document position, then into a
 * cell from cursor rectangles, and the cell's pixels are compared with the base colour.
 */
#include "memo_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include "colormemo/qtcolor.h"

Ink InkOf(const QImage& image, const QRect& box, const QColor& background) {
    Ink ink;
    // Clipped because a cell may lie partly outside the image, where pixel() has nothing to read.
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background.rgb()) ink.insert(Name(QColor(image.pixel(x, y))));
    return ink;
}

std::string Name(const QColor& color) {
    return color.name().toStdString();
}
// Converted with the default palette, not the memo's own.
std::string Name(TColor color) {
    return Name(ToQColor(color, QPalette()));
}

QFont ExactFont() {
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The window is the memo's parent and deletes it.
MemoFixture::MemoFixture() : memo_(new TColorMemo(&window_)) {
    memo_->setFont(ExactFont());
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setGeometry(0, 0, 480, 300);
    window_.resize(480, 300);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
}

void MemoFixture::SetText(const QString& text) {
    memo_->setPlainText(text);
    // The caret stays clear of the characters under test.
    memo_->moveCursor(QTextCursor::End);
}

QImage MemoFixture::Grab() {
    return memo_->viewport()->grab().toImage();
}

// Qt counts a line break as one position, not two as in CR LF.
int MemoFixture::Position(int line, int column) {
    return memo_->document()->findBlockByNumber(line).position() + column;
}

// The width is the distance between two caret positions, so the column must hold a character.
QRect MemoFixture::CharBox(int line, int column) {
    QTextCursor cursor(memo_->document());
    cursor.setPosition(Position(line, column));
    const QRect left = memo_->cursorRect(cursor);
    cursor.setPosition(Position(line, column + 1));
    const QRect right = memo_->cursorRect(cursor);
    return QRect(left.x(), left.y(), right.x() - left.x(), left.height());
}

QRect MemoFixture::InnerBox(int line, int column) {
    return CharBox(line, column).adjusted(2, 0, -2, 0);
}

Ink MemoFixture::InkAt(const QImage& image, int line, int column) {
    return InkOf(image, InnerBox(line, column), memo_->palette().color(QPalette::Base));
}

void MemoFixture::SendMouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button) {
    // Only a press reports its button as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                                   : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent event(type, pos, memo_->viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(memo_->viewport(), &event);
}
