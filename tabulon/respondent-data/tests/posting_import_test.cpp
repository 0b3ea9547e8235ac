// The web posting import: reading posting files into lines, URL decoding, sender addresses, the
// keys of every question type, the repeated-sender table and the whole import into the survey.
#include "tabulon/respondent-data/posting_import.h"

#include <gtest/gtest.h>

#include "core/file_error.h"
#include "tabulon/respondent-data/duplicate_postings.h"
#include "tabulon/respondent-data/posting_file.h"
#include "respondent_data_test_support.h"

namespace {

using rdata_testing::OpenSurvey;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;
using survey_testing::readFileBytes;
using survey_testing::readSurvey;
using survey_testing::writeFileBytes;

TEST(PostingFile, UrlDecode) {
    struct Case {
        // urlDecode takes its text by reference and changes it as well as returning the result.
        // The caller's string comes back trimmed and with plus signs turned into blanks, but with
        // its % codes still in place, so both strings are checked.
        std::string in, out, callerAfter;
    };
    // Plus signs are replaced before the % codes are decoded, which is why %2B survives as a real
    // plus. A code takes up to two characters after the percent sign: in x%4Gy the G is used up
    // with the code although it is no hex digit.
    const std::vector<Case> cases = {
        {" %41bc ", "Abc", "%41bc"},
        {"a+b%2Bc", "a b+c", "a b%2Bc"},
        {"100%25", "100%", "100%25"},
        {"x%4Gy", "xy", "x%4Gy"},          // code 4 is a control byte: removed
        {"end%", "end", "end%"},           // code 0: removed
        {"a%00b", "ab", "a%00b"},
        {"a%FFb", "a b", "a%FFb"},         // the stored texts' separator never gets in
        {"l1%0D%0Al2%09t", "l1\r\nl2\tt", "l1%0D%0Al2%09t"},
        {"%e9t%E9", "\xe9t\xe9", "%e9t%E9"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // A copy is needed because the call changes its argument and the cases are const.
        std::string text = c.in;
        EXPECT_EQ(tabulon::urlDecode(text), c.out) << c.in;
        EXPECT_EQ(text, c.callerAfter) << c.in;
    }
}

TEST(PostingFile, ReadingIntoLines) {
    rdata_testing::TempDir dir;
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The expected lines fix the edge rules: a line end at the end of the file adds no empty line,
    // an empty file has no lines at all, and three LFs in a row give one empty line, not two.
    const std::vector<Case> cases = {
        {"A\n\n\nB", {"A", "", "B"}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"one\n", {"one"}},
        {"one", {"one"}},
        {"A\rB\rC", {"A", "B", "C"}},
        {"A\r\nB\nC", {"A", "B\nC"}},        // text mode: a lone LF belongs to the line
        {"", {}},
    };
    // Read in blocks of any size, also where the first line end, a CR LF pair or a run of line ends
    // meets a block boundary, the lines are those of the whole file.
    for (const auto& c : cases) {
        const std::string path = dir.path() + "/p.pos";
        writeFileBytes(path, c.bytes);
        // A block of one byte puts a boundary at every possible place, between CR and LF too,
        // while the largest block takes in each of these files at once.
        for (const std::size_t block : {1, 2, 3, 5, 1 << 20})
            EXPECT_EQ(tabulon::readPostingLines(path, block), c.lines) << c.bytes << " in blocks of " << block;
    }
    // A missing file throws instead of giving an empty list, since an empty list is already the
    // answer for an empty file.
    EXPECT_THROW(tabulon::readPostingLines(dir.path() + "/missing.pos"), basic::BasicError);
}

// A read failure part way through ends the lines and is kept, so that the import can say so.
TEST(PostingFile, AReadFailureEndsTheLines) {
    rdata_testing::TempDir dir;
    writeFileBytes(dir.path() + "/p.pos", "first\r\nsecond\r\nthird\r\n");
    // Eight bytes hold "first", its CR LF and the "s" of the second line. The first line is
    // therefore complete after one read, and the second can't be finished without another.
    tabulon::PostingFile posting(dir.path() + "/p.pos", 8);
    std::string line;
    ASSERT_TRUE(posting.next(line));
    EXPECT_EQ(line, "first");
    files::injectFailure(1, 57);   // the next block's read
    // The "s" already read is not handed out as a line, so a caller never takes a fragment for a
    // whole posting. Since next returns false at a normal end too, failed() is what tells the two
    // apart.
    EXPECT_FALSE(posting.next(line));
    EXPECT_TRUE(posting.failed());
    EXPECT_FALSE(posting.next(line)) << "no line after the failure";
    // The failure is set through a free function and not on the posting object, so it is cleared
    // here to leave nothing behind for the tests that follow.
    files::clearInjectedFailures();
}

// A pair keeps at most PostingPairLimit bytes, whatever the length of the line; a reader given
// keys keeps only their pairs (the first ones of a name, the numbered ones a search in turn finds,
// the last sender pair at the end), each value after at most two of its leading blanks and to
// PostingValueLimit bytes, and every other line stays as it was.
TEST(PostingFile, LongPairsAreCutAndOnlyTheKeysReadAreKept) {
    const std::size_t limit = tabulon::PostingPairLimit, valueLimit = tabulon::PostingValueLimit;
    // One stored byte can arrive as three characters, such as %41, so a cut at less than three
    // times the field limit could lose text that would have been stored.
    ASSERT_GT(limit, 3 * tabulon::ImportFieldLimit) << "room for any stored text written in % codes";
    ASSERT_GT(valueLimit, 3 * tabulon::ImportFieldLimit) << "room for any stored text written in % codes";
    tabulon::PostingKeys keys;
    // The number says how many pairs of that name are kept, counted from the start of the line: of
    // QM2=1&QM2=2&QM2=3 the third is dropped, and of two QS1= pairs only the first stays.
    keys.first = {{"QS1=", 1}, {"QM2=", 2}, {"QT3=", 1}};
    keys.last = {"IPA=", "IPS="};
    // Each name is looked for after the pair found for the one before, and a name not found there
    // is passed over. In QM2_2=1&QM2_1=2&QM2_2=3&QM2_0=4&QM2_2=5 the search starts at QM2_0=4,
    // finds no QM2_1= after it and then takes QM2_2=5.
    keys.ascending = {{"QM2_0=", "QM2_1=", "QM2_2="}};
    struct Case {
        const char* name;
        std::string line;
        std::string kept;          // by the reader given the keys
        std::string unfiltered;    // by the reader without
    };
    const std::string longText(limit + 1000, 'x');
    // The two limits count differently. Without keys the whole pair is limited, so after the four
    // characters of QT3= the value keeps limit - 4 bytes; with keys the value alone is limited, to
    // valueLimit. A plus sign does not count as a leading blank, so "  +x" stays whole. A name
    // that is too long is not matched by its ending, even when that ending is QS1=.
    const std::vector<Case> cases = {
        {"names kept as often as they are read",
         "QS1=1&X=9&QS1=2&IPA=1.1.1.1&QM2=1&QM2=2&QM2=3&IPA=2.2.2.2&&",
         "QS1=1&QM2=1&QM2=2&IPA=2.2.2.2",
         "QS1=1&X=9&QS1=2&IPA=1.1.1.1&QM2=1&QM2=2&QM2=3&IPA=2.2.2.2&&"},
        {"a long value", "QT3=" + longText + "&QS1=4", "QT3=" + longText.substr(0, valueLimit) + "&QS1=4",
         "QT3=" + longText.substr(0, limit - 4) + "&QS1=4"},
        {"a value after more blanks than a pair holds", "QS1=" + std::string(limit + 1000, ' ') + "5 &QT3=  +x",
         "QS1=  5 &QT3=  +x", ""},
        {"a long name", std::string(tabulon::PostingNameLimit, 'Q') + "QS1=8&QS1=5", "QS1=5", ""},
        {"numbered names repeated before an earlier one",
         "QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_0=1&QM2_1=2&QM2_2=3&QM2_0=4", "QM2_0=1&QM2_1=2&QM2_2=3", ""},
        {"numbered names found again from an earlier one", "QM2_2=1&QM2_1=2&QM2_2=3&QM2_0=4&QM2_2=5", "QM2_0=4&QM2_2=5", ""},
        {"a long pair of another name", "X" + longText + "&QS1=5&" + longText, "QS1=5",
         "X" + longText.substr(0, limit - 1) + "&QS1=5&" + longText.substr(0, limit)},
        {"the sender pairs last", "IPS=&QS1=6&IPA=" + longText, "QS1=6&IPA=" + longText.substr(0, valueLimit) + "&IPS=",
         "IPS=&QS1=6&IPA=" + longText.substr(0, limit - 4)},
        {"many short pairs", [] { std::string l; for (int i = 0; i < 5000; ++i) l += "QM2=" + std::to_string(i) + "&"; return l; }(),
         "QM2=0&QM2=1", ""},
    };
    rdata_testing::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.path() + "/p.pos";
        for (const std::string end : {"\r\n", "\n"}) {
            // The line under test stands between two short ones. The last line shows that reading
            // resumes at the right place after a cut, and that the number of pairs kept per name
            // starts afresh on each line: QM2=4 and QS1=8 stay although the line before may have
            // used up both names.
            writeFileBytes(path, "QS1=7" + end + c.line + end + "QM2=4&QS1=8" + end);
            // Blocks of three bytes split names and values between reads, so matching a key and
            // cutting a value must carry on from one block to the next.
            for (const std::size_t block : {std::size_t{3}, std::size_t{4096}, tabulon::ImportBlockSize}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", blocks of " << block << (end == "\n" ? ", LF" : ", CR LF"));
                EXPECT_EQ(tabulon::readPostingLines(path, block, &keys),
                          (std::vector<std::string>{"QS1=7", c.kept, "QM2=4&QS1=8"}));
                const auto unfiltered = tabulon::readPostingLines(path, block);
                ASSERT_EQ(unfiltered.size(), 3u);
                // An empty expectation means that the case makes no statement about reading
                // without keys, not that the line should come out empty.
                if (!c.unfiltered.empty()) {
                    EXPECT_EQ(unfiltered[1], c.unfiltered);
                }
                EXPECT_EQ(unfiltered[2], "QM2=4&QS1=8");
            }
        }
    }
}

