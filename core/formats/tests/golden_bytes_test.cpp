// The stored layouts pinned down by small golden files: a header, a three-question response
// record and the text-store header text. Both the fixture builder and core's encoders must
// produce exactly these bytes. Set SURVEY_WRITE_GOLDEN=1 to write the files from the builder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "testing/survey_builder.h"

using namespace core;
using namespace survey_testing;

namespace {

// With the variable set, the file is rewritten before it is read back, so the builder is then
// compared with its own output and only the comparisons with core's encoders still test anything.
// Without it the stored file is the reference.
std::string golden(const std::string& name, const std::string& fromBuilder) {
    const std::string path = std::string(FORMATS_GOLDEN_DIR) + "/" + name;
    if (std::getenv("SURVEY_WRITE_GOLDEN")) writeFileBytes(path, fromBuilder);
    return readFileBytes(path);
}

// The single source for the header and response tests: changing a value here alters the golden
// bytes and the numbers spelled out in those tests.
SurveyBuilder goldenSurvey() {
    SurveyBuilder b;
    b.header().title = "Golden Poll";
    b.header().accessCode = "ab";
    b.header().addressLines[0] = "Orvaliscope Test Co";
    b.header().options.commentsEnabled = 1;
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 5;
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Colour?", {{"Red", 2}, {"Blue", 0}, {"Other", 0}}, 10));
    b.addQuestion(FixtureQuestion::multipleChoice("Fruit", "Fruit?", {{"Apple", 0}, {"Pear", 0}}));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 50));
    FixtureRespondent r;
    r.stamp = "03-07-2024 14:05:09 ";
    r.answers[1].choice = 3;
    r.answers[1].otherText = "blue";
    r.answers[2].chosen = {1, 2};
    r.answers[3].text = "fine";
    r.comment = "ok";
    b.addRespondent(r);
    return b;
}

TEST(GoldenBytesTest, Header) {
    const SurveyBuilder b = goldenSurvey();
    const std::string expected = golden("header.bin", b.headerBytes());
    ASSERT_EQ(expected.size(), 2048u);
    EXPECT_EQ(b.headerBytes(), expected);

    SurveyHeader h;
    h.questionCount = 3;
    h.respondentCount = 1;
    h.surveyTitle = "Golden Poll";
    // The builder takes the plain code, whereas SurveyHeader holds the stored form, so it is
    // encoded here.
    h.accessCode = encodeAccessCode("ab");
    h.addressLines[0] = "Orvaliscope Test Co";
    h.surveyOptions.commentsEnabled = 1;
    // goldenSurvey does not set this option or the letter labels below; the comparison holds only
    // if the builder turns both on by itself.
    h.surveyOptions.skipPatternsEnabled = 1;
    h.surveyOptions.useLetterLabels = 1;
    h.surveyOptions.timerEnabled = 1;
    h.surveyOptions.timerDuration = 5;
    EXPECT_EQ(h.encode(), expected);
}

TEST(GoldenBytesTest, ThreeQuestionResponseRecord) {
    const SurveyBuilder b = goldenSurvey();
    std::string store = textStoreHeader();
    const std::string expected = golden("response_3q.bin", b.responseBytes(1, store));
    ASSERT_EQ(expected.size(), 50u);
    // responseBytes appends its texts to the store it is given, so a second call needs a fresh
    // store; reusing the first would move the text positions in the record.
    std::string again = textStoreHeader();
    EXPECT_EQ(b.responseBytes(1, again), expected);

    // The comment is appended first (161, 2 bytes), then the Other text (163), the choice string
    // (168) and the open-ended text (178).
    ResponseRecord r(3);
    r.stamp = "03-07-2024 14:05:09 ";
    r.commentPosition = 161;
    r.commentLength = 2;
    // Entry 0 is unused because questions count from 1. A single choice holds the answer number
    // itself, while the other two questions hold text positions.
    r.answerValues = {0, 3, 168, 178};
    // The meaning depends on the question: 163 is the position of the Other text, 4 the length of
    // "fine".
    r.answerTextRefs = {0, 163, 0, 4};
    EXPECT_EQ(r.encode(), expected);
    // Positions count from 1 and substr from 0, so position 163 is read at 162. The texts lie
    // nibble-swapped in the store, hence swappedCopy.
    EXPECT_EQ(swappedCopy(store.substr(162, 5)), "blue\xff");
    // Nine characters, the count 2 and the choices 1 and 2 in three characters each, plus the end
    // mark: 168 + 10 = 178, where the open-ended text starts.
    EXPECT_EQ(swappedCopy(store.substr(167, 10)), "2  1  2  \xff");
}

// The header's 160 bytes are why the first text of a new store gets position 161.
TEST(GoldenBytesTest, TextStoreHeader) {
    const std::string expected = golden("tdb_header.bin", textStoreHeader());
    ASSERT_EQ(expected.size(), 160u);
    EXPECT_EQ(tdbHeaderText(Program::Tabulon), expected);
}

}  // namespace
