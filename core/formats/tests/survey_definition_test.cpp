/*
 * Pins down the survey definition format byte by byte: the header, question records, packed text
 * blocks, stored access codes and the names derived from a survey's path. The header and question
 * tests let SurveyBuilder write the bytes, decode them, compare fields and encode them again, so a
 * layout error made alike in decode and encode still shows against the fixture. The text block,
 * access code and path tests call the free functions with literal inputs and compare whole
 * results.
 */
#include "core/formats/survey_definition.h"

#include <gtest/gtest.h>

#include "platform/basic/basic.h"
#include "testing/survey_builder.h"

using namespace core;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

namespace {

TEST(SurveyHeaderTest, DecodesWhatTheFixtureWrote) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.header().options.timerEnabled = 1;
    b.header().options.timerDuration = 7;
    b.header().options.maxRespondents = 32000;
    // 1234567 does not fit in 16 bits, so a count read or written at half its width would show
    // here.
    b.header().respondentCount = 1234567;
    const SurveyHeader h = SurveyHeader::decode(b.headerBytes());
    EXPECT_EQ(h.fileMark, 5354);
    EXPECT_EQ(h.formatVersion, 9.0f);
    EXPECT_EQ(h.questionCount, 9);
    EXPECT_EQ(h.respondentCount, 1234567);
    EXPECT_EQ(h.surveyTitle, basic::fixedField("All question types", 60));
    EXPECT_EQ(h.surveyOptions.maxRespondents, 32000);
    EXPECT_EQ(h.surveyOptions.commentsEnabled, 1);
    EXPECT_EQ(h.surveyOptions.timerEnabled, 1);
    EXPECT_EQ(h.surveyOptions.timerDuration, 7);
    EXPECT_EQ(decodeAccessCode(h.accessCode), "Key");
    EXPECT_EQ(h.addressLines[1], basic::fixedField("1 Test Road", 40));
    // Encoding what was decoded gives the fixture's bytes back.
    EXPECT_EQ(h.encode(), b.headerBytes());
}

TEST(SurveyHeaderTest, LongTitleIsCutAndReserveIsBlank) {
    SurveyHeader h;
    h.surveyTitle = std::string(70, 'T');
    const std::string bytes = h.encode();
    // Asserted rather than expected: with a shorter result the substr calls below could start past
    // the end and throw.
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(survey_testing::decodeHeader(bytes).title, std::string(60, 'T'));
    // The literal begins with zero bytes, so its length has to be given; without it the string
    // would end at once. After sixteen zero bytes come the values 1, 1, 1, 0 and 2 as two-byte
    // numbers, low byte first.
    EXPECT_EQ(bytes.substr(72, 26), std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\1\0\1\0\0\0\2\0", 26));
    // The reserve runs from offset 268 to the end (268 + 1780 = 2048) and holds blanks, not zero
    // bytes.
    EXPECT_EQ(bytes.substr(268), std::string(1780, ' '));
}

TEST(SurveyHeaderTest, AcceptanceByMarkAndVersion) {
    struct Case {
        int16_t mark;
        float version;
        bool accepted;
        bool old;
    };
    // Versions are matched exactly and not as a range: 9.0 and 10.0 pass, 9.5 between them does
    // not. The mark 1029 is recognised as old but is still not accepted, and a zero mark is
    // neither.
    const Case cases[] = {{5354, 9.0f, true, false},  {5354, 10.0f, true, false}, {5354, 9.5f, false, false},
                          {1029, 9.0f, false, true},  {0, 0.0f, false, false}};
    for (const Case& c : cases) {
        SurveyHeader h;
        h.fileMark = c.mark;
        h.formatVersion = c.version;
        EXPECT_EQ(isAcceptedFormat(h), c.accepted) << c.mark << " " << c.version;
        EXPECT_EQ(isOldFormat(h), c.old);
    }
}

TEST(QuestionRecordTest, EveryTypeDecodesFromFixtureBytes) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int q = 1; q <= 9; ++q) {
        // Question numbers start at 1 and the fixture's vector at 0, hence q - 1.
        const FixtureQuestion& fq = b.questions()[static_cast<std::size_t>(q - 1)];
        const QuestionRecord r = QuestionRecord::decode(b.questionBytes(q));
        EXPECT_EQ(r.questionType, fq.type);
        EXPECT_EQ(r.answerCount, fq.answerCount);
        EXPECT_EQ(r.fieldLength, fq.fieldLength);
        EXPECT_EQ(r.fieldType, fq.fieldType);
        EXPECT_EQ(r.mustEqualTotal, fq.mustEqualTotal);
        EXPECT_TRUE(checkQuestionRecord(r).empty()) << q;
        // Comparing the whole record also covers what is not checked field by field above, such as
        // the text block.
        EXPECT_EQ(r.encode(), b.questionBytes(q)) << q;
    }
}

