// What the control paints over the edit's text, and how it reacts to the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <optional>
#include <vector>

#include "colormemo/handcursor.h"
#include "memo_fixture.h"
#include "tamblo/Tamblo_rules.h"

namespace {

// Checks the control by its pixels and by its reactions. The painting tests set a text, grab an
// image and compare the colours found in single character boxes with the Ink expected there, so
// they do not depend on the shapes of the glyphs. The hot spot tests send mouse events and look at
// the pointer and the reported texts. The Events tests use a subclass that records each
// PaintColors request, which tells a repaint of the caret line from a full one.
const Ink kGreen{Name(clGreen)};
const Ink kBlue{Name(clBlue)};
const Ink kPurple{Name(clPurple)};
const Ink kRed{Name(clRed)};

class MacroPane : public MemoFixture {
  protected:
    // The rules are in place before a test sets its text, so the first paint of that text already
    // uses them.
    MacroPane() { AddMacroRules(Memo().ColorRules()); }
};

TEST_F(MacroPane, ExampleLinesInTheirColours) {
    // The columns checked lie on both sides of each colour change, so a run that is one character
    // too long or too short fails. "--CreateForm" fills columns 0 to 11 and leaves "=" at 12
    // plain; the "%%" line is coloured to its last character, column 18.
    SetText("Hello %name%!\n%%define name value\n--CreateForm=TForm1");
    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 0, 0), TextInk());   // H
    EXPECT_EQ(InkAt(image, 0, 6), kGreen);      // %
    EXPECT_EQ(InkAt(image, 0, 7), kBlue);       // n
    EXPECT_EQ(InkAt(image, 0, 10), kBlue);      // e
    EXPECT_EQ(InkAt(image, 0, 11), kGreen);     // %
    EXPECT_EQ(InkAt(image, 0, 12), TextInk());  // !
    EXPECT_EQ(InkAt(image, 1, 0), kGreen);      // %
    EXPECT_EQ(InkAt(image, 1, 1), kGreen);      // %
    EXPECT_EQ(InkAt(image, 1, 2), kBlue);       // d
    EXPECT_EQ(InkAt(image, 1, 18), kBlue);      // final e
    EXPECT_EQ(InkAt(image, 2, 0), kPurple);     // -
    EXPECT_EQ(InkAt(image, 2, 11), kPurple);    // m
    EXPECT_EQ(InkAt(image, 2, 12), TextInk());  // =
    EXPECT_EQ(InkAt(image, 2, 13), TextInk());  // T
}

TEST_F(MacroPane, SelectedPartOfAKeywordKeepsTheSelectionColours) {
    SetText("--CreateForm=TForm1");
    QTextCursor selection(Memo().document());
    // Anchor 3 and position 6 select columns 3, 4 and 5. Columns 2 and 6 are the direct neighbours
    // and must stay purple, so the selection splits the keyword's run in two.
    selection.setPosition(3);
    selection.setPosition(6, QTextCursor::KeepAnchor);  // "rea"
    Memo().setTextCursor(selection);
    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 0, 2), kPurple);
    EXPECT_EQ(InkAt(image, 0, 6), kPurple);
    const QPalette& palette = Memo().palette();
    // Active and Inactive colours are both accepted, because the result must not hang on whether
    // the test window has the focus.
    const std::set<std::string> selectionColours{
        Name(palette.color(QPalette::Active, QPalette::Highlight)),
        Name(palette.color(QPalette::Inactive, QPalette::Highlight)),
        Name(palette.color(QPalette::Active, QPalette::HighlightedText)),
        Name(palette.color(QPalette::Inactive, QPalette::HighlightedText))};
    for (int column = 3; column < 6; ++column) {
        const Ink ink = InkAt(image, 0, column);
        EXPECT_FALSE(ink.empty());
        for (const std::string& colour : ink)
            EXPECT_TRUE(selectionColours.count(colour)) << colour << " at " << column;
    }
}