TEST(PostingFile, SenderAddress) {
    struct Case {
        std::string line;
        std::optional<std::string> address;
    };
    // The loopback address and the bare "1" count as no address, and IPS= then supplies one if it
    // can. Of several IPA= pairs the last one decides, so an address typed into the form ahead of
    // it has no effect.
    const std::vector<Case> cases = {
        {"QS1=2&IPA=10.0.0.7", "10.0.0.7"},
        {"IPA=127.0.0.1&IPS=10.0.0.9", "10.0.0.9"},
        {"QS1=2&IPA=127.0.0.1", std::nullopt},
        {"IPA=1&IPS=10.0.0.3", "10.0.0.3"},
        {"QS1=2&IPS=", std::nullopt},                              // an empty address is none
        {"IPA=6.6.6.6&QS1=2&IPA=10.0.0.1", "10.0.0.1"},            // the script's own, appended last
        {"XIPA=6.6.6.6&IPS=10.0.0.2", "10.0.0.2"},                 // another key's name
        {"IPA=2001:db8::1:2:3:4:5", "2001:db8::1:2:3:4:5"},        // long addresses stay whole
    };
    for (const auto& c : cases) EXPECT_EQ(tabulon::senderAddress(c.line), c.address) << c.line;
}

// 1 info, 2 check-all (4, Other 10), 3 rating (5), 4 ranking (3), 5 single (4, Other 20),
// 6 dual scale (2 + 2, Other 8), 7 open-ended, 8 multi-field (2 of 5); comments on.
SurveyBuilder postingSurvey() {
    // Questions are numbered from 1 in the order they are added, and the digits in a posting key
    // are that number: QS3= is the rating, QM2= the check-all. A question inserted in the middle
    // would shift the keys and indexes used by the tests below.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("Intro", "Hello"));
    b.addQuestion(FixtureQuestion::multipleChoice("Many", "Many", {{"a"}, {"b"}, {"c"}, {"Other"}}, 10));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}, "L", "R", "C"));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank", {"x", "y", "z"}));
    b.addQuestion(FixtureQuestion::singleChoice("One", "One", {{"a"}, {"b"}, {"c"}, {"Other"}}, 20));
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Dual", {"l1", "l2"}, {"r1", "r2"}, "L", "R", 8));
    b.addQuestion(FixtureQuestion::openEnded("Open", "Open", 100));
    b.addQuestion(FixtureQuestion::multiField("Num", "Num", {"f1", "f2"}, 5));
    return b;
}

