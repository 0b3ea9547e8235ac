// Keyword files: written and read back, refused when damaged, left unchanged when a write fails
// or the user declines to replace them, and the 999-keyword limit of reading.
#include "tabulon/analysis/keyword_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "testing/temp_folder.h"

namespace {

using tabulon::KeywordFileContents;
using tabulon::KeywordFileWrite;
using Words = std::vector<std::string>;

// Binary mode keeps the CR LF pairs as they are on disk, so the comparisons cover the line ends
// too. A file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts exact bytes in place without the keyword writer, replacing what the file held, so that
// damaged and older files can be set up.
void spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each test gets a folder of its own, which lets the tests count every file in it to find
// leftovers.
struct KeywordFiles : ::testing::Test {
    survey_testing::TempFolder dir{"keyword_file"};
    forms::TestHost host;
    int fileErrorBoxes = 0;
    // Injected failures are not tied to the fixture object, so they are cleared even when a test
    // stops early; otherwise they could reach the next test.
    void TearDown() override { files::clearInjectedFailures(); }
    // The file-error dialog is answered Cancel.
    void giveUpAtFileErrors() {
        // Only the box titled "Error Message" is answered and counted here. An empty result passes
        // on other boxes, so the overwrite question still gets the answer its own expectation
        // gives.
        host.setMsgBoxScript([this](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (box.title != "Error Message") return std::nullopt;
            ++fileErrorBoxes;
            return forms::MsgResult::Cancel;
        });
    }
};

TEST_F(KeywordFiles, WrittenAndReadBackUnchanged) {
    // One keyword for each thing a reader or writer might alter: an inner comma, outer blanks, an
    // empty line, quotes and a byte above 127.
    const Words keywords{"price", "good, bad", "  padded  ", "", "say \"hi\"", "caf\xe9"};
    const std::string path = dir.file("Poll.Key");
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, keywords, nullptr), KeywordFileWrite::Written);
    // Keywords stand one to a line, unquoted and untrimmed, and the last line is ended as well.
    // The empty keyword is a bare CR LF and must come back as a keyword.
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nprice\r\ngood, bad\r\n  padded  \r\n\r\nsay \"hi\"\r\ncaf\xe9\r\n");
    const KeywordFileContents back = tabulon::readKeywordFile(host, path);
    EXPECT_EQ(back.status, KeywordFileContents::Status::Read);
    EXPECT_EQ(back.keywords, keywords);
    EXPECT_FALSE(back.truncated);
    EXPECT_EQ(files::listFiles(dir.path(), "*").size(), 1u) << "no temporary file is left behind";
}

// The first line has to match the header exactly: another case or one trailing blank is enough to
// refuse the file. The message shows the path, and no keyword is handed back.
TEST_F(KeywordFiles, DamagedFilesAreRefusedWithThePath) {
    struct Case { const char* what; std::string bytes; };
    const std::vector<Case> cases{
        {"empty file", ""},
        {"header in another case", "Orvaliscope keyword file\r\nprice\r\n"},
        {"another text file", "price\r\nvalue\r\n"},
        {"header with a trailing blank", "Orvaliscope Keyword File \r\nprice\r\n"},
    };
    for (const Case& k : cases) {
        const std::string path = dir.file("bad.Key");
        spit(path, k.bytes);
        host.expectMsgBox("Not a Orvaliscope keyword file!", path, forms::MsgResult::OK);
        const KeywordFileContents got = tabulon::readKeywordFile(host, path);
        EXPECT_EQ(got.status, KeywordFileContents::Status::NotKeywordFile) << k.what;
        EXPECT_TRUE(got.keywords.empty()) << k.what;
    }
}

TEST_F(KeywordFiles, HeaderOnlyGivesAnEmptyListAndLongFilesStopAt999) {
    const std::string empty = dir.file("empty.Key");
    spit(empty, "Orvaliscope Keyword File\r\n");
    KeywordFileContents got = tabulon::readKeywordFile(host, empty);
    // A header with nothing after it is a valid file with no keywords, unlike the file of zero
    // bytes, which is refused.
    EXPECT_EQ(got.status, KeywordFileContents::Status::Read);
    EXPECT_TRUE(got.keywords.empty());

    std::string bytes = "Orvaliscope Keyword File\r\n";
    for (int i = 1; i <= 1200; ++i) bytes += "k" + std::to_string(i) + "\r\n";
    const std::string longFile = dir.file("long.Key");
    spit(longFile, bytes);
    got = tabulon::readKeywordFile(host, longFile);
    // Reading keeps the first 999 of the 1200 and reports the cut through the flag; the status
    // alone would not tell the caller that keywords are absent.
    ASSERT_EQ(got.keywords.size(), 999u);
    EXPECT_EQ(got.keywords.back(), "k999");
    EXPECT_TRUE(got.truncated);
    // Exactly 999 is not cut.
    bytes = "Orvaliscope Keyword File\r\n";
    // The flag needs a keyword beyond the 999th, not just a full list. The lines are all alike,
    // which also shows that reading does not drop duplicates.
    for (int i = 1; i <= 999; ++i) bytes += "k\r\n";
    spit(longFile, bytes);
    got = tabulon::readKeywordFile(host, longFile);
    EXPECT_EQ(got.keywords.size(), 999u);
    EXPECT_FALSE(got.truncated);
}

