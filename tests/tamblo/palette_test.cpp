// Text whose colour the windows take from the palette stays readable on a dark one: set before
// the windows are made, or by the desktop while they are shown.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cmath>
#include <map>

#include "colormemo/colormemo.h"
#include "support/case_name.h"
#include "tamblo/Tamblo_about.h"
#include "tamblo/Tamblo_findbar.h"
#include "tamblo_fixture.h"

namespace {

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x1e, 0x1e, 0x1e), text(0xe8, 0xe8, 0xe8);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

// Relative luminance and contrast ratio as screen readability guidelines define them.
double Luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far the text painted in box stands out: the contrast between the box's commonest colour,
// its background, and the pixel that differs from it most, the middle of a glyph's stroke.
double TextContrast(QWidget& widget, QRect box = QRect()) {
    const QImage image = widget.grab(box.isNull() ? widget.rect() : box).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
    if (counts.empty()) return 0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double best = 1;
    for (const auto& [pixel, count] : counts) best = std::max(best, Contrast(pixel, background));
    return best;
}

// The text of a pane's first line, without the caret, which goes to the second line or the end
// of the first: the edit draws it by inverting what lies under it, whatever the palette.
QRect FirstLine(QPlainTextEdit& pane) {
    QTextCursor line(pane.document()->firstBlock());
    const QTextBlock second = line.block().next();
    pane.setTextCursor(second.isValid() ? QTextCursor(second) : QTextCursor(line.block()));
    if (!second.isValid()) pane.moveCursor(QTextCursor::EndOfBlock);
    const QRect start = pane.cursorRect(line);
    line.movePosition(QTextCursor::EndOfBlock);
    return QRect(0, start.top(), pane.cursorRect(line).left(), start.height());
}

struct PaletteCase {
    const char* name;
    bool dark;
    bool switchedWhileShown;  // the windows were made in the light palette
};

class PaletteTest : public TambloTest, public testing::WithParamInterface<PaletteCase> {
  protected:
    PaletteTest() : light_(QApplication::palette()) {
        if (GetParam().dark && !GetParam().switchedWhileShown)
            QApplication::setPalette(DarkPalette());
    }
    ~PaletteTest() override { QApplication::setPalette(light_); }

    QPalette light_;
};

// Text at least this much brighter or darker than its background reads well; the light
// palette's own text stands far above it.
constexpr double kReadable = 4.5;

TEST_P(PaletteTest, TextStandsOutFromItsBackground) {
    TWindowParts& f = Start();
    TAboutForm about(ui);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    f.KeysMemo->setPlainText("name=World");
    f.MacMemo->setPlainText("plain words, none of them coloured");
    f.mFind->trigger();
    if (GetParam().switchedWhileShown) QApplication::setPalette(DarkPalette());
    QApplication::processEvents();

    struct Probe {
        const char* name;
        QWidget* widget;
        QRect box;
    };
    const Probe probes[] = {
        {"keys pane", f.KeysMemo->viewport(), FirstLine(*f.KeysMemo)},
        {"macro pane", f.MacMemo->viewport(), FirstLine(*f.MacMemo)},
        {"output pane", f.OutputMemo->viewport(), FirstLine(*f.OutputMemo)},
        {"caret in the status bar", f.CaretLabel, {}},
        {"markers in the status bar", f.MarkersLabel, {}},
        {"find bar label", f.FindBar->findChildren<QLabel*>().value(0), {}},
        {"find field", f.FindBar->FindEdit, {}},
        {"about: maker", about.MacMemo->viewport(), FirstLine(*about.MacMemo)},
        {"about: summary", about.ColorMemo4->viewport(), FirstLine(*about.ColorMemo4)},
    };
    f.FindBar->FindEdit->setText("World");
    for (const Probe& probe : probes) {
        ASSERT_NE(probe.widget, nullptr) << probe.name;
        EXPECT_GE(TextContrast(*probe.widget, probe.box), kReadable) << probe.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteTest,
                         testing::Values(PaletteCase{"Light", false, false},
                                         PaletteCase{"DarkFromTheStart", true, false},
                                         PaletteCase{"DarkWhileShown", true, true}),
                         testing_support::CaseName());

}  // namespace
