// The answer blocks on the recording printer (Arial 10 point: 120 twips a character, a text
// column 9480 twips wide at x 1377.6). Each test prints one question; lines(1) from index 4 on
// hold its number line, the empty line and the block.
#include <string>
#include <vector>

#include "interview/printout/tests/printout_fixture.h"

namespace printout_test {
namespace {

constexpr double Column = 1377.6;   // x of the text column

class AnswerBlockTest : public PrintoutTest {
protected:
    AnswerBlockTest() { builder.header().addressLines[0] = ""; }

    // Prints question 1 and returns the block's lines (after the question and its empty line).
    std::vector<std::string> block(bool symbolFont = true) {
        settings.includeReturnAddress = 0;
        if (!symbolFont) settings.printSymbolFont.clear();
        EXPECT_TRUE(print());
        const std::vector<std::string> page = lines(1);
        // Head (3 lines), the separation, the question, the empty line before the block.
        if (page.size() < 6) return {};
        EXPECT_EQ(page[5], "");
        return std::vector<std::string>(page.begin() + 6, page.end());
    }

    // Every printed text lies inside the printable area (120 twips a character).
    void expectInsidePrintableArea() {
        for (const auto& it : printer().documents().back().items) {
            EXPECT_GE(it.x, 0) << it.text;
            EXPECT_LE(it.x + 120.0 * static_cast<double>(it.text.size()), printer().scaleWidth() + 1e-6) << it.text;
        }
    }