TEST_F(KeywordFiles, OverwriteIsAskedAndNoKeepsTheOldFile) {
    const std::string path = dir.file("Poll.Key");
    spit(path, "old bytes");
    // The question shows the file name without its folder. The expectation has to be set before
    // the call, since the box comes up during the write.
    host.expectMsgBox("Create Keyword File Information", "File Already Exists : Poll.Key Overwrite it?",
                      forms::MsgResult::No);
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"new"}, nullptr), KeywordFileWrite::Declined);
    EXPECT_EQ(slurp(path), "old bytes");
    host.expectMsgBox("Create Keyword File Information", "File Already Exists : Poll.Key Overwrite it?",
                      forms::MsgResult::Yes);
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"new"}, nullptr), KeywordFileWrite::Written);
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nnew\r\n");
}

// The name the user typed is the file written: neighbours whose names differ only in case are
// neither asked about nor replaced, and a name of the longest length a folder takes is written.
TEST_F(KeywordFiles, TheTypedNameIsWrittenAsSpeltAtAnyLength) {
    // The three spellings must be three files, so this test needs a file system that tells upper
    // and lower case apart.
    spit(dir.file("Poll.KEY"), "own Poll.KEY");
    spit(dir.file("POLL.key"), "own POLL.key");
    const std::string path = dir.file("poll.key");
    // No question is expected here although two neighbours differ only in case. The second write
    // below is asked about, because by then the file of exactly this name exists.
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"new"}, nullptr), KeywordFileWrite::Written);
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nnew\r\n");
    host.expectMsgBox("Create Keyword File Information", "File Already Exists : poll.key Overwrite it?",
                      forms::MsgResult::Yes);
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"newer"}, nullptr), KeywordFileWrite::Written);
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nnewer\r\n");
    EXPECT_EQ(slurp(dir.file("Poll.KEY")), "own Poll.KEY");
    EXPECT_EQ(slurp(dir.file("POLL.key")), "own POLL.key");

    // 251 letters and the four characters of ".Key" make 255, the longest file name common file
    // systems take. A temporary name made by lengthening this one would not fit.
    const std::string longest = dir.file(std::string(251, 'k') + ".Key");
    EXPECT_EQ(tabulon::writeKeywordFile(host, longest, {"long"}, nullptr), KeywordFileWrite::Written);
    EXPECT_EQ(slurp(longest), "Orvaliscope Keyword File\r\nlong\r\n");
    EXPECT_EQ(files::listFiles(dir.path(), "*").size(), 4u) << "no temporary file is left behind";
}

TEST_F(KeywordFiles, FailedWriteLeavesTheOldFileAndNoLeftovers) {
    const std::string path = dir.file("Poll.Key");
    spit(path, "Orvaliscope Keyword File\r\nold\r\n");
    host.expectMsgBox("Create Keyword File Information", "File Already Exists : Poll.Key Overwrite it?",
                      forms::MsgResult::Yes);
    // Every write fails (a full disk): after 50 failures in a row the file-error dialog; Cancel.
    giveUpAtFileErrors();
    // 1000 failures outlast the 50 tries, so the retries cannot get past them and the dialog must
    // come up.
    files::injectFailure(2, 61, 1000);
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"new", "words"}, nullptr), KeywordFileWrite::GaveUp);
    // Cleared before going on, as failures still pending would otherwise mix with the three
    // injected further down.
    files::clearInjectedFailures();
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nold\r\n");
    EXPECT_EQ(fileErrorBoxes, 1);
    // Comparing the names, not just their number, shows that the old file is the one that remains.
    EXPECT_EQ(files::listFiles(dir.path(), "*"), (std::vector<std::string>{"Poll.Key"}));
    // A failure that passes is retried silently and the file is written.
    host.expectMsgBox("Create Keyword File Information", "File Already Exists : Poll.Key Overwrite it?",
                      forms::MsgResult::Yes);
    // Three failures stay below the 50 in a row that bring up the dialog. Were it shown, the
    // script would still answer Cancel and the result would be GaveUp instead of Written.
    files::injectFailure(2, 70, 3);
    EXPECT_EQ(tabulon::writeKeywordFile(host, path, {"new"}, nullptr), KeywordFileWrite::Written);
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nnew\r\n");
}

TEST_F(KeywordFiles, MissingFileGoesToTheFileErrorDialog) {
    giveUpAtFileErrors();
    const KeywordFileContents got = tabulon::readKeywordFile(host, dir.file("none.Key"));
    // A file that cannot be opened is told apart from one with a wrong header: the status is
    // GaveUp, and the error dialog appears once.
    EXPECT_EQ(got.status, KeywordFileContents::Status::GaveUp);
    EXPECT_EQ(fileErrorBoxes, 1);
}

}  // namespace