TEST_F(MacroPane, PartlyVisibleLastLineStaysPlainUntilScrolledIntoView) {
    QStringList lines;
    for (int i = 0; i < 30; ++i) lines << "--CreateForm";
    SetText(lines.join('\n'));
    Memo().moveCursor(QTextCursor::Start);
    const int top = CharBox(0, 0).top();
    const int lineHeight = CharBox(1, 0).top() - top;
    Memo().setFixedHeight(top + 5 * lineHeight + lineHeight / 2);  // line 5 cut in half
    QCoreApplication::processEvents();
    ASSERT_EQ(Memo().verticalScrollBar()->value(), 0);

    QImage image = Grab();
    EXPECT_EQ(InkAt(image, 4, 2), kPurple);
    EXPECT_EQ(InkAt(image, 5, 2), TextInk());  // the upper half of the C shows

    Memo().verticalScrollBar()->setValue(1);
    image = Grab();
    EXPECT_EQ(InkAt(image, 5, 2), kPurple);
}

TEST_F(MacroPane, WrappedLineScrolledPartlyOutAtTheTopKeepsTheViewColoured) {
    Memo().setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QString wrapped;
    for (int i = 0; i < 30; ++i) wrapped += "word ";
    wrapped += "--SetVal";
    QStringList lines{wrapped};
    // These lines give the view something to scroll and a second line whose colour can be checked.
    for (int i = 0; i < 30; ++i) lines << "--CreateForm";
    SetText(lines.join('\n'));
    Memo().moveCursor(QTextCursor::Start);
    QCoreApplication::processEvents();
    Memo().verticalScrollBar()->setValue(1);  // the first layout line of line 0 goes out of view
    QCoreApplication::processEvents();
    ASSERT_LT(CharBox(0, 0).top(), 0);
    // The text is 30 times 5 characters plus the 8 of "--SetVal", 158 in all, so this is index
    // 155, the V.
    const int setValEnd = static_cast<int>(wrapped.size()) - 3;
    ASSERT_GE(CharBox(0, setValEnd).top(), 0);

    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 0, setValEnd), kPurple);  // V of --SetVal
    EXPECT_EQ(InkAt(image, 1, 2), kPurple);
}

// Far into a long line and past its tabs, each run lies where the edit drew its characters.
TEST_F(MacroPane, ALongLineScrolledFarInIsColouredWhereTheEditDrewIt) {
    const QString head = QString("word ").repeated(1000);
    const QString line = head + "%b%\t%name% x --SetVal\t%a% y";
    SetText(line);  // the caret at the end, so the view shows the line's end
    QCoreApplication::processEvents();
    // Columns count from here, at 5000. The tabs stand at +3 and +21, so the runs after them
    // cannot be placed by multiplying a column by a character width.
    const int at = static_cast<int>(head.size());
    // If the last r of the head is in view, so is what follows it up to the line's end, where the
    // caret stands.
    ASSERT_GE(CharBox(0, at - 2).left(), 0);
    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 0, at - 2), TextInk());   // r
    EXPECT_EQ(InkAt(image, 0, at), kGreen);          // %
    EXPECT_EQ(InkAt(image, 0, at + 1), kBlue);       // b
    EXPECT_EQ(InkAt(image, 0, at + 4), kGreen);      // %
    EXPECT_EQ(InkAt(image, 0, at + 5), kBlue);       // n
    EXPECT_EQ(InkAt(image, 0, at + 9), kGreen);      // %
    EXPECT_EQ(InkAt(image, 0, at + 11), TextInk());  // x
    EXPECT_EQ(InkAt(image, 0, at + 13), kPurple);    // -
    EXPECT_EQ(InkAt(image, 0, at + 20), kPurple);    // l
    EXPECT_EQ(InkAt(image, 0, at + 22), kGreen);     // %
    EXPECT_EQ(InkAt(image, 0, at + 23), kBlue);      // a
    EXPECT_EQ(InkAt(image, 0, at + 24), kGreen);     // %
    EXPECT_EQ(InkAt(image, 0, at + 26), TextInk());  // y
}