TEST(PostingAnswers, KeysOfEveryType) {
    OpenSurvey o(postingSurvey());
    // A reference to the survey's working answers, which postingAnswers fills. The lists are
    // indexed by question number.
    auto& w = o.survey.answers;
    const std::string ff(1, static_cast<char>(255));
    struct Case {
        std::string line;
        // What counts differs by type: QM2=1&QM2=3 counts two, while the ranks in QR4-1=2&QR4-3=1
        // count one together. QM2=9 still counts one although no such choice exists and nothing is
        // listed, and an empty QS3= counts as well.
        int count;
        std::function<void()> check;
    };
    // Choice lists use three characters a number and begin with how many follow: "2  1  3  " is
    // two choices, 1 and 3. Rankings use two characters an item, so "2   1 " is rank 2, none, rank
    // 1. Multi-field values take the question's five characters each, which cuts 123456 to 12345.
    // A dual scale keeps the left answer times 65536 plus the right one, and its two Other texts
    // each end in byte 255. Text for Other also selects that answer, number 4 in questions 2 and
    // 5.
    const std::vector<Case> cases = {
        {"QSO5=Blue+sky", 1, [&] { EXPECT_EQ(w.chosenAnswers[5], 4); EXPECT_EQ(w.verbatimTexts[5], "Blue sky"); }},
        {"QSP5=2", 1, [&] { EXPECT_EQ(w.chosenAnswers[5], 2); }},
        {"QM2=1&QM2=3", 2, [&] { EXPECT_EQ(w.choiceLists[2], "2  1  3  "); }},
        {"QM2_0=1&QM2_1=3", 2, [&] { EXPECT_EQ(w.choiceLists[2], "2  1  3  "); }},
        {"QM2_1=3&QM2_0=1", 1, [&] { EXPECT_EQ(w.choiceLists[2], "1  1  "); }},
        {"QM2=9", 1, [&] { EXPECT_EQ(w.choiceLists[2], ""); }},
        {"QMP2=2&QMO2=fig", 2, [&] { EXPECT_EQ(w.choiceLists[2], "2  2  4  "); EXPECT_EQ(w.verbatimTexts[2], "fig"); }},
        {"QR4-1=2&QR4-3=1", 1, [&] { EXPECT_EQ(w.verbatimTexts[4], "2   1 "); }},
        {"QR4-1=", 0, [&] { EXPECT_EQ(w.verbatimTexts[4], "      "); }},
        {"QD6-1=2&QD6-2=1", 2, [&] { EXPECT_EQ(w.chosenAnswers[6], 2 * 65536 + 1); EXPECT_EQ(w.verbatimTexts[6], ff + ff); }},
        {"QDP6-1=2&QDP6-2=1", 2, [&] { EXPECT_EQ(w.chosenAnswers[6], 2 * 65536 + 1); }},
        {"QDO6-1=was&QDO6-2=is%FFnow", 2, [&] { EXPECT_EQ(w.verbatimTexts[6], "was" + ff + "is now" + ff); }},
        {"QS3=", 1, [&] { EXPECT_EQ(w.chosenAnswers[3], 0); }},
        // Values beyond 32 bits stand as the largest number, which the import's check reports.
        {"QS3=99999999999999", 1, [&] { EXPECT_EQ(w.chosenAnswers[3], 2147483647); }},
        {"QS3=-99999999999999", 1, [&] { EXPECT_EQ(w.chosenAnswers[3], -2147483647 - 1); }},
        {"QD6-1=99999999999", 1, [&] { EXPECT_EQ(w.chosenAnswers[6], 2147483647); }},
        {"QS5=99999999999&QSP5=2", 2, [&] { EXPECT_EQ(w.chosenAnswers[5], 2); }},
        {"QT7=Hi%00%01there&QQ8-1=12&QQ8-2=123456", 2,
         [&] { EXPECT_EQ(w.verbatimTexts[7], "Hithere"); EXPECT_EQ(w.verbatimTexts[8], "12   12345"); }},
        {"Comments=Nice+one", 1, [&] { EXPECT_EQ(w.respondentComment, "Nice one"); }},
        {"SAC=Key&IPA=10.0.0.1&XQS3=2", 0, [] {}},
    };
    for (const auto& c : cases) {
        // All cases work on the same survey state, so each check has to run straight after its own
        // line, before the next call writes new answers.
        EXPECT_EQ(tabulon::postingAnswers(o.state, c.line), c.count) << c.line;
        c.check();
    }
}