    std::vector<print::PrintedItem> itemsWithText(const std::string& text) {
        std::vector<print::PrintedItem> out;
        for (const auto& it : printer().documents().back().items)
            if (it.text == text) out.push_back(it);
        return out;
    }
};

TEST_F(AnswerBlockTest, SingleChoiceWithOtherText) {
    builder.addQuestion(FixtureQuestion::singleChoice("Q", "Colour?", answers({"Red", "Green", "Other"}), 20));
    open();
    prepare();
    choose(1, 3);
    typed(1, " Teal\r\nblue ");
    struct Case {
        bool symbol;
        std::string line;
        std::string markFont;
    };
    for (const Case& c : {Case{true, "m| Red|m| Green|l| [Teal blue] Other", "Monotype Sorts"},
                          Case{false, "{_}| Red|{_}| Green|{X}| [Teal blue] Other", "Arial"}}) {
        EXPECT_EQ(block(c.symbol), std::vector<std::string>{c.line}) << c.symbol;
        const auto items = itemsOnPage(1);
        // Three columns sharing the text column: 9480 / 3.
        EXPECT_NEAR(items[items.size() - 6].x, Column, 1e-3);
        EXPECT_NEAR(items[items.size() - 4].x, Column + 3160, 1e-3);
        EXPECT_NEAR(items[items.size() - 2].x, Column + 2 * 3160, 1e-3);
        EXPECT_EQ(items[items.size() - 2].fontName, c.markFont);
        EXPECT_EQ(items.back().fontName, "Arial");
    }
    EXPECT_EQ(working().verbatimTexts[1], " Teal\r\nblue ");
}

TEST_F(AnswerBlockTest, MultipleChoiceMarks) {
    builder.addQuestion(FixtureQuestion::multipleChoice("Q", "Which?", answers({"A", "B", "C", "D", "E"})));
    open();
    prepare();
    choose(1, std::vector<int>{2, 4});
    EXPECT_EQ(block(true), std::vector<std::string>{"q| A|n| B|q| C|n| D|q| E"});
    EXPECT_EQ(block(false), std::vector<std::string>{"[_]| A|[X]| B|[_]| C|[X]| D|[_]| E"});
}

TEST_F(AnswerBlockTest, AnswersRunDownTheColumns) {
    struct Case {
        std::vector<FixtureAnswer> answers;
        std::vector<std::string> rows;
    };
    const std::string wide(30, 'w');   // three 30-character answers fit two to a row
    const Case cases[] = {
        // Seven short answers: five columns, two rows; the first two columns hold two each.
        {answers({"1", "2", "3", "4", "5", "6", "7"}), {"m| 1|m| 3|m| 5|m| 6|m| 7", "m| 2|m| 4"}},
        {{{wide + "1", 0}, {wide + "2", 0}, {wide + "3", 0}, {wide + "4", 0}, {wide + "5", 0}},
         {"m| " + wide + "1|m| " + wide + "4", "m| " + wide + "2|m| " + wide + "5", "m| " + wide + "3"}},
        {answers({"Only"}), {"m| Only"}},
    };
    int question = 0;
    for (const Case& c : cases) builder.addQuestion(FixtureQuestion::singleChoice("Q", "Pick", c.answers));
    open();
    prepare();
    for (const Case& c : cases) {
        settings.fromQuestion = settings.toQuestion = ++question;
        EXPECT_EQ(block(), c.rows) << question;
    }
    // Seven answers: the columns share the text column evenly (9480 / 5).
    settings.fromQuestion = settings.toQuestion = 1;
    block();
    EXPECT_NEAR(item(" 6").x, Column + 3 * 1896 + 120, 1e-3);
    EXPECT_NEAR(item(" 4").x, Column + 1 * 1896 + 120, 1e-3);
}

TEST_F(AnswerBlockTest, RanksAndFieldValuesBeforeTheLabels) {
    builder.addQuestion(FixtureQuestion::ranking("R", "Rank them", {"Apples", "Pears", "Plums"}));
    builder.addQuestion(FixtureQuestion::multiField("F", "How many?", {"First", "Second"}, 6));
    open();
    prepare();
    typed(1, "2   1 ");
    typed(2, "  10        ");
    settings.toQuestion = 1;
    EXPECT_EQ(block(), std::vector<std::string>{" 2-Apples| -Pears| 1-Plums"});
    settings.fromQuestion = settings.toQuestion = 2;
    EXPECT_EQ(block(), std::vector<std::string>{" [10] First| [] Second"});
    EXPECT_EQ(working().verbatimTexts[2], "  10        ");
}

TEST_F(AnswerBlockTest, RatingScaleOnOneLine) {
    builder.addQuestion(FixtureQuestion::rating("S", "Rate us", answers({"1", "2", "3", "4", "5"}), "Poor", "Good", "Fair"));
    open();
    prepare();
    choose(1, 4);
    EXPECT_EQ(block(), std::vector<std::string>{"Poor|1|m|2|m|3|m|4|l|5|m|Good"});
    // Points every 960 twips after "Poor "; the line (4920 twips and "Good") centred in the column.
    const double offset = Column + (9480 - 4920 - 480) / 2.0;
    EXPECT_NEAR(item("Poor").x, offset, 1e-3);
    EXPECT_NEAR(item("1").x, offset + 600 + 90, 1e-3);
    EXPECT_NEAR(item("4").x, offset + 600 + 3 * 960 + 90, 1e-3);
    EXPECT_NEAR(item("l").x, offset + 840 + 3 * 960, 1e-3);
    EXPECT_NEAR(item("Good").x, offset + 4920, 1e-3);
    EXPECT_TRUE(item("4").bold);
    EXPECT_FALSE(item("4").underline);
    EXPECT_FALSE(item("3").bold);
    EXPECT_EQ(item("l").fontName, "Monotype Sorts");
    EXPECT_EQ(block(false), std::vector<std::string>{"Poor|1|{_}|2|{_}|3|{_}|4|{X}|5|{_}|Good"});
}

TEST_F(AnswerBlockTest, LongEndLabelsGetALineOfTheirOwn) {
    const std::string left(40, 'a'), right(40, 'z');
    builder.addQuestion(FixtureQuestion::slider("S", "Slide", answers({"1", "2", "3", "4", "5"}), left, right, ""));
    open();
    prepare();
    choose(1, 2);
    EXPECT_EQ(block(), (std::vector<std::string>{left + "|" + right, "1|m|2|l|3|m|4|m|5|m"}));
    EXPECT_NEAR(item(left).x, Column, 1e-3);
    EXPECT_NEAR(item(right).x, 11640 - 777.6 - 4800 - 23, 1e-3);   // 23 twips before the margin
    EXPECT_NEAR(item("1").x, Column + (9480 - 4320) / 2.0 + 90, 1e-3);
}

TEST_F(AnswerBlockTest, ScaleThatFitsOnlyWithoutMarks) {
    builder.addQuestion(FixtureQuestion::rating(
        "S", "Rate", answers({"Choice-001", "Choice-002", "Choice-003", "Choice-004", "Choice-005"}), "L", "R", ""));
    open();
    prepare();
    choose(1, 3);
    EXPECT_EQ(block(), (std::vector<std::string>{"L|R", "Choice-001|Choice-002|Choice-003|Choice-004|Choice-005"}));
    EXPECT_TRUE(item("Choice-003").bold);
    EXPECT_TRUE(item("Choice-003").underline);
    EXPECT_FALSE(item("Choice-002").bold);
    EXPECT_FALSE(item("Choice-002").underline);
    // Five blanks between the points: 11 characters and 5 blanks apart.
    EXPECT_NEAR(item("Choice-002").x - item("Choice-001").x, 16 * 120, 1e-3);
}

TEST_F(AnswerBlockTest, ScaleThatNeverFitsStartsAtTheTextColumnAndRunsOn) {
    // Five 20-character points with two blanks between them need 13560 twips: no level fits,
    // so the points start at the text column and three fit on a line (2760 twips apart).
    std::vector<FixtureAnswer> points;
    for (char c = 'A'; c <= 'E'; ++c) points.push_back({std::string(20, c), 0});
    builder.addQuestion(FixtureQuestion::rating("S", "Rate", points, "L", "R", ""));
    builder.addQuestion(FixtureQuestion::info("NEXT", "Next question."));
    open();
    prepare();
    choose(1, 5);
    const auto p = [](char c) { return std::string(20, c); };
    EXPECT_EQ(block(), (std::vector<std::string>{"L|R", p('A') + "|" + p('B') + "|" + p('C'), p('D') + "|" + p('E'), "",
                                                 " 2 |Next question."}));
    for (char c : {'A', 'D'}) EXPECT_NEAR(item(p(c)).x, Column + 90, 1e-3) << c;
    for (char c : {'B', 'E'}) EXPECT_NEAR(item(p(c)).x, Column + 2760 + 90, 1e-3) << c;
    EXPECT_NEAR(item(p('C')).x, Column + 2 * 2760 + 90, 1e-3);
    EXPECT_TRUE(item(p('E')).bold);
    EXPECT_TRUE(item(p('E')).underline);
    expectInsidePrintableArea();
}

TEST_F(AnswerBlockTest, LongAnswerLabelsWrapInsideTheirColumn) {
    // Twenty 9-character words: 199 characters, 79 to a line of the 9480-twip column.
    std::string words;
    for (int i = 0; i < 20; ++i) words += (i ? " " : "") + std::string("word-") + std::to_string(1000 + i);
    const auto wordsFrom = [&](int first, int count) { return words.substr(first * 10, count * 10 - 1); };
    builder.addQuestion(FixtureQuestion::singleChoice("Q", "Which?", {{words, 0}, {"Short", 0}}));
    builder.addQuestion(FixtureQuestion::info("NEXT", "Next question."));
    open();
    prepare();
    choose(1, 1);
    EXPECT_EQ(block(), (std::vector<std::string>{"l| " + wordsFrom(0, 8), wordsFrom(8, 8), wordsFrom(16, 4),
                                                 "m| Short", "", " 2 |Next question."}));
    // The further lines stand at the label's own indent, after the mark and its blank.
    EXPECT_NEAR(item(wordsFrom(8, 8)).x, Column + 240, 1e-3);
    EXPECT_NEAR(item(wordsFrom(16, 4)).x, Column + 240, 1e-3);
    expectInsidePrintableArea();
}

TEST_F(AnswerBlockTest, WrappedLabelInAColumnKeepsItsRowTogether) {
    // A dual scale's first column is 4740 twips wide: 39 characters, five 7-character words.
    std::string words;
    for (int i = 0; i < 8; ++i) words += (i ? " " : "") + std::string("word-") + std::to_string(10 + i);
    builder.addQuestion(FixtureQuestion::dualScale("D", "Now and later", {"Agree", words}, {"Yes", "No"}, "Now",
                                                   "Later", 0));
    open();
    prepare();
    EXPECT_EQ(block(), (std::vector<std::string>{"Now|Later", "m| Agree|m| Yes", "m| " + words.substr(0, 39) + "|m| No",
                                                 words.substr(40)}));
    EXPECT_NEAR(item(" No").x - 120, Column + 4740, 1e-3);
    EXPECT_NEAR(item(words.substr(40)).x, Column + 240, 1e-3);
    expectInsidePrintableArea();
}

TEST_F(AnswerBlockTest, DualScaleWithBothOtherTexts) {
    builder.addQuestion(FixtureQuestion::dualScale("D", "Now and later", {"Agree", "Disagree"}, {"Yes", "No"}, "Now",
                                                   "Later", 10));
    open();
    prepare();
    choose(1, core::packDualScale(1, 4));
    const std::string first(60, 'f'), second(60, 's');
    typed(1, core::makeDualScaleOthers(first, second));
    // Half the column is 4740 twips: the first Other label is cut until it and a mark fit (38
    // characters), the second until it fits (39).
    const std::string cutFirst = ("[" + first).substr(0, 38);
    const std::string cutSecond = ("[" + second).substr(0, 39);
    EXPECT_EQ(block(), (std::vector<std::string>{"Now|Later", "l| Agree|m| Yes", "m| " + cutFirst + "|l| " + cutSecond}));
    EXPECT_TRUE(item("Now").underline);
    EXPECT_TRUE(item("Later").underline);
    EXPECT_NEAR(item("Later").x, Column + 4740, 1e-3);
    EXPECT_FALSE(item(" Agree").underline);
}

TEST_F(AnswerBlockTest, DualScaleWithShortOtherTexts) {
    builder.addQuestion(FixtureQuestion::dualScale("D", "Now and later", {"Agree", "Other"}, {"Yes", "Other"}, "Now",
                                                   "Later", 10));
    open();
    prepare();
    typed(1, core::makeDualScaleOthers("", "maybe"));
    EXPECT_EQ(block(), (std::vector<std::string>{"Now|Later", "m| Agree|m| Yes", "m| Other|m| [maybe] Other"}));
}

TEST_F(AnswerBlockTest, QuestionWithoutAnswersPrintsNoBlock) {
    builder.addQuestion(FixtureQuestion::singleChoice("Q", "Empty", {}));
    builder.addQuestion(FixtureQuestion::multipleChoice("Q", "Empty too", {}, 10));
    builder.addQuestion(FixtureQuestion::info("END", "The end."));
    open(core::Program::Vantrel, false);
    prepare();
    typed(2, "other");
    settings.includeReturnAddress = 0;
    ASSERT_TRUE(print());
    EXPECT_EQ(lines(1), (std::vector<std::string>{"Customer Survey|Page | 1 ", "", "", "", " 1 |Empty", "",
                                                  " 2 |Empty too", "", " 3 |The end."}));
}

}  // namespace
}  // namespace printout_test