TEST_F(MacroPane, KeywordDrawingEventDrawsInsteadOfTheControl) {
    struct Call {
        QString key;
        QRect rect;
        QColor pen;
        QColor kColor;
    };
    std::vector<Call> calls;
    Memo().OnDrawKey = [&](QPainter& canvas, const QString& key, const QRect& rect,
                           const QColor& kColor) {
        // The handler only records and draws nothing, so whatever the image shows at the keyword
        // is the edit's own text. The values are copied out because the painter is usable only
        // during the paint.
        calls.push_back({key, rect, canvas.pen().color(), kColor});
    };
    SetText("x --CreateForm y");
    const QImage image = Grab();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, "--CreateForm");
    EXPECT_EQ(calls[0].rect.topLeft(), CharBox(0, 2).topLeft());
    EXPECT_EQ(calls[0].rect.height(), Memo().fontMetrics().height());
    // The keyword's colour arrives as the painter's pen, while the colour argument is the normal
    // text colour. A handler that wants purple must use the pen.
    EXPECT_EQ(Name(calls[0].pen), Name(clPurple));
    EXPECT_EQ(calls[0].kColor, Memo().palette().color(QPalette::Text));
    EXPECT_EQ(InkAt(image, 0, 2), TextInk());  // left as the edit drew it
}

TEST_F(MacroPane, CaretStaysVisibleOverAndBesideTheRuns) {
    QApplication::setCursorFlashTime(0);  // a steady caret
    // A caret is drawn only in a focused widget of the active window, so both steps must come
    // before the first grab.
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    Memo().setFocus();
    SetText("--CreateForm  x");
    const QColor background = Memo().palette().color(QPalette::Base);
    const auto caretInk = [&](int column) {
        QTextCursor cursor(Memo().document());
        cursor.setPosition(column);
        Memo().setTextCursor(cursor);
        const QRect caret = Memo().cursorRect();
        // The sample is a single pixel column at the caret's left edge, to keep the neighbouring
        // glyphs out of it.
        return InkOf(Grab(), QRect(caret.x(), caret.y(), 1, caret.height()), background);
    };
    // Inside the purple run the caret inverts it as the edit's caret does.
    const Ink inside = caretInk(5);
    // Inversion turns a white background black and a purple pixel, #800080, into #7fff7f. Which of
    // them the sampled column holds depends on the glyph beneath it, so either is accepted.
    EXPECT_TRUE(inside.count(Name(QColor(Qt::black))) || inside.count("#7fff7f"));
    // Between two plain spaces it is the edit's own caret, not inverted a second time.
    EXPECT_TRUE(caretInk(13).count(Name(QColor(Qt::black))));
}

class PlainMemo : public MemoFixture {};

TEST_F(PlainMemo, WithoutRulesOrHotSpotPaintsNothingOfItsOwn) {
    // Only the delimiters are set and Active is not, so "<b>" must look like ordinary text.
    Memo().HotSpot().BeginChar = '<';
    Memo().HotSpot().EndChar = '>';
    SetText("a <b> c --CreateForm");
    const QImage image = Grab();
    for (int column = 0; column < 20; ++column)
        EXPECT_TRUE(InkAt(image, 0, column) == TextInk() || InkAt(image, 0, column).empty());
}