// The reader keeps every pair the import reads: the answers of a line read with the survey's
// keys are those of the whole line.
TEST(PostingAnswers, TheKeysOfTheSurveyKeepEveryAnswer) {
    OpenSurvey o(postingSurvey());
    // The keys come from the survey itself, so a key that the import reads but this list lacks
    // would show up below as a lost answer.
    const tabulon::PostingKeys keys = tabulon::postingKeys(o.state);
    const auto& w = o.survey.answers;
    const std::string manyBlanks(tabulon::PostingPairLimit + 1000, ' ');
    // Each line mixes pairs that are read with some that are not, such as X=1, a further QM2= or a
    // rank for a fourth item, so that the reader has something to drop from every one of them.
    const std::vector<std::string> lines = {
        "QSO5=Blue+sky&QSP5=2&QS5=1&X=1&QS3=4&Comments=Nice+one&SAC=Key",
        "QM2=1&Q=1&QM2=3&QM2=2&QM2=4&QM2=1&QMP2=2&QMO2=fig&IPA=1.2.3.4&IPS=5.6.7.8&IPA=9.9.9.9",
        "QM2_1=3&QM2_0=1&QM2_1=2&QM2_3=4&QM2_2=3&QM2_4=1",
        "QR4-1=2&QR4-3=1&QR4-2=3&QR4-4=1&QQ8-1=12&QQ8-2=123456&QT7=Hi%00%01there",
        "QDP6-1=2&QD6-2=1&QDO6-1=was&QDO6-2=is%FFnow&QDP6-2=2&QD6-1=0&QD6-3=1",
        "XQS3=2&QS3=&QS3=5&QS1=3&QT5=no&IPA=&IPS=",
        // A numbered choice repeated more often than the question has answers before an earlier
        // one: the search for the next number starts past the earlier one.
        "QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_0=1&QM2_1=2",
        // Values after more blanks than a pair holds.
        "QS3=" + manyBlanks + "4&QT7=" + manyBlanks + "Hi&IPA=" + manyBlanks + "1.2.3.4&SAC=" + manyBlanks + "Key",
    };
    // Everything the import takes from a line: the answers, and also the sender and the access
    // code, which postingAnswers does not count. The defaulted comparison covers each member, so a
    // field added here is compared without further change.
    struct Answers {
        int count;
        std::vector<int32_t> chosen;
        std::vector<std::string> texts, choices;
        std::string comment;
        std::optional<std::string> sender, code;
        bool operator==(const Answers&) const = default;
    };
    // The results are copied out of the survey's working answers because the next call overwrites
    // them. postingAnswers must run before the copies are made.
    const auto answersOf = [&](const std::string& line) {
        const int count = tabulon::postingAnswers(o.state, line);
        const auto code = tabulon::findPostingKey(line, "SAC=");
        return Answers{count, w.chosenAnswers, w.verbatimTexts, w.choiceLists, w.respondentComment,
                       tabulon::senderAddress(line), code ? std::optional(code->raw) : std::nullopt};
    };
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeFileBytes(o.file("p.pos"), bytes);
    const auto read = tabulon::readPostingLines(o.file("p.pos"), 5, &keys);
    ASSERT_EQ(read.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Without this check the comparison below would also pass if the reader dropped nothing.
        EXPECT_LT(read[i].size(), lines[i].size()) << lines[i] << ": the pairs not read are left out";
        EXPECT_TRUE(answersOf(read[i]) == answersOf(lines[i])) << lines[i].substr(0, 100) << " read as " << read[i];
    }
    // The loop only shows that both readings agree; this pins the result itself. QM2_0=1 comes
    // sixth, and the search then finds QM2_1=2 behind it, so the five earlier QM2_1=1 pairs play
    // no part.
    answersOf(read[6]);
    EXPECT_EQ(w.choiceLists[2], "2  1  2  ");
    Answers afterBlanks = answersOf(read[7]);
    // Only QS3 and QT7 are answers; the sender and the access code add nothing to the count.
    EXPECT_EQ(afterBlanks.count, 2);
    EXPECT_EQ(afterBlanks.chosen[3], 4);
    EXPECT_EQ(afterBlanks.texts[7], "Hi");
    EXPECT_EQ(afterBlanks.sender, "1.2.3.4");
    ASSERT_TRUE(afterBlanks.code);
    // The code is kept raw, still with blanks in front of it. Decoding trims them, so a comparison
    // with the survey's code has to use the decoded text.
    EXPECT_EQ(tabulon::urlDecode(*afterBlanks.code), "Key");
}

