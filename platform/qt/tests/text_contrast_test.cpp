// Readable text colours: the contrast ratio, the dimmed colour of a disabled text and a background
// moved until its text reads.
#include <gtest/gtest.h>

#include <QColor>

#include "platform/qt/text_contrast.h"

namespace {

using qtui::contrastRatio;
using qtui::PickedContrast;
using qtui::ReadableContrast;

TEST(TextContrast, RatiosOfKnownPairs) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
        {QColor(255, 255, 255), QColor(0, 0, 0), 21.0},
        {QColor(118, 118, 118), QColor(118, 118, 118), 1.0},
        {QColor(255, 0, 0), QColor(255, 255, 255), 4.0},       // pure red on white: too light
        {QColor(255, 255, 255), QColor(48, 140, 198), 3.69},   // white on the usual highlight
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " on " << c.b.name().toStdString();
}

// A disabled text dims towards its background, but no further than it still reads; colours that
// do not read even undimmed dim halfway.
TEST(TextContrast, DisabledTextsDimAsFarAsTheyStillRead) {
    struct Case {
        QColor fore, back;
        bool readableUndimmed;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(239, 239, 239), true},
        {QColor(0, 0, 0), QColor(255, 255, 255), true},
        {QColor(255, 255, 255), QColor(0, 0, 128), true},
        {QColor(255, 255, 255), QColor(39, 112, 158), true},
        {QColor(153, 153, 153), QColor(239, 239, 239), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fore.name().toStdString() + " on " + c.back.name().toStdString());
        const QColor dimmed = qtui::dimmedReadable(c.fore, c.back);
        if (c.readableUndimmed) {
            EXPECT_GE(contrastRatio(dimmed, c.back), PickedContrast);
            EXPECT_LT(contrastRatio(dimmed, c.back), contrastRatio(c.fore, c.back) + 1e-9);
        } else {
            EXPECT_EQ(dimmed, qtui::mixed(c.fore, c.back, 0.5));
        }
    }
    // Black on a light grey dims visibly (the disabled look), to a grey that still reads.
    const QColor grey = qtui::dimmedReadable(QColor(0, 0, 0), QColor(239, 239, 239));
    EXPECT_GT(grey.red(), 48);
}

TEST(TextContrast, BackgroundsMoveUntilTheirTextReads) {
    struct Case {
        QColor back, text;
    };
    const Case cases[] = {
        {QColor(48, 140, 198), QColor(255, 255, 255)},    // light text: the highlight darkens
        {QColor(120, 120, 120), QColor(0, 0, 0)},         // dark text: the grey lightens
        {QColor(0, 0, 128), QColor(255, 255, 255)},       // readable already: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back.name().toStdString());
        const QColor back = qtui::readableBackground(c.back, c.text);
        EXPECT_GE(contrastRatio(c.text, back), PickedContrast);
        if (contrastRatio(c.text, c.back) >= PickedContrast) {
            EXPECT_EQ(back, c.back);
        } else {
            EXPECT_LT(contrastRatio(c.text, back), PickedContrast + 0.2);   // no further than needed
        }
    }
}

// A background drawn as a gradient reads where its lightest band reads: it moves until that band
// keeps the margin, further than the flat colour alone would.
TEST(TextContrast, BackgroundsCountWhatIsDrawnOfThem) {
    const QColor highlight(48, 140, 198), white(255, 255, 255);
    auto lighterBand = [&](const QColor& b) { return qtui::mixed(b, white, 0.1); };
    const QColor flat = qtui::readableBackground(highlight, white);
    const QColor banded = qtui::readableBackground(highlight, white, lighterBand);
    EXPECT_GE(contrastRatio(white, lighterBand(banded)), PickedContrast);
    EXPECT_LT(contrastRatio(white, lighterBand(banded)), PickedContrast + 0.2);
    EXPECT_LT(contrastRatio(white, lighterBand(flat)), PickedContrast);
}

}  // namespace
