// Pictures from BMP files and the picture box's drawing list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

namespace fs = std::filesystem;

// Writes v in place with the lowest byte first, as BMP files store numbers: 40 becomes the bytes
// 40, 0, 0, 0. The string must already reach at + 4.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
}
void put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 255);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A 24-bit BMP of w x h pixels.
std::string bmp(int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes. For w = 3 that is 72 bits: (72 + 31) / 32 = 3
    // words, so 12 bytes instead of 9.
    const std::size_t stride = static_cast<std::size_t>((w * 24 + 31) / 32 * 4);
    // The 14-byte file header and the 40-byte info header make 54. The pixels stay zero, which is
    // black.
    std::string b(54 + stride * static_cast<std::size_t>(h), '\0');
    b[0] = 'B';
    b[1] = 'M';
    // In order: file size, offset of the pixels, info header size, width, height, planes and bits
    // per pixel.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(w));
    put32(b, 22, static_cast<std::uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, 24);
    return b;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("forms_picture_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        f.load();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    // Gives the number of the BasicError that loading raised, or 0 if it succeeded.
    int errorOf(const std::string& path) {
        try {
            f.image.loadPicture(path);
        } catch (const basic::BasicError& e) {
            return e.number();
        }
        return 0;
    }
    fs::path dir;
    TestHost host;
    EventLog log;
    // Declared after host and log because it is built from them and must be destroyed first.
    formAll f{host, log};
};

TEST_F(PictureTest, AnImageTakesThePicturesSize) {
    f.image.loadPicture(write("logo.bmp", bmp(40, 30)));
    // One pixel is 15 twips: 40 * 15 = 600 and 30 * 15 = 450.
    EXPECT_DOUBLE_EQ(f.image.width(), 600);
    EXPECT_DOUBLE_EQ(f.image.height(), 450);
    EXPECT_EQ(f.image.picture().widthPx, 40);
    f.image.setStretch(true);
    f.image.move(0, 0, 100, 100);
    f.image.loadPicture(write("small.bmp", bmp(3, 2)));
    EXPECT_DOUBLE_EQ(f.image.width(), 100);   // stretched images keep their size
}

TEST_F(PictureTest, DamagedAndMissingFilesRaiseAndKeepTheOldPicture) {
    f.image.loadPicture(write("good.bmp", bmp(4, 4)));
    std::string truncated = bmp(40, 30);
    // The whole file would be 54 + 120 * 30 = 3654 bytes, so the headers are intact but most
    // pixels are missing.
    truncated.resize(200);
    std::string badHeader = bmp(4, 4);
    // Offset 18 holds the width, offset 28 below the bits per pixel; 7 is not a BMP depth.
    put32(badHeader, 18, 0);
    std::string badDepth = bmp(4, 4);
    put16(badDepth, 28, 7);
    const std::vector<std::pair<std::string, int>> cases = {
        {write("truncated.bmp", truncated), 481},
        {write("zero.bmp", badHeader), 481},
        {write("depth.bmp", badDepth), 481},
        {write("text.bmp", "not a picture at all, just text"), 481},
        {write("empty.bmp", ""), 481},
        {(dir / "missing.bmp").string(), 53},
    };
    for (const auto& [path, number] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf(path), number);
        // Still the width of good.bmp, so a failed load has not replaced the picture.
        EXPECT_EQ(f.image.picture().widthPx, 4);
    }
}

TEST_F(PictureTest, ThePictureBoxKeepsItsDrawing) {
    PictureBox& p = f.picture;
    p.move(0, 0, 3060, 1560);
    p.setForeColor(colors::Black);
    p.line(0, 0, 100, 0);
    p.setDrawMode(DrawMode::XorPen);
    p.line(10, 10, 10, 500, colors::Red);
    p.line(10, 10, 10, 500, colors::Red);   // drawn twice in XOR: gone again
    p.line(20, 10, 20, 500, colors::Red);
    // The list keeps all four lines. Only visibleDrawing() drops the XOR pair that cancels out,
    // leaving the black line and the one at x = 20.
    ASSERT_EQ(p.drawing().size(), 4u);
    const auto shown = p.visibleDrawing();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].x2, 100);
    EXPECT_EQ(shown[1].x1, 20);
    EXPECT_EQ(shown[1].mode, DrawMode::XorPen);

    p.cls();
    EXPECT_TRUE(p.drawing().empty());
    p.setFontSize(9);
    p.print("Margin");
    p.printNoNewline("a");
    p.printNoNewline("b");
    ASSERT_EQ(p.drawing().size(), 3u);
    EXPECT_EQ(p.drawing()[1].y1, 216);       // the next line
    EXPECT_EQ(p.drawing()[2].x1, 108);       // after "a"
    // Two characters of 108 twips each at 9 points.
    EXPECT_DOUBLE_EQ(p.currentX(), 216);
}

TEST_F(PictureTest, AUserScaleMapsTextMetrics) {
    PictureBox& p = f.picture;
    // Without a border the whole 1440 twips are drawing area, which the last check relies on.
    p.setBorderStyle(ControlBorder::None);
    p.move(0, 0, 1440, 1440);       // one inch
    p.setScale(0, 0, 100, 100);     // hundredths of an inch
    EXPECT_DOUBLE_EQ(p.scaleWidth(), 100);
    p.setFontSize(12);              // 144 twips per character
    // Two characters take 288 of 1440 twips, a fifth of the width, so 20 of 100 units.
    EXPECT_DOUBLE_EQ(p.textWidth("ab"), 20);
    p.resetScale();
    EXPECT_DOUBLE_EQ(p.scaleWidth(), 1440);
}

}  // namespace
}  // namespace forms::testing