// Runs one whole import against a survey on disk, with the options window replaced by a function
// that records each request and answers with chosenAction and confirm. That function holds a
// pointer to this object, so a copied or moved PostingRun would still write to the first one.
struct PostingRun {
    explicit PostingRun(SurveyBuilder b) : o(std::move(b)) {
        o.state.windows.showPostOptions = [this](const tabulon::PostOptionsRequest& r, int16_t& action) {
            requests.push_back(r);
            action = chosenAction;
            return confirm;
        };
    }
    // Writes the posting file, points the import at it and queues the answer to the duplicates
    // question. Boxes that belong to a single test, such as the verification result, must be
    // queued by that test before it calls run.
    void run(const std::string& posting, bool checkDuplicates, const std::string& name = "web.pos") {
        writeFileBytes(o.file(name), posting);
        o.state.sourcePath = o.file(name);
        o.state.fileChosen = -1;
        o.host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?",
                            checkDuplicates ? forms::MsgResult::Yes : forms::MsgResult::No);
        tabulon::parsePostingFile(o.state);
    }
    // Reads the ratings back from the survey file, not from memory, in order of respondent. The
    // tests give their lines different ratings, so the list shows which lines were stored and in
    // what order.
    std::vector<int32_t> storedRating() {
        const auto stored = readSurvey(o.path);
        std::vector<int32_t> values;
        for (int r = 1; r <= stored.header.respondentCount; ++r) values.push_back(stored.response(r).values[3]);
        return values;
    }
    OpenSurvey o;
    std::vector<tabulon::PostOptionsRequest> requests;
    // By default the window is confirmed with action 1, which keeps only the last line of a
    // repeated sender.
    int16_t chosenAction = 1;
    bool confirm = true;
};

const std::string Passed = "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort";

// The TAB-delimited import's check finds one bad record: the user reviews it and imports anyway.
void expectOneBadRecordImportedAnyway(forms::TestHost& host) {
    host.expectMsgBox("ASCII Import Warning",
                      "There were 1 invalid answer records found.\r\nResponse Values outside rating intervals.\r\n"
                      "Would you like to review the bad Records?",
                      forms::MsgResult::Yes);
    // Yes keeps the record and stores what is usable of it, so tests that call this still expect a
    // respondent for the bad line.
    host.expectMsgBox("Import Anyway!", "Shall I try to import any\r\nof the data that is valid?\r\n", forms::MsgResult::Yes);
}
const std::string PassedTitle = "Import Survey Data - Status Message";