TEST_F(PlainMemo, EventRuleColoursTheHandlersSpans) {
    // The handler writes into descriptors that the memo owns, and this limit is how many there
    // are. Without it the array is empty and a[0] would not exist.
    Memo().SetColorLimMax(4);
    Memo().ColorRules().Add().KeyDrawingType = dtEventDraw;
    Memo().OnDraw = [](TColorRule&, std::string_view fromPos, std::span<TKeyDescr> a, int& count) {
        // Offsets count from the start of the view handed in, and the end is inclusive: "red" runs
        // from at to at + 2. The handler reports through count how many entries it filled.
        const auto at = static_cast<std::int32_t>(fromPos.find("red"));
        a[0] = {at, at + 2, clRed, 0, 0};
        count = 1;
    };
    SetText("one\ntwo red three");
    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 1, 4), kRed);
    EXPECT_EQ(InkAt(image, 1, 6), kRed);
    EXPECT_EQ(InkAt(image, 1, 8), TextInk());
}

class HotSpots : public MemoFixture {
  protected:
    HotSpots() {
        THotSpot hotSpot;
        hotSpot.Active = true;
        hotSpot.BeginChar = '<';
        hotSpot.EndChar = '>';
        hotSpot.MarkerColor = clRed;
        Memo().SetHotSpot(hotSpot);
        // Checks that the sender is the memo itself and keeps the texts in click order, so a test
        // can compare the whole sequence at the end.
        Memo().OnHotSpotClick = [this](TColorMemo& sender, const std::string& src) {
            EXPECT_EQ(&sender, &Memo());
            clicks.push_back(src);
        };
    }
    // Every bitmap pointer has the shape Qt::BitmapCursor, so the hot spot point is what
    // identifies the hand.
    bool ShowsHand() {
        const QCursor cursor = Memo().viewport()->cursor();
        return cursor.shape() == Qt::BitmapCursor && cursor.hotSpot() == QPoint(13, 9);
    }
    void Click(int line, int column) {
        // The move comes first and without a button, as with a real mouse, so ShowsHand can be
        // asked afterwards about the same character.
        SendMouse(QEvent::MouseMove, CharCentre(line, column), Qt::NoButton);
        SendMouse(QEvent::MouseButtonPress, CharCentre(line, column), Qt::LeftButton);
        SendMouse(QEvent::MouseButtonRelease, CharCentre(line, column), Qt::LeftButton);
    }
    std::vector<std::string> clicks;
};

// A row of the box in which every pixel has the colour: an underline, or a solid block.
bool HasFullRow(const QImage& image, const QRect& box, const std::string& colour) {
    // QRect's right and bottom are still inside the box, hence the <= in both loops. The box needs
    // some width: with none, the inner loop never runs and the row counts as full.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool full = true;
        for (int x = box.left(); x <= box.right() && full; ++x)
            full = Name(QColor(image.pixel(x, y))) == colour;
        if (full) return true;
    }
    return false;
}

TEST_F(HotSpots, DelimitersAsBlocksAndTextUnderlined) {
    SetText("a <b> c\nd <e f");
    const QImage image = Grab();
    // With transparent as the background colour the memo's own background is not left out of the
    // ink. Red alone therefore means a solid block, with neither background nor glyph showing.
    EXPECT_EQ(InkOf(image, InnerBox(0, 2), QColor(Qt::transparent)), kRed);  // every pixel
    EXPECT_EQ(InkOf(image, InnerBox(0, 4), QColor(Qt::transparent)), kRed);
    EXPECT_EQ(InkAt(image, 0, 3), kBlue);
    EXPECT_TRUE(HasFullRow(image, InnerBox(0, 3), Name(clBlue)));
    EXPECT_EQ(InkAt(image, 0, 0), TextInk());
    // Without a closing character nothing is special.
    EXPECT_EQ(InkAt(image, 1, 2), TextInk());
    EXPECT_EQ(InkAt(image, 1, 3), TextInk());
}

TEST_F(HotSpots, NotUnderlinedWhenSwitchedOff) {
    // HotSpot() gives access to the stored settings, so this changes one of them and leaves the
    // fixture's others as they are.
    Memo().HotSpot().Underlined = false;
    SetText("a <b> c");
    const QImage image = Grab();
    EXPECT_EQ(InkAt(image, 0, 3), kBlue);
    EXPECT_FALSE(HasFullRow(image, InnerBox(0, 3), Name(clBlue)));
}

