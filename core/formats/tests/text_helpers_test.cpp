/*
 * Checks the text and number helpers and the two functions that prepare scale labels. The text
 * helpers change their argument in place and also return a result, so several tests compare both.
 * scaleQuestion builds the question for the label tests, with the end labels or headings directly
 * after the answers.
 */
#include "core/formats/text_helpers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(ReplaceCharacterTest, Period) {
    struct Case {
        std::string in, out;
    };
    // A period survives only before a digit: in "..5" the first one is followed by a period and is
    // replaced, the second by 5 and stays.
    const Case cases[] = {
        {"Costs 12.50 in all. Yes", "Costs 12.50 in all  Yes"},
        {"The end.", "The end "},
        {"a.b", "a b"},
        {"..5", " .5"},
        {"", ""},
    };
    for (Case c : cases) {
        std::string t = c.in;
        EXPECT_EQ(replaceCharacter(t, '.', ' '), c.out);
        EXPECT_EQ(t, c.out);
    }
}

TEST(ReplaceCharacterTest, OtherCharactersAndRefusedReplacement) {
    std::string t = "a\tb\tc";
    EXPECT_EQ(replaceCharacter(t, '\t', '|'), "a|b|c");
    std::string same = "a,b";
    EXPECT_EQ(replaceCharacter(same, ',', ','), "a,b");
}

TEST(EncodeLineBreaksTest, CrLfBecomesTwoTildes) {
    std::string t = "one\r\ntwo\rthree\nfour";
    EXPECT_EQ(encodeLineBreaks(t), "one~~two~three~four");
}

TEST(DivideOrZeroTest, Values) {
    EXPECT_EQ(divideOrZero(5, 0), 0.0f);
    // The expected value is divided as a double and then narrowed, as in the function, so an exact
    // comparison holds.
    EXPECT_EQ(divideOrZero(1, 3), static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(divideOrZero(-6, 4), -1.5f);
}

TEST(ParseNumberTest, RemovesFormattingCharacters) {
    struct Case {
        std::string in;
        double value;
        std::string after;
    };
    // "1 000" reads as 1000 because the blank inside it is passed over, while "1e999" is too large
    // for a double and gives 0.
    const Case cases[] = {
        {"$1,234.50", 1234.5, "1234.50"},
        {"45%", 45, "45"},
        {"\"it's\"", 0, "its"},
        {"1 000", 1000, "1 000"},
        {"abc", 0, "abc"},
        {"1e999", 0, "1e999"},
    };
    for (Case c : cases) {
        std::string t = c.in;
        EXPECT_EQ(parseNumber(t), c.value) << c.in;
        EXPECT_EQ(t, c.after);
    }
}

TEST(NormaliseSpacesTest, Cases) {
    std::string empty;
    // Only a text that is empty on entry gives no value; one made of blanks gives an empty text.
    EXPECT_FALSE(normaliseSpaces(empty).has_value());
    std::string blanks = "    ";
    EXPECT_EQ(normaliseSpaces(blanks), std::optional<std::string>(""));
    std::string words = "  one \r\n two\r\rthree   four\n";
    EXPECT_EQ(normaliseSpaces(words), std::optional<std::string>("one two three four"));
    EXPECT_EQ(words, "one two three four");
    std::string tabs = "a\t\tb";
    EXPECT_EQ(normaliseSpaces(tabs), std::optional<std::string>("a\t\tb"));
}

CurrentQuestion scaleQuestion(int16_t type, int16_t n, std::vector<std::string> labels) {
    CurrentQuestion q;
    q.questionRecord.questionType = type;
    q.questionRecord.answerCount = n;
    // The label functions branch on this kind and not on the type: 2 has end labels, 4 has
    // headings, 1 has neither.
    q.answerKind = type == core::ratingScale || type == core::scrollBar ? 2 : type == core::dualScale ? 4 : 1;
    for (std::size_t i = 0; i < labels.size(); ++i) q.answerLabels[i + 1] = labels[i];
    return q;
}

TEST(ScaleLabelsTest, JoinEndLabels) {
    // The labels after the answers lie in the order left, right, centre: with three answers "Poor"
    // is at 4, "Good" at 5 and "Fair" at 6, which is not joined.
    CurrentQuestion q = scaleQuestion(3, 3, {"1", "2", "3", "Poor", "Good", "Fair"});
    joinScaleEndLabels(q);
    EXPECT_EQ(q.answerLabels[1], "1 Poor");
    EXPECT_EQ(q.answerLabels[3], "3 Good");
    CurrentQuestion single = scaleQuestion(4, 1, {"x", "L", "R", "C"});
    joinScaleEndLabels(single);
    // With a single answer the first and last label are the same one, so it receives both ends.
    EXPECT_EQ(single.answerLabels[1], "x L R");
    CurrentQuestion list = scaleQuestion(1, 2, {"a", "b", "c"});
    joinScaleEndLabels(list);
    EXPECT_EQ(list.answerLabels[1], "a");
}

TEST(ScaleLabelsTest, CopyForPrint) {
    std::vector<std::string> print;
    CurrentQuestion dual = scaleQuestion(8, 2, {"  Low\r\n", "High", "", "Right", "Centre?"});
    copyAnswerLabelsForPrint(dual, print);
    ASSERT_EQ(print.size(), 461u);
    EXPECT_EQ(print[1], "Low");
    EXPECT_EQ(print[2], "High");
    EXPECT_EQ(print[3], " ");
    EXPECT_EQ(print[4], "Right");
    EXPECT_EQ(print[5], "");   // no centre label for a dual scale
    CurrentQuestion rating = scaleQuestion(3, 1, {"1", "L", "R", "C"});
    copyAnswerLabelsForPrint(rating, print);
    EXPECT_EQ(print[4], "C");
}

}  // namespace