TEST(PostingImport, StoresEveryAnsweredLineWithTheAccessCode) {
    SurveyBuilder b = postingSurvey();
    // With a code set, a line is stored only if its SAC= value matches without regard to case and
    // it holds an answer. Of the six lines below the first and the last qualify; the others have a
    // wrong code, no code, no answers or nothing at all.
    b.header().accessCode = "Key";
    PostingRun p(b);
    p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    p.run("SAC=kEy&QS3=4&QD6-1=2&QD6-2=1&QDO6-1=a%FFb&QT7=x%00y&Comments=Hi\r\n"
          "SAC=other&QS3=1\r\n"
          "QS3=2\r\n"
          "SAC=KEY&IPA=10.0.0.1\r\n"
          "\r\n"
          "SAC=Key&QS3=5&QM2=2\r\n",
          false);
    EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{4, 5}));
    const auto r1 = readSurvey(p.o.path).respondent(1);
    EXPECT_EQ(r1.answers.at(6).column1, 2);
    // The posting says 1 for the right column. With two answers on the left, that is stored as 2 +
    // 1 = 3.
    EXPECT_EQ(r1.answers.at(6).column2, 3) << "the right column is stored as its own answer number";
    EXPECT_EQ(r1.answers.at(6).other1, "a b");
    EXPECT_EQ(r1.answers.at(7).text, "xy");
    EXPECT_EQ(r1.comment, "Hi");
    EXPECT_FALSE(std::filesystem::exists(p.o.file("Poll.TMP"))) << "the work file is deleted";
    EXPECT_FALSE(p.o.Status.isLoaded());
    EXPECT_EQ(p.o.state.sourceOpen, 0);
}

// A posting file named with "*" or "?" is read as it stands, and a file the pattern would match
// is not.
TEST(PostingImport, PostingFileNamesWithWildcardCharactersAreTakenAsTheyStand) {
    for (const std::string name : {"q?m.pos", "*.pos"}) {
        SCOPED_TRACE(name);
        PostingRun p(postingSurvey());
        // Both names, taken as patterns, would match this file. Its rating of 1 would then appear
        // among the stored values.
        writeFileBytes(p.o.file("qam.pos"), "QS3=1\r\n");
        p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
        p.run("QS3=4\r\nQS3=2\r\n", false, name);
        EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{4, 2}));
    }
}

TEST(PostingImport, RepeatedSendersByDuplicateAction) {
    // One sender on lines 2, 5 and 9; others once each.
    const std::string posting =
        "QS3=1&IPA=10.0.0.1\r\nQS3=2&IPA=10.0.0.7\r\nQS3=3&IPA=10.0.0.2\r\nQS3=4&IPS=10.0.0.3\r\n"
        "QS3=5&IPA=10.0.0.7\r\nQS3=1&IPA=127.0.0.1\r\nQS3=2&IPA=10.0.0.4\r\nQS3=3\r\nQS3=4&IPA=10.0.0.7\r\n";
    struct Case {
        int16_t action;
        std::vector<int32_t> stored;
    };
    const std::vector<Case> cases = {
        {0, {1, 3, 4, 1, 2, 3}},
        {1, {1, 3, 4, 1, 2, 3, 4}},
        {2, {1, 2, 3, 4, 5, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        PostingRun p(postingSurvey());
        p.chosenAction = c.action;
        p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
        p.run(posting, true);
        EXPECT_EQ(p.storedRating(), c.stored) << "action " << c.action;
        ASSERT_EQ(p.requests.size(), 1u);
        EXPECT_EQ(p.requests[0].duplicateCount, 1);
        // One entry per repeated sender: the address, a tab and the number of its lines.
        EXPECT_EQ(p.requests[0].duplicates, (std::vector<std::string>{"10.0.0.7\t 3"}));
        EXPECT_EQ(p.o.state.duplicateAction, c.action) << "the choice is kept for the next import";
        const std::string table = readFileBytes(p.o.file("Poll.TPP"));
        ASSERT_EQ(table.size(), 2u * tabulon::DuplicateRecordLength);
        // The first record is the header and the second the only entry, which starts at byte 23
        // and holds the address, its 3 lines and 9, the number of the last one.
        EXPECT_EQ(table.substr(23), tabulon::duplicateRecord("10.0.0.7", 3, 9));
        EXPECT_EQ(survey_testing::int32At(table, 15), 1) << "the header holds the number of entries";
    }
}

TEST(PostingImport, LastLineOfARepeatedSenderWithoutAnswersDropsThemAll) {
    PostingRun p(postingSurvey());
    p.chosenAction = 1;
    p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    p.run("QS3=1&IPA=10.0.0.7\nQS3=2\nIPA=10.0.0.7\n", true);
    EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{2}));
}

TEST(PostingImport, CancelledOptionsImportNothing) {
    PostingRun p(postingSurvey());
    // No verification box is queued, because cancelling ends the import before the records are
    // checked.
    p.confirm = false;
    p.run("QS3=1&IPA=10.0.0.7\nQS3=2&IPA=10.0.0.7\n", true);
    EXPECT_EQ(p.storedRating(), std::vector<int32_t>{});
    EXPECT_FALSE(std::filesystem::exists(p.o.file("Poll.TMP")));
}