TEST(QuestionRecordTest, DamagedRecordsAreNamed) {
    // A sound record gives no text; a damaged one names the field at fault and its value.
    struct Case {
        int16_t type, answers, fieldLength;
        const char* fault;
    };
    // Scales stop earlier than single choice because labels follow their answers: 112 answers of a
    // scroll bar and its three labels fill 115 places, the limit of a single choice. A dual scale
    // also needs an even count, so 5 is refused although it is in range.
    const Case cases[] = {
        {singleChoice, 115, 0, ""},
        {singleChoice, 116, 0, "answer count 116 out of range"},
        {ratingScale, 24, 0, ""},
        {ratingScale, 25, 0, "answer count 25 out of range"},
        {ratingScale, 112, 0, "answer count 112 out of range"},
        {scrollBar, 112, 0, ""},
        {scrollBar, 113, 0, "answer count 113 out of range"},
        {ranking, 24, 0, ""},
        {ranking, 25, 0, "answer count 25 out of range"},
        {multiField, 24, 0, ""},
        {multiField, 115, 0, "answer count 115 out of range"},
        {dualScale, 24, 0, ""},
        {dualScale, 26, 0, "answer count 26 out of range"},
        {dualScale, 5, 0, "odd answer count 5 of a dual scale"},
        {9, 1, 0, "unknown question type 9"},
        {-1, 1, 0, "unknown question type -1"},
        {multipleChoice, -1, 0, "answer count -1 out of range"},
        {multiField, 3, -2, "field length -2 out of range"},
        {openEnded, 10, 1981, "field length 1981 out of range"},
        {openEnded, 10, 1980, ""},
        {infoText, 0, 0, ""},
        {infoText, 115, 0, ""},
        {infoText, 116, 0, "answer count 116 out of range"},
        {infoText, 9999, 0, "answer count 9999 out of range"},
        {infoText, -1, 0, "answer count -1 out of range"},
        {openEnded, 116, 0, "answer count 116 out of range"},
        // The type is checked first, then the count, then the field length.
        {12, 500, -1, "unknown question type 12"},
        {dualScale, 27, -1, "answer count 27 out of range"},
    };
    for (const Case& c : cases) {
        QuestionRecord r;
        r.questionType = c.type;
        r.answerCount = c.answers;
        r.fieldLength = c.fieldLength;
        EXPECT_EQ(checkQuestionRecord(r), c.fault) << c.type << "/" << c.answers << "/" << c.fieldLength;
    }
}

TEST(TextBlockTest, PackedBlockFollowsTheGrammar) {
    // The question and the answers start with a three-character skip field, the labels at the end
    // do not. The target 123 fills its field, so "Blue" follows it without a blank.
    const std::string block =
        packTextBlock("Which?", 12, {{"Red", 5}, {"", 0}, {"Blue", 123}}, {"Left", "Right", "Centre"});
    // The pieces take 10 + 7 + 4 + 8 + 5 + 6 + 7 = 47 bytes, which leaves 1933 blanks up to 1980.
    // The empty answer keeps its skip field and end mark, so the segments after it keep their
    // index.
    const std::string expected = std::string("12 Which?\xff") + "5  Red\xff" + "0  \xff" + "123Blue\xff" + "Left\xff" +
                                 "Right\xff" + "Centre\xff";
    ASSERT_EQ(block.size(), 1980u);
    EXPECT_EQ(block.substr(0, expected.size()), expected);
    EXPECT_EQ(block.substr(expected.size()), std::string(1980 - expected.size(), ' '));
    EXPECT_EQ(packedTextLength("Which?", {{"Red", 5}, {"", 0}, {"Blue", 123}}, {"Left", "Right", "Centre"}),
              expected.size());
}

TEST(TextBlockTest, OverlongBlockIsCutAndMarksInTextsAreReplaced) {
    // The skip field takes 3 of the 1980 bytes, so 1977 of the 2100 characters remain and the end
    // mark is cut off with the rest.
    const std::string block = packTextBlock(std::string(2100, 'x'), 0, {}, {});
    EXPECT_EQ(block, "0  " + std::string(1977, 'x'));
    // The literal is split because a hex escape takes in the hex digits after it, and "b" is one.
    // The byte 255 inside the text becomes a question mark, since it would otherwise end the
    // segment early.
    const std::string marked = packTextBlock("a\xff" "b", 0, {}, {});
    EXPECT_EQ(marked.substr(0, 7), "0  a?b\xff");
}

TEST(TextBlockTest, SkipFields) {
    EXPECT_EQ(skipField(5), "5  ");
    EXPECT_EQ(skipField(12), "12 ");
    EXPECT_EQ(skipField(999), "999");
    // Targets that do not fit three characters, and negative ones, are stored as 0 rather than cut
    // to a wrong number.
    EXPECT_EQ(skipField(1000), "0  ");
    EXPECT_EQ(skipField(-3), "0  ");
    EXPECT_EQ(skipFieldValue("7  "), 7);
    // Blanks between digits are passed over, so this reads as 12 and not as 1.
    EXPECT_EQ(skipFieldValue(" 1 2"), 12);
    EXPECT_EQ(skipFieldValue("abc"), 0);
}

