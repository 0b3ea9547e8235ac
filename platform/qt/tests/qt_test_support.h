#pragma once
// Tests of real windows: the folders they work in, the screenshots they save and the files they
// make up. SURVEY_BUILD_DIR is the build folder, set by each real-window test target.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "testing/scoped_env.h"

namespace qt_test {

// An empty folder `name` under `group` in the build folder; what a run before left there is removed.
inline std::string freshFolder(const std::string& group, const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(SURVEY_BUILD_DIR) / group / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// A watch over message boxes while it lives: a box that no step expects (while `expected` says
// no) fails the test with its title and text and is answered with its first button, so that no
// test hangs on it.
inline std::unique_ptr<QTimer> failOnUnexpectedBoxes(std::function<bool()> expected = {}) {
    auto watchdog = std::make_unique<QTimer>();
    QObject::connect(watchdog.get(), &QTimer::timeout, [expected = std::move(expected)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || (expected && expected())) return;
        ADD_FAILURE() << "message box \"" << box->windowTitle().toStdString() << "\": " << box->text().toStdString();
        box->buttons().front()->click();
    });
    watchdog->start(300);
    return watchdog;
}

// The environment variable `name` set to `value` while it lives; then as it was.
using ScopedEnvironment = survey_testing::ScopedEnv;

// HOME pointed at `folder` while it lives: printouts that go to PDF files in the Documents folder
// land there instead of in the home of whoever runs the tests.
class ScopedHome : public ScopedEnvironment {
public:
    explicit ScopedHome(const std::string& folder) : ScopedEnvironment("HOME", folder) {}
};

// The file of the screenshot `name`: build/screenshots/<name>.png (the folder is made).
inline std::string screenshotFile(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SURVEY_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// Saves the window as it shows now; true once the picture is written.
inline bool grabScreenshot(QWidget* w, const std::string& name) {
    return w->grab().save(QString::fromStdString(screenshotFile(name)));
}

// Lets waiting paint events run, then saves the screenshot; a failed save fails the test.
inline void saveScreenshot(QWidget* w, const std::string& name) {
    QCoreApplication::processEvents();
    ASSERT_TRUE(grabScreenshot(w, name));
}

// How many pixels of the widget, as it draws now, lie near the colour `ink` (each of red, green
// and blue within 48): with a text colour, the cores of the letters drawn in it, also where they
// are smoothed into a shaded background.
inline int pixelsNearColour(QWidget* w, const QColor& ink) {
    QCoreApplication::processEvents();
    const QImage image = w->grab().toImage();
    auto near = [](int a, int b) { return a - b <= 48 && b - a <= 48; };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (near(p.red(), ink.red()) && near(p.green(), ink.green()) && near(p.blue(), ink.blue())) ++n;
        }
    return n;
}

// A 24-bit bitmap of w x h pixels in two colour bands.
inline void writeBitmap(const std::string& path, int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put = [&](int at, int v, int n) {
        for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(54 + y * row + x * 3, y >= h / 2 ? 0x8040C0 : 0x30A040, 3);
    std::ofstream(path, std::ios::binary) << b;
}

// Where the parts of the scroll bar (its arrows, its slider) lie as it shows now, in its own
// pixels: the returned function gives the place of one part.
inline auto scrollBarParts(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return [bar, option](QStyle::SubControl part) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    };
}

}  // namespace qt_test