TEST(PostingImport, ExistingWorkFileAndTheAnswerNo) {
    PostingRun p(postingSurvey());
    writeFileBytes(p.o.file("Poll.TMP"), "old");
    p.o.host.expectMsgBox("Create Export File Information", "File Already Exists : Poll.TMP Overwrite it?",
                          forms::MsgResult::No);
    p.run("QS3=1\n", false);
    EXPECT_EQ(p.storedRating(), std::vector<int32_t>{});
    // Answering No must leave the file that was there untouched, not emptied or deleted.
    EXPECT_EQ(readFileBytes(p.o.file("Poll.TMP")), "old");
    EXPECT_EQ(p.o.menuCalls.back(), -1) << "the menus come back";
}

TEST(PostingImport, TableHeldByAnotherImportFollowsTheRetryContract) {
    PostingRun p(postingSurvey());
    files::RecordFile other;
    // Exclusive sharing keeps the import from opening its own table of repeated senders for as
    // long as this handle is open.
    other.open(p.o.file("Poll.TPP"), tabulon::DuplicateRecordLength, files::Share::Exclusive);
    // Cancel ends the retries; answering with a retry while the table is still held would not get
    // any further. Other boxes get no answer from here and are left to the one queued by run.
    p.o.host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Error Message") return forms::MsgResult::Cancel;
        return std::nullopt;
    });
    p.run("QS3=1&IPA=10.0.0.7\nQS3=2&IPA=10.0.0.7\n", true);
    other.close();
    EXPECT_EQ(p.storedRating(), std::vector<int32_t>{});
    // The options window is filled from the table, so it must not appear when the table can't be
    // opened.
    EXPECT_TRUE(p.requests.empty());
    EXPECT_FALSE(p.o.Status.isLoaded());
    bool errorShown = false;
    for (const auto& box : p.o.host.msgBoxes()) errorShown = errorShown || box.title == "Error Message";
    EXPECT_TRUE(errorShown);
}

TEST(PostingImport, UnreadablePostingFile) {
    PostingRun p(postingSurvey());
    p.o.host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", forms::MsgResult::No);
    p.o.host.expectMsgBox("File Open Error",
                          "Error Opening the Internet Posting File\r\nPossibly in use or Access Restriction!",
                          forms::MsgResult::OK);
    // The steps of run are written out here because run would create the file. The duplicates
    // question is still expected, since it comes before the file is opened.
    p.o.state.sourcePath = p.o.file("missing.pos");
    p.o.state.fileChosen = -1;
    tabulon::parsePostingFile(p.o.state);
    EXPECT_EQ(p.o.state.sourceOpen, 0);
    EXPECT_FALSE(p.o.Status.isLoaded());
}


// A large posting file is read in blocks, never whole: the import runs in a process that may grow
// by half the file's size, and stores every posting.
TEST(PostingImport, MemoryDoesNotGrowWithTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves address space of its own";
#endif
    PostingRun p(postingSurvey());
    constexpr int Postings = 3200;
    const std::string comment(30000, 'c');
    {
        std::string bytes;
        bytes.reserve(Postings * (comment.size() + 40));
        for (int n = 0; n < Postings; ++n)
            bytes += "QS3=" + std::to_string(n % 5 + 1) + "&Comments=" + comment + "&IPA=10.0.0." + std::to_string(n % 250) + "\r\n";
        writeFileBytes(p.o.file("big.pos"), bytes);   // about 96 MB
    }
    // The limit of 48 MB is half the size of the file, so holding it whole would fail. What the
    // import leaves in memory is checked inside the function and returned as 0 or 1; the stored
    // survey is read from disk afterwards.
    const int outcome = rdata_testing::runWithMemoryHeadroom(std::size_t{48} << 20, [&] {
        p.o.host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", forms::MsgResult::No);
        p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
        p.o.state.sourcePath = p.o.file("big.pos");
        p.o.state.fileChosen = -1;
        tabulon::parsePostingFile(p.o.state);
        // Exactly two boxes means the question and the passed verification; an error box would
        // make it three.
        return p.o.host.msgBoxes().size() == 2 ? 0 : 1;
    });
    ASSERT_EQ(outcome, 0) << "99: the import ran out of memory";
    const auto stored = readSurvey(p.o.path);
    ASSERT_EQ(stored.header.respondentCount, Postings);
    EXPECT_EQ(stored.respondent(1).comment, comment);
    EXPECT_EQ(stored.response(Postings).values[3], (Postings - 1) % 5 + 1);
    EXPECT_FALSE(std::filesystem::exists(p.o.file("Poll.TMP"))) << "the work file is deleted";
}