TEST(TextBlockTest, SplitDropsAnUnterminatedTail) {
    // The last piece has no end mark, so neither it nor the blanks after it give a segment. The
    // skip fields stay at the front of the segments for the caller to unpack.
    const auto segments = splitTextBlock(std::string("0  Q\xff") + "7  \xff" + "cut off" + std::string(20, ' '));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], "0  Q");
    EXPECT_EQ(segments[1], "7  ");
}

TEST(AccessCodeTest, StoredSwappedAndBlankPadded) {
    const std::string stored = encodeAccessCode("ab");
    // The two halves of each byte change places: "a" is 0x61 and is stored as 0x16, "b" is 0x62
    // and is stored as 0x26. The padding is not swapped and stays as plain blanks.
    EXPECT_EQ(stored, std::string("\x16\x26", 2) + std::string(8, ' '));
    EXPECT_EQ(encodeAccessCode("   "), std::string(10, ' '));
    // Blanks are trimmed before the cut to ten characters; cutting first would leave only
    // "abcdefgh".
    EXPECT_EQ(encodeAccessCode("  abcdefghijkl "), encodeAccessCode("abcdefghij"));
    EXPECT_EQ(decodeAccessCode(stored), "ab");
    EXPECT_EQ(decodeAccessCode(std::string(10, ' ')), "");
    // The comparison ignores case and trailing blanks, but a longer code does not match.
    EXPECT_TRUE(accessCodeMatches(stored, "AB"));
    EXPECT_TRUE(accessCodeMatches(stored, "ab  "));
    EXPECT_FALSE(accessCodeMatches(stored, "abc"));
}

TEST(SiblingPathTest, NamesOfASurveysOtherFiles) {
    struct Case {
        const char* survey;
        const char* extension;
        const char* expected;
    };
    // The extension is written over the characters from the first dot of the file name onward, so
    // in "Poll.old.sdb" it replaces ".old" and leaves ".sdb". Dots in folder names do not count,
    // and a name without a dot gets the extension appended.
    const Case cases[] = {
        {"/srv/Surveys/Poll.sdb", ".rdb", "/srv/Surveys/Poll.rdb"},
        {"/srv/Surveys/Poll.sdb", ".tdb", "/srv/Surveys/Poll.tdb"},
        {"/srv/Surveys/Poll.sdb", ".BMP", "/srv/Surveys/Poll.BMP"},
        {"/srv/My.Data/Poll.sdb", ".rdb", "/srv/My.Data/Poll.rdb"},
        {"/srv/Surveys/Poll.old.sdb", ".rdb", "/srv/Surveys/Poll.rdb.sdb"},
        {"/srv/Surveys/Poll.old.sdb", ".tdb", "/srv/Surveys/Poll.tdb.sdb"},
        {"/srv/Surveys/Poll", ".rdb", "/srv/Surveys/Poll.rdb"},
        {"Poll.s", ".rdb", "Poll.r"},          // the path never gets longer
        {"Poll.sdbx", ".ab", "Poll.abbx"},     // a shorter extension leaves what follows
    };
    for (const Case& c : cases) EXPECT_EQ(siblingPath(c.survey, c.extension), c.expected) << c.survey;
}

TEST(SiblingPathTest, QuestionPictures) {
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll.sdb", 5), "/srv/Surveys/Poll.005");
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll.sdb", 42), "/srv/Surveys/Poll.042");
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll.sdb", 123), "/srv/Surveys/Poll.123");
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll", 10), "/srv/Surveys/Poll.010");
    // Three digits are a minimum and not a limit: 1234 is written in full and the path grows by
    // one character.
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll.sdb", 1234), "/srv/Surveys/Poll.1234");
    // With two dots the number takes the place of the first part, ".old", just as an extension
    // does in siblingPath.
    EXPECT_EQ(questionPicturePath("/srv/Surveys/Poll.old.sdb", 7), "/srv/Surveys/Poll.007.sdb");
}

}  // namespace

TEST(PrintoutName, SurveyNameAndWhatIsPrinted) {
    struct Case {
        const char* path;
        const char* what;
        const char* name;
    };
    // The name runs from the last slash or backslash to its first dot, so "x.y.sdb" gives "x".
    // Where no name is left, as for an empty path or ".sdb", the result is the second text alone,
    // without a leading blank.
    const Case cases[] = {
        {"/data/surveys/Poll.sdb", "respondent 3", "Poll respondent 3"},
        {"C:\\SURVEYS\\CARS.SDB", "report", "CARS report"},
        {"/data/v1.2/Club", "blank questionnaire", "Club blank questionnaire"},   // only the name's dot counts
        {"/data/x.y.sdb", "report", "x report"},
        {"", "answers", "answers"},
        {"/data/.sdb", "answers", "answers"},
    };
    for (const Case& c : cases) EXPECT_EQ(core::printoutName(c.path, c.what), c.name) << c.path;
}
