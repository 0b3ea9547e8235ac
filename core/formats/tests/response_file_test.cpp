/*
 * Pins down the parts a stored response is made of: the fixed-length record, its time stamp, the
 * nibble swap, the text store's header, the packed dual scale pair and the choice string. Expected
 * values are mostly written out as literals, and the record layout and header texts are also
 * compared with the fixture's separate implementation, so a mistake shared by core's encode and
 * decode would still show. The tests are independent of each other and touch no files themselves.
 */
#include "core/formats/response_file.h"

#include <gtest/gtest.h>

#include "testing/survey_builder.h"

using namespace core;

namespace {

TEST(ResponseRecordTest, LayoutOfAThreeQuestionSurvey) {
    EXPECT_EQ(responseRecordLength(3), 50);
    // Positions count from 1: (2 - 1) * 50 + 1 = 51.
    EXPECT_EQ(responseRecordPosition(3, 2), 51);   // byte offset 50
    ResponseRecord r(3);
    r.stamp = "03-07-2024 14:05:09 ";
    r.commentPosition = 300;
    r.commentLength = 12;
    // The values cover a plain choice, a negative number and a packed pair, 3 * 65536 + 8 =
    // 196616.
    r.answerValues = {0, 4, -7, 196616};
    // 70000 does not fit in 16 bits, so a reference stored too narrow would fail here.
    r.answerTextRefs = {0, 161, 0, 70000};
    const std::string bytes = r.encode();
    ASSERT_EQ(bytes.size(), 50u);
    // Checked with the fixture's own reader of the layout.
    std::string rdb(50, 'x');
    // The filler takes the place of respondent 1, which puts this record at offset 50 and shows
    // that the reader honours the respondent number.
    rdb += bytes;
    const auto stored = survey_testing::decodeResponse(rdb, 3, 2);
    EXPECT_EQ(stored.stamp, r.stamp);
    EXPECT_EQ(stored.commentPosition, 300);
    EXPECT_EQ(stored.commentLength, 12);
    EXPECT_EQ(stored.values, r.answerValues);
    EXPECT_EQ(stored.textRefs, r.answerTextRefs);
    // 88 is 50 for the first record, 26 for the stamp and comment fields, and 12 for three 4-byte
    // values.
    EXPECT_EQ(survey_testing::int32At(rdb, 88), 161);   // answerTextRefs of respondent 2
    EXPECT_EQ(ResponseRecord::decode(bytes, 3), r);
}

TEST(ResponseRecordTest, StampKeepsCharacters11And20) {
    std::string stamp = "xxxxxxxxxx!xxxxxxxx?";
    // writeStamp accepts this local type, so it depends on the member names and not on a
    // particular clock class.
    struct ClockReading {
        int year, month, day, hour, minute, second;
    };
    writeStamp(stamp, ClockReading{2024, 3, 7, 4, 5, 9});
    EXPECT_EQ(stamp, "03-07-2024!04:05:09?");
}

TEST(SwapNibblesTest, SwapsEveryByteAndIsItsOwnInverse) {
    std::string abc = "abc";
    EXPECT_EQ(swapNibbles(abc), std::string("\x16\x26\x36"));
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string twice = all;
    // The inner call must return the same string it changed; if the outer call worked on a copy,
    // twice would stay swapped once.
    swapNibbles(swapNibbles(twice));
    EXPECT_EQ(twice, all);
    std::string empty;
    EXPECT_EQ(swapNibbles(empty), "");
    // Bytes with equal halves do not change. This includes 0xFF, so the end mark looks the same in
    // swapped and plain text.
    for (int b : {0, 0x11, 0x22, 0xFF}) EXPECT_EQ(swappedCopy(std::string(1, static_cast<char>(b))), std::string(1, static_cast<char>(b)));
}

TEST(TextStoreHeaderTest, HeaderTextOfEachProgram) {
    EXPECT_EQ(tdbHeaderText(Program::Tabulon).size(), 160u);
    EXPECT_EQ(tdbHeaderText(Program::Vantrel).size(), 160u);
    EXPECT_EQ(tdbHeaderText(Program::Quillmark), survey_testing::textStoreHeader(false));
    EXPECT_EQ(tdbHeaderText(Program::Vantrel), survey_testing::textStoreHeader(true));
    EXPECT_EQ(tdbHeaderText(Program::Vantrel).substr(0, 25), "Orvaliscope Version 5.0 F");
}

TEST(DualScaleTest, PackedPairAndItsWords) {
    const int32_t pair = packDualScale(3, 8);
    EXPECT_EQ(pair, 196616);
    EXPECT_EQ(getHighWord(pair), 3.0);
    EXPECT_EQ(getLowWord(pair), 8);
    EXPECT_EQ(getHighWord(packDualScale(0, 113)), 0.0);
    // The largest high word: 32767 * 65536 = 2147418112 still fits in a signed 32-bit number.
    EXPECT_EQ(getHighWord(packDualScale(32767, 0)), 32767.0);
    EXPECT_EQ(getLowWord(packDualScale(56, 0)), 0);
}

TEST(DualScaleTest, OtherTextsOfAPair) {
    const std::string mark(1, '\xff');
    struct Case {
        std::string text, before, between;
    };
    // A text counts only when its closing mark is present, so "abc" without a mark gives nothing
    // and "de" after a single mark is ignored. In the last case the literal is split because
    // "\xffb" would be read as one longer hex escape.
    const Case cases[] = {
        {"x" + mark + "yz" + mark, "x", "yz"},
        {mark + "yz" + mark, "", "yz"},
        {"abc" + mark + mark, "abc", ""},
        {"ab", "", ""},
        {"abc", "", ""},
        {"abc" + mark + "de", "abc", ""},
        {makeDualScaleOthers("left", "right"), "left", "right"},
        {makeDualScaleOthers("a\xff" "b", "c"), "a?b", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getTextBeforeSeparator(c.text), c.before) << c.text;
        EXPECT_EQ(getTextBetweenSeparators(c.text), c.between) << c.text;
    }
}

TEST(ChoiceStringTest, BuildAndParse) {
    // The leading 2 is the count, followed by the choices 2 and 10, each number left-justified in
    // three characters.
    EXPECT_EQ(buildChoiceString({2, 10}), "2  2  10 ");
    EXPECT_EQ(buildChoiceString({}), "");
    // The second argument is the number of answers, the upper limit for both the count and each
    // choice.
    EXPECT_EQ(parseChoiceString("2  2  10 ", 12), (std::vector<int>{2, 10}));
    EXPECT_EQ(parseChoiceString("", 5), std::vector<int>{});
    EXPECT_EQ(parseChoiceString("7  1  2  3  4  5  6  7  ", 5), std::vector<int>{});   // count above n
    EXPECT_EQ(parseChoiceString("3  1  99 -4 ", 5), std::vector<int>{1});             // outside 1..n ignored
    EXPECT_EQ(parseChoiceString("3  1  ", 5), std::vector<int>{1});                   // cut short
    EXPECT_EQ(choiceStringCount("12 "), 12);
    EXPECT_EQ(choiceStringCount(""), 0);
}

}  // namespace