TEST_F(HotSpots, HandOnlyWhereTheNextDelimiterClosesAndClickReportsTheText) {
    SetText("Quorvex\nsee <help page> now\nx > y");
    Click(0, 2);
    EXPECT_FALSE(ShowsHand());
    Click(1, 5);  // h
    EXPECT_TRUE(ShowsHand());
    Click(1, 14);  // the closing ">"
    EXPECT_TRUE(ShowsHand());
    // The search to the right starts at the clicked character itself. Here it meets "<" first,
    // which opens, so there is no hand; at column 14 it meets ">" at once and there is one.
    Click(1, 4);  // the opening "<"
    EXPECT_FALSE(ShowsHand());
    // No opening delimiter is needed on the left: the text then starts at the beginning of the
    // line, which gives "x " with its blank.
    Click(2, 0);  // only a closing delimiter to the right
    EXPECT_TRUE(ShowsHand());
    // Five clicks leave three reports, exactly those where the hand was shown.
    EXPECT_EQ(clicks, (std::vector<std::string>{"help page", "help page", "x "}));
}

TEST_F(HotSpots, NoPointerOrClickWhileInactive) {
    SetText("see <help page> now");
    Memo().HotSpot().Active = false;
    Click(0, 6);
    EXPECT_FALSE(ShowsHand());
    EXPECT_TRUE(clicks.empty());
}

// Records how the control asks for its colours to be painted.
class RecordingMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;
    // Records first and then paints as usual, so requests keeps the order in which they were made
    // and the tests still see real colours.
    void PaintColors(bool caretLineOnly) override {
        requests.push_back(caretLineOnly);
        TColorMemo::PaintColors(caretLineOnly);
    }
    std::vector<bool> requests;
};

class Events : public testing::Test {
  protected:
    Events() : memo(&window) {
        memo.setFont(ExactFont());
        memo.ColorRules().Add().SetKeyBegEndLst({"<;>;red"});
        memo.setPlainText("abcdefgh\nsecond");
        window.resize(300, 200);
        memo.resize(300, 200);
        window.show();
        // Waiting for exposure and draining the events gets the initial paints done before a test
        // starts to record. It is EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    void SetCursor(int anchor, int position) {
        QTextCursor cursor(memo.document());
        // The first call drops any old selection and sets the anchor, the second moves only the
        // position. Equal arguments give a bare caret, and a smaller position selects backwards.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
    }
    // The first request after an action is the control's own reaction; later ones come from
    // the paints it caused.
    std::optional<bool> FirstRequest(const std::function<void()>& action) {
        memo.requests.clear();
        action();
        if (memo.requests.empty()) return std::nullopt;
        return memo.requests.front();
    }
    // The window must be declared before the memo. Members are destroyed in reverse order, so the
    // memo leaves its parent first; otherwise the window would delete a child that is not on the
    // heap.
    QWidget window;
    RecordingMemo memo;
};

TEST_F(Events, OneTypedCharacterRepaintsOnlyTheCaretLine) {
    SetCursor(3, 3);
    // Only a single typed character is limited to the caret line. A line break, two inserted
    // characters and a deletion each ask for a full paint, and RedrawAlways makes the typed
    // character do so too.
    EXPECT_EQ(FirstRequest([&] { QTest::keyClick(&memo, Qt::Key_X); }), true);
    EXPECT_EQ(FirstRequest([&] { QTest::keyClick(&memo, Qt::Key_Return); }), false);
    EXPECT_EQ(FirstRequest([&] { memo.insertPlainText("yz"); }), false);
    EXPECT_EQ(FirstRequest([&] { QTest::keyClick(&memo, Qt::Key_Backspace); }), false);
    memo.SetRedrawAlways(true);
    EXPECT_EQ(FirstRequest([&] { QTest::keyClick(&memo, Qt::Key_X); }), false);
}

