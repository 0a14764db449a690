// Where the window stands: the stored outer bounds, frame included, come back as they went, under
// whatever frame the desktop draws and whenever it tells it; bounds that no window could have
// had are put on a screen.
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <climits>

#include "support/case_name.h"
#include "tamblo/Tamblo_placement.h"
#include "tamblo_fixture.h"

namespace {

void StoreLayout(int left, int top, int width, int height) {
    SetSetting("left", left);
    SetSetting("top", top);
    SetSetting("width", width);
    SetSetting("height", height);
    SetSetting("keyswidth", 150);
    SetSetting("outwidth", 200);
}

QRect StoredBounds() {
    return QRect(Setting("left").toInt(), Setting("top").toInt(), Setting("width").toInt(),
                 Setting("height").toInt());
}

struct TFramePlay {
    const char* name;
    std::optional<QMargins> frame;  // nothing: the frame the platform itself tells
    bool toldBeforeShown;
};

class StartAndCloseTest : public TambloTest, public ::testing::WithParamInterface<TFramePlay> {
  protected:
    StartAndCloseTest() {
        ui.playedFrame = GetParam().frame;
        ui.frameToldBeforeShown = GetParam().toldBeforeShown;
    }

    // The frame as the desktop tells it, known here without asking the window.
    QMargins Frame() const {
        return GetParam().frame ? *GetParam().frame : window->windowHandle()->frameMargins();
    }
};

// A window that grew by its frame or crept up by its title bar with every start would show here
// after the first start already; three starts make sure nothing adds up.
TEST_P(StartAndCloseTest, ThreeStartsWithNothingMovedWriteTheBoundsTheyRead) {
    const QRect stored(60, 40, 640, 420);
    StoreLayout(stored.left(), stored.top(), stored.width(), stored.height());
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        TWindowParts& f = Start();
        EXPECT_EQ(f.window.geometry(), stored.marginsRemoved(Frame()));
        const int keysWidth = f.KeysMemo->width();
        ASSERT_TRUE(Close());
        EXPECT_EQ(StoredBounds(), stored);
        EXPECT_EQ(Setting("keyswidth").toInt(), 150);
        EXPECT_EQ(keysWidth, 150);
        EXPECT_EQ(Setting("outwidth").toInt(), 200);
    }
}

TEST_P(StartAndCloseTest, TheFirstRunWritesTheDesignBounds) {
    TWindowParts& f = Start();
    const double scale = f.window.screen()->logicalDotsPerInch() / 120.0;
    const QRect design(qRound(221 * scale), qRound(95 * scale), qRound(921 * scale),
                       qRound(563 * scale));
    EXPECT_EQ(f.window.geometry(), design.marginsRemoved(Frame()));
    ASSERT_TRUE(Close());
    EXPECT_EQ(StoredBounds(), design);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StartAndCloseTest,
    ::testing::Values(TFramePlay{"ThePlatformsOwn", std::nullopt, false},
                      TFramePlay{"TitleBarToldOnceOnScreen", QMargins(1, 20, 1, 5), false},
                      TFramePlay{"ThickFrameToldOnceOnScreen", QMargins(6, 31, 6, 6), false},
                      TFramePlay{"TitleBarToldBeforeShown", QMargins(4, 24, 4, 4), true},
                      TFramePlay{"NoFrame", QMargins(), false}),
    testing_support::CaseName());

struct TBadBounds {
    const char* name;
    int left, top, width, height;
    // Where the window is expected, on the screen's available area, with the window's smallest
    // outer size.
    QRect (*expected)(const QRect& room, const QSize& smallest);
};

class BadBoundsTest : public TambloTest, public ::testing::WithParamInterface<TBadBounds> {};