// The answers of a line are those of the whole line, also where the reader keeps only part of it.
TEST(PostingImport, RepeatedNumberedChoicesAndValuesAfterLongBlanksAreStored) {
    PostingRun p(postingSurvey());
    p.o.host.expectMsgBox(PassedTitle, Passed, forms::MsgResult::Yes);
    // The blanks alone exceed what a pair may hold, yet the 4 behind them must be stored. In the
    // second line the choices come from QM2_0=1 and the QM2_1=2 after it, which gives 1 and 2.
    p.run("QS3=" + std::string(tabulon::PostingPairLimit + 1000, ' ') + "4\r\n"
          "QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_1=1&QM2_0=1&QM2_1=2&QS3=1\r\n",
          false);
    EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(readSurvey(p.o.path).respondent(2).answers.at(2).chosen, (std::vector<int>{1, 2}));
}

TEST(PostingImport, AValueBeyond32BitsIsReportedAndStoredAsNotAnswered) {
    PostingRun p(postingSurvey());
    expectOneBadRecordImportedAnyway(p.o.host);
    p.run("QS3=99999999999&QS5=2\r\n", false);
    ASSERT_EQ(p.o.reports.size(), 1u);
    EXPECT_NE(p.o.reports[0].text.find("<(Range 0 - 5)=2147483647>"), std::string::npos) << p.o.reports[0].text;
    // The number too large for 32 bits becomes 2147483647, fails the range 0 to 5 and is stored as
    // 0, while the valid QS5=2 of the same record is kept.
    EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{0}));
    EXPECT_EQ(readSurvey(p.o.path).respondent(1).answers.at(5).choice, 2);
}

}  // namespace

// A posting line of any length is read in blocks and never held whole: a value far longer than
// any stored text is cut, reported by the TAB-delimited import's check as a long field is, and
// stored cut; a line of millions of pairs keeps the ones read; the other lines lose nothing. The
// import runs in a process that may grow by much less than one such line.
TEST(PostingImport, ALineOfAnyLengthIsReadInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves address space of its own";
#endif
    constexpr std::size_t Huge = std::size_t{30} << 20;
    PostingRun p(postingSurvey());
    {
        std::string bytes = "QS3=1&QT7=first&IPA=10.0.0.1\r\n";
        // The comment after the 30 MB value shows that reading goes on within the same line after
        // a cut. The sender address, 7.5 MB of nines, has to be cut as well.
        bytes += "QS3=2&QT7=" + std::string(Huge, 'x') + "&Comments=after&IPA=" + std::string(Huge / 4, '9') + "\r\n";
        std::string pairs;
        // Each round adds 12 characters, so the line gets about 2.6 million rounds, or 5.2 million
        // pairs. Its sender comes after all of them and must still be found.
        for (int i = 0; pairs.size() < Huge; ++i) pairs += "QS3=4&QM2=" + std::to_string(i % 5) + "&";
        bytes += pairs + "IPA=10.0.0.3\r\n";
        bytes += "QS3=5&QT7=last&IPA=10.0.0.1\r\n";
        writeFileBytes(p.o.file("long.pos"), bytes);
    }
    p.chosenAction = 2;
    // The 16 MB allowed is about half of one long line, so even a single copy of such a line would
    // fail.
    const int outcome = rdata_testing::runWithMemoryHeadroom(std::size_t{16} << 20, [&] {
        p.o.host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", forms::MsgResult::Yes);
        expectOneBadRecordImportedAnyway(p.o.host);
        p.o.state.sourcePath = p.o.file("long.pos");
        p.o.state.fileChosen = -1;
        tabulon::parsePostingFile(p.o.state);
        // The question allows 100 characters, so the value is still too long after the cut and is
        // reported. The report shows the cut text, not the 30 MB that were posted.
        const bool reported = p.o.reports.size() == 1 &&
                              p.o.reports[0].text.find(",<(Length > 100)=" + std::string(tabulon::ImportFieldLimit, 'x') +
                                                       ">,") != std::string::npos;
        // No expectation left over means that each queued box was really shown. The number of
        // requests is tested before the first one is read, and the only repeated sender is the one
        // of the first and last lines.
        return reported && p.o.host.pendingMsgBoxExpectations() == 0 && p.requests.size() == 1 &&
                       p.requests[0].duplicates == std::vector<std::string>{"10.0.0.1\t 2"}
                   ? 0
                   : 1;
    });
    ASSERT_EQ(outcome, 0) << "99: the import ran out of memory";
    EXPECT_EQ(p.storedRating(), (std::vector<int32_t>{1, 2, 4, 5}));
    const auto stored = readSurvey(p.o.path);
    EXPECT_EQ(stored.respondent(1).answers.at(7).text, "first");
    EXPECT_EQ(stored.respondent(2).answers.at(7).text, std::string(tabulon::ImportFieldLimit, 'x'))
        << "cut as the TAB-delimited import cuts a long field";
    EXPECT_EQ(stored.respondent(2).comment, "after");
    EXPECT_EQ(stored.respondent(4).answers.at(7).text, "last");
    EXPECT_FALSE(std::filesystem::exists(p.o.file("Poll.TMP"))) << "the work file is deleted";
}
