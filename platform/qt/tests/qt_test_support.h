#pragma once
// Tests of real windows: the folders they work in, the screenshots they save and the files they
// make up. SURVEY_BUILD_DIR is the build folder, set by each real-window test target.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qt_test {

// An empty folder `name` under `group` in the build folder; what a run before left there is removed.
inline std::string freshFolder(const std::string& group, const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(SURVEY_BUILD_DIR) / group / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// HOME pointed at `folder` while it lives: printouts that go to PDF files in the Documents folder
// land there instead of in the home of whoever runs the tests.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& folder) {
        const char* home = std::getenv("HOME");
        had_ = home != nullptr;
        if (had_) old_ = home;
        setenv("HOME", folder.c_str(), 1);
    }
    ~ScopedHome() {
        if (had_) setenv("HOME", old_.c_str(), 1);
        else unsetenv("HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    bool had_ = false;
    std::string old_;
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