TEST_F(Events, CaretLinePaintColoursTheCaretLine) {
    memo.setPlainText("<a>\n<b>");
    SetCursor(1, 1);
    // Runs the paints left over from the new text and the caret move, so the list cleared next
    // holds only what the key causes.
    QCoreApplication::processEvents();
    memo.requests.clear();
    QTest::keyClick(&memo, Qt::Key_X);  // "<xa>"
    // The repaint that the typed character asked for, before the event loop runs it.
    const QRect caret = memo.cursorRect();
    const QRect band(0, caret.y(), memo.viewport()->width(), caret.height());
    QImage image(memo.viewport()->size(), QImage::Format_RGB32);
    const QColor background = memo.palette().color(QPalette::Base);
    image.fill(background);
    // Rendering just the band of the caret line stands in for the paint event that the key asked
    // for.
    memo.viewport()->render(&image, band.topLeft(), QRegion(band));
    // The first entry is the key's own request and the second comes from the paint; both must be
    // limited to the caret line.
    EXPECT_EQ(memo.requests, (std::vector<bool>{true, true}));
    QTextCursor at(memo.document());
    at.setPosition(1);
    // The typed x starts at position 1. The box is trimmed at both sides to leave out its
    // neighbours and the caret, which now stands at position 2.
    const QRect x =
        memo.cursorRect(at).adjusted(2, 0, memo.fontMetrics().horizontalAdvance('x') - 2, 0);
    EXPECT_EQ(InkOf(image, x, background), Ink{Name(clRed)});
}

TEST_F(Events, NavigationKeyCollapsesTheSelectionToItsEndFirst) {
    // The selection first collapses to its end, 5, and then the key moves the caret, to 6 here and
    // to 4 for Left below. The plain edit would stop at the selection's edge, at 5 and 2.
    SetCursor(2, 5);
    QTest::keyClick(&memo, Qt::Key_Right);
    EXPECT_FALSE(memo.textCursor().hasSelection());
    EXPECT_EQ(memo.textCursor().position(), 6);

    SetCursor(5, 2);  // selected backwards: the end is still 5
    QTest::keyClick(&memo, Qt::Key_Left);
    EXPECT_EQ(memo.textCursor().position(), 4);

    SetCursor(2, 5);
    QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);  // extends as usual
    EXPECT_EQ(memo.textCursor().anchor(), 2);
    EXPECT_EQ(memo.textCursor().position(), 6);
}

TEST_F(Events, FullPaintsAfterShiftReleaseMouseAndScroll) {
    EXPECT_EQ(FirstRequest([&] { QTest::keyRelease(&memo, Qt::Key_Shift); }), false);
    // Releasing a letter asks for nothing at all, which FirstRequest reports as nullopt rather
    // than false.
    EXPECT_EQ(FirstRequest([&] { QTest::keyRelease(&memo, Qt::Key_A); }), std::nullopt);
    const QPoint inside(5, 5);
    EXPECT_EQ(FirstRequest([&] { QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, inside); }),
              false);
    EXPECT_EQ(
        FirstRequest([&] { QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, inside); }),
        false);

    int vScrolls = 0;
    memo.OnVScroll = [&](TColorMemo&) { ++vScrolls; };
    QStringList lines;
    // A hundred lines do not fit into 200 pixels, so the scroll bar has the range that setValue(3)
    // needs. The handler is already connected while the text is set, so a count of 1 also shows
    // that setting it raised no scroll event.
    for (int i = 0; i < 100; ++i) lines << "line";
    memo.setPlainText(lines.join('\n'));
    QCoreApplication::processEvents();
    EXPECT_EQ(FirstRequest([&] { memo.verticalScrollBar()->setValue(3); }), false);
    EXPECT_EQ(vScrolls, 1);
}

}  // namespace