TEST_P(BadBoundsTest, OpenWholeOnTheScreenAndAtLeastTheSmallestSize) {
    const TBadBounds& bad = GetParam();
    // No narrower than the test platform's own frame, which that platform keeps on the screen
    // by moving the window.
    const QMargins frame(4, 24, 4, 4);
    ui.playedFrame = frame;
    StoreLayout(bad.left, bad.top, bad.width, bad.height);
    TWindowParts& f = Start();
    const QRect room = f.window.screen()->availableGeometry();
    const QRect outer = f.window.geometry().marginsAdded(frame);
    EXPECT_EQ(outer, bad.expected(room, f.window.minimumSizeHint().grownBy(frame)));
    EXPECT_TRUE(room.contains(outer));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadBoundsTest,
    ::testing::Values(TBadBounds{"HeightBelowZeroAndTopFarBelow", 100, 99999, 600, -50,
                                 [](const QRect& room, const QSize& smallest) {
                                     return QRect(100, room.bottom() + 1 - smallest.height(), 600,
                                                  smallest.height());
                                 }},
                      TBadBounds{"NoSizeAtAll", 100, 90, 0, 0,
                                 [](const QRect&, const QSize& smallest) {
                                     return QRect(QPoint(100, 90), smallest);
                                 }},
                      TBadBounds{"TitleBarAboveTheScreen", 100, -12, 600, 400,
                                 [](const QRect& room, const QSize&) {
                                     return QRect(100, room.top(), 600, 400);
                                 }},
                      TBadBounds{"FarLeftAndAbove", -5000, -5000, 600, 400,
                                 [](const QRect& room, const QSize&) {
                                     return QRect(room.topLeft(), QSize(600, 400));
                                 }},
                      TBadBounds{"OverTheRightEdge", 700, 100, 600, 400,
                                 [](const QRect& room, const QSize&) {
                                     return QRect(room.right() + 1 - 600, 100, 600, 400);
                                 }},
                      TBadBounds{"OffEveryScreen", 100000, 100000, 600, 400,
                                 [](const QRect& room, const QSize&) {
                                     return QRect(room.right() + 1 - 600, room.bottom() + 1 - 400,
                                                  600, 400);
                                 }},
                      TBadBounds{"LargerThanTheScreen", 0, 0, 100000, 100000,
                                 [](const QRect& room, const QSize&) { return room; }},
                      TBadBounds{"EndsOfThe32BitRange", INT_MIN, INT_MAX, INT_MAX, INT_MIN,
                                 [](const QRect& room, const QSize& smallest) {
                                     return QRect(room.left(),
                                                  room.bottom() + 1 - smallest.height(),
                                                  room.width(), smallest.height());
                                 }}),
    testing_support::CaseName());

// Several screens, which the test platform cannot show: two side by side, the second set higher.
TEST(FitOnScreens, PicksTheScreenShowingMostAndKeepsEveryEdgeOnIt) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1050), QRect(1920, -200, 1280, 1024)};
    struct {
        const char* name;
        QRect bounds;
        QSize minimum;
        QRect expected;
    } const cases[] = {
        {"whole on the second screen", {2000, 100, 800, 600}, {200, 100}, {2000, 100, 800, 600}},
        {"mostly on the second screen", {1700, 100, 800, 600}, {200, 100}, {1920, 100, 800, 600}},
        {"mostly on the primary", {1500, 100, 800, 600}, {200, 100}, {1120, 100, 800, 600}},
        {"on none: the primary", {-3000, 5000, 800, 600}, {200, 100}, {0, 450, 800, 600}},
        {"taller than its screen", {2000, 0, 800, 2000}, {200, 100}, {2000, -200, 800, 1024}},
        {"smallest size beyond the screen",
         {2000, 0, 100, 100},
         {1500, 1100},
         {1920, -200, 1500, 1100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOnScreens(c.bounds.left(), c.bounds.top(), c.bounds.width(), c.bounds.height(),
                               c.minimum, screens),
                  c.expected)
            << c.name;
    EXPECT_EQ(FitOnScreens(5, 6, -1, 0, QSize(300, 200), {}), QRect(5, 6, 300, 200));
}

}  // namespace
