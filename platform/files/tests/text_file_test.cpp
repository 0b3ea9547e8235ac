// Sequential text: Line Input, Input # and Print #.
#include <gtest/gtest.h>

#include <functional>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"

namespace files {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

using test_support::errorOf;

std::vector<std::string> allLines(const std::string& path) {
    TextFile t;
    t.open(path, TextFile::Mode::Input);
    std::vector<std::string> lines;
    while (!t.eof()) lines.push_back(t.lineInput());
    // Reading past the end must raise 62, and not return an empty line; this is checked for each
    // file the helper reads.
    EXPECT_EQ(errorOf([&] { t.lineInput(); }), 62);
    return lines;
}

TEST(LineInput, LineEnds) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // A CR ends a line and takes a following LF with it, while an LF alone is ordinary text. In
    // "a\r\r\nb" the first CR ends "a" and the second, with its LF, ends an empty line. A line end
    // at the very end of the file adds no further line.
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR alone", "one\rtwo\r", {"one", "two"}},
        {"lone LF stays inside", "a\nb\r\nc", {"a\nb", "c"}},
        {"last line without an end", "one\r\nlast", {"one", "last"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        writeBytes(dir / "f.txt", c.content);
        EXPECT_EQ(allLines(dir / "f.txt"), c.lines);
    }
}

TEST(LineInput, EmptyFileIsAtEnd) {
    TempFolder dir;
    writeBytes(dir / "e.exp", "");
    TextFile t;
    t.open(dir / "e.exp", TextFile::Mode::Input);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(errorOf([&] { t.lineInput(); }), 62);
    EXPECT_EQ(errorOf([&] { t.inputField(); }), 62);
}

TEST(InputField, QuotedAndUnquotedCommas) {
    TempFolder dir;
    // The fields run on across line ends: a CR LF separates them just as a comma does. The last
    // quote is left open on purpose.
    writeBytes(dir / "p.cfg", "\"Smith, John\",  plain ,last\r\nnext line, \"q\"\r\n\"open");
    TextFile t;
    t.open(dir / "p.cfg", TextFile::Mode::Input);
    EXPECT_EQ(t.inputField(), "Smith, John");   // the comma inside quotes belongs to the field
    EXPECT_EQ(t.inputField(), "plain");          // blanks around an unquoted field go
    EXPECT_EQ(t.inputField(), "last");
    EXPECT_EQ(t.inputField(), "next line");      // an unquoted comma splits the value
    // The blank between the comma and the opening quote is skipped, so the field still counts as
    // quoted.
    EXPECT_EQ(t.inputField(), "q");
    EXPECT_EQ(t.inputField(), "open");           // a quote never closed runs to the end
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(errorOf([&] { t.inputField(); }), 62);
}

TEST(TextFile, OutputTruncatesAndWritesCrLf) {
    TempFolder dir;
    const std::string path = dir / "out.htm";
    writeBytes(path, "old content that is longer");
    {
        // The inner block closes the file through the destructor before the bytes are read back.
        TextFile t;
        t.open(path, TextFile::Mode::Output);
        t.print("a");
        t.print("b");
        // print adds no line end, so "a" and "b" share a line, and this empty printLine just
        // finishes it.
        t.printLine("");
        t.printLine("second");
    }
    EXPECT_EQ(readBytes(path), "ab\r\nsecond\r\n");
    {
        TextFile t;
        t.open(path, TextFile::Mode::Append);
        t.printLine("third");
    }
    EXPECT_EQ(readBytes(path), "ab\r\nsecond\r\nthird\r\n");
}

TEST(TextFile, OutputOntoAFileHeldOpenElsewhereIsRefused) {
    TempFolder dir;
    const std::string path = dir / "s.Key";
    writeBytes(path, "keep");
    ByteFile other;
    other.open(path);
    TextFile t;
    // The refusal has to come before the file is emptied, or "keep" would be lost. The handle
    // stays closed and can be used again below.
    EXPECT_EQ(errorOf([&] { t.open(path, TextFile::Mode::Output); }), 75);
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(readBytes(path), "keep");
    other.close();
    t.open(path, TextFile::Mode::Output);
    // The output handle holds the file shared, like any other open.
    ByteFile reader;
    EXPECT_NO_THROW(reader.open(path));
    EXPECT_EQ(errorOf([&] { kill(path); }), 75);
}

TEST(TextFile, ModesAndMissingFiles) {
    TempFolder dir;
    TextFile t;
    // A missing file gives 53 and a missing folder 76. Output creates a missing file but not its
    // folder, so it gets 76 as well.
    EXPECT_EQ(errorOf([&] { t.open(dir / "missing.idf", TextFile::Mode::Input); }), 53);
    EXPECT_EQ(errorOf([&] { t.open(dir / "no/such.idf", TextFile::Mode::Input); }), 76);
    EXPECT_EQ(errorOf([&] { t.open(dir / "no/such.idf", TextFile::Mode::Output); }), 76);
    // The three opens above failed, so the handle has no file and the read gives 52. On an open
    // file the wrong mode gives 54 instead.
    EXPECT_EQ(errorOf([&] { t.lineInput(); }), 52);
    t.open(dir / "w.txt", TextFile::Mode::Output);
    EXPECT_EQ(errorOf([&] { t.lineInput(); }), 54);
    t.close();
    t.open(dir / "w.txt", TextFile::Mode::Input);
    EXPECT_EQ(errorOf([&] { t.printLine("x"); }), 54);
}

TEST(TextFile, RewindStartsAnotherPass) {
    TempFolder dir;
    writeBytes(dir / "e.exp", "1\r\n2\r\n");
    TextFile t;
    t.open(dir / "e.exp", TextFile::Mode::Input);
    EXPECT_EQ(t.lineInput(), "1");
    EXPECT_EQ(t.lineInput(), "2");
    EXPECT_TRUE(t.eof());
    // Rewinding must also clear the end-of-file state, not just move the position, or the next
    // read would raise 62.
    t.rewind();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.lineInput(), "1");
}

}  // namespace
}  // namespace files
