// The Java survey data records: numbers most significant byte first, the question texts without
// CRs, and the way back into survey definition records.
#include "core/formats/java_survey_data.h"

#include <gtest/gtest.h>

#include <string>

#include "core/formats/survey_definition.h"

namespace {

constexpr std::size_t Rec = core::SurveyRecordLength;

// The writer's records turn back into what they were written from; a header comes back without
// its respondents.
TEST(JdbRecordTest, WrittenRecordsComeBack) {
    core::SurveyHeader h;
    h.questionCount = 2;
    h.respondentCount = 5;
    h.surveyTitle = "Poll";
    h.surveyOptions.maxRespondents = 300;
    h.accessCode = core::encodeAccessCode("Key");
    const std::string sdbHeader = h.encode();
    const std::string jdbHeader = core::javaHeaderRecord(sdbHeader);
    ASSERT_EQ(jdbHeader.size(), Rec);
    EXPECT_EQ(jdbHeader.substr(0, 2), std::string("\x14\xEA", 2));   // 5354, most significant byte first
    EXPECT_EQ(core::jdbQuestionCount(jdbHeader), 2);
    EXPECT_EQ(jdbHeader.substr(core::headerOffset::MaxRespondents, 2), std::string("\x01\x2C", 2));   // 300
    core::SurveyHeader back = core::SurveyHeader::decode(core::sdbHeaderRecord(jdbHeader));
    EXPECT_EQ(back.respondentCount, 0);
    back.respondentCount = h.respondentCount;
    EXPECT_EQ(back.encode(), sdbHeader);

    core::QuestionRecord q;
    q.keyword = "Lines";
    q.questionType = core::multiField;
    q.answerCount = 3;
    q.fieldLength = 12;
    q.minValue = -1.5;
    q.maxValue = 99;
    q.textBlock = core::packTextBlock("First\r\nSecond", 0, {{"a", 0}, {"b", 0}, {"c", 2}}, {});
    const std::string sdbQuestion = q.encode();
    const std::string jdbQuestion = core::javaQuestionRecord(sdbQuestion);
    ASSERT_EQ(jdbQuestion.size(), Rec);
    EXPECT_EQ(jdbQuestion.substr(core::questionOffset::QuestionType, 2), std::string("\x00\x06", 2));
    EXPECT_EQ(jdbQuestion.find('\r'), std::string::npos);
    EXPECT_EQ(core::sdbQuestionRecord(jdbQuestion), sdbQuestion);
}

TEST(JdbRecordTest, HeaderFieldsComeBackInStoredOrder) {
    std::string jdb(Rec, ' ');
    jdb[0] = 0x14; jdb[1] = 0xEA;                       // 5354
    jdb.replace(2, 4, std::string("\x41\x10\x00\x00", 4));   // 9.0f, most significant byte first
    jdb[6] = 1; jdb[7] = 2;                             // 258 questions
    jdb.replace(8, 4, "\x00\x00\x01\x00", 4);           // respondents: never carried over
    jdb[72] = 0; jdb[73] = 7;                           // first option word 7
    jdb.replace(98, 10, std::string("AB\0\0C\0\0\0\0\0", 10));
    const std::string sdb = core::sdbHeaderRecord(jdb);
    const auto header = core::SurveyHeader::decode(sdb);
    EXPECT_EQ(header.fileMark, 5354);
    EXPECT_EQ(header.formatVersion, 9.0f);
    EXPECT_EQ(header.questionCount, 258);
    EXPECT_EQ(header.respondentCount, 0);
    EXPECT_EQ(header.surveyOptions.optionReserved, 7);
    EXPECT_EQ(sdb.substr(98, 10), "AB  C     ");
    EXPECT_EQ(core::jdbQuestionCount(jdb), 258);
    jdb[6] = 0; jdb[7] = 10;
    EXPECT_EQ(core::jdbQuestionCount(jdb), 10);
}

// The text block: a CR goes before every LF; text pushed past the record end is cut, and an LF
// whose CR lands on the last byte is dropped.
TEST(JdbRecordTest, TextBlockGetsItsCarriageReturnsBack) {
    struct Case {
        const char* name;
        std::string block;         // the ".jdb" text block (offsets 68..)
        std::string expectedTail;  // the last bytes of the converted record
        std::string expectedHead;  // its first text bytes
    };
    const std::size_t n = Rec - 68;
    std::string lfAtEnd(n, 'x');
    lfAtEnd[n - 2] = '\n';                         // one LF: its CR lands on 2046, the LF on 2047
    std::string crOnLastByte(n, 'x');
    crOnLastByte[0] = '\n';                        // pushes everything one byte on...
    crOnLastByte[n - 2] = '\n';                    // ...so this LF's CR falls on 2047, the LF is dropped
    const Case cases[] = {
        {"lone LF", "a\nb" + std::string(n - 3, ' '), "  ", "a\r\nb"},
        {"CR LF kept by writer spaces", "one\ntwo" + std::string(n - 7, ' '), " ", "one\r\ntwo"},
        {"LF at the end fits", lfAtEnd, "x\r\n", "xxx"},
        {"CR on the last byte", crOnLastByte, "xx\r", "\r\nxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string jdb(68, '\0');
        jdb += c.block;
        const std::string sdb = core::sdbQuestionRecord(jdb);
        ASSERT_EQ(sdb.size(), Rec);
        EXPECT_EQ(sdb.substr(Rec - c.expectedTail.size()), c.expectedTail);
        EXPECT_EQ(sdb.substr(68, c.expectedHead.size()), c.expectedHead);
    }
}

}  // namespace
