// Numeric field answers: reading numbers, the typing filter, the stored field text, the totals
// bar and the checks before the question is left.
#include <cfloat>

#include "answer_test_support.h"

namespace vantrel_testing {
namespace {

using vantrel::numberFromText;

// Currency signs, commas, percent signs, quotes and blanks are passed over, so "1 2" reads as 12
// and "25%" as 25, not 0.25. Reading stops at the first other character that cannot continue the
// number: "12abc" gives 12 and "abc" gives 0.
TEST(NumberFromText, ReadsTypedEntries) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"$1,250.50", 1250.5f}, {"25%", 25}, {"-3", -3}, {"", 0}, {"abc", 0}, {"1 2", 12},
        {"'7'", 7}, {"\"4\"", 4}, {"3.5e2", 350}, {"&H10", 16}, {"12abc", 12},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(numberFromText(c.text), c.value) << c.text;
}

// Both sizes matter: a hundred nines fit a double but not a float, while 1e400 fits neither. Each
// must end at the float limit with its sign kept.
TEST(NumberFromText, HugeNumbersSaturateAndAreFlagged) {
    const std::string hundredDigits(100, '9');
    bool overflow = false;
    EXPECT_EQ(numberFromText(hundredDigits, &overflow), FLT_MAX);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(numberFromText("-" + hundredDigits, &overflow), -FLT_MAX);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(numberFromText("1e400", &overflow), FLT_MAX);   // beyond the double range too
    EXPECT_TRUE(overflow);
    EXPECT_EQ(numberFromText("-1e400", &overflow), -FLT_MAX);
    EXPECT_TRUE(overflow);
    EXPECT_FLOAT_EQ(numberFromText("5", &overflow), 5);
    // The flag was still true from the call before, so the function must also clear it for a
    // number that fits.
    EXPECT_FALSE(overflow);
}

// In numeric fields (type 2) the text already typed decides: a dollar sign or a minus only at the
// start, and one decimal point. Type 1 refuses digits. Backspace (8) must pass in the filtered
// types, or typing could not be corrected.
TEST(FieldFilter, AcceptsByFieldType) {
    using vantrel::fieldAcceptsCharacter;
    const struct {
        int fieldType;
        const char* before;
        int key;
        bool accepted;
    } cases[] = {
        {0, "", 'a', true},   {0, "", '5', true},    {1, "", '5', false},  {1, "", 'a', true},
        {2, "", '5', true},   {2, "", 'a', false},   {2, "", '$', true},   {2, "1", '$', false},
        {2, "", '-', true},   {2, "1", '-', false},  {2, "1.", '.', false}, {2, "1", '.', true},
        {2, "1'", '\'', false}, {2, "1", '\'', true}, {2, "1", '%', true},  {2, "1", ',', true},
        {2, "1", 22, false},  {2, "1", 8, true},     {1, "", 8, true},     {7, "", '5', true},
        {0, "", 255, false},  {1, "", 255, false},   {2, "", 255, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldAcceptsCharacter(c.fieldType, c.before, c.key), c.accepted)
            << "type " << c.fieldType << " before '" << c.before << "' key " << c.key;
}

// A paste is let into a field when its characters could be typed there one after another.
TEST(FieldFilter, PasteAsIfTyped) {
    // One refused character refuses the whole paste. The rest of the field counts as well: "-2" is
    // refused after "1" because the minus would not come first, and ".2" is refused beside "1.5"
    // because of the second point.
    const struct {
        int fieldType;
        const char* rest;     // the field's text besides the selection the paste replaces
        const char* pasted;
        bool accepted;
    } cases[] = {
        {2, "", "$1,250.50", true}, {2, "", "12a", false},   {2, "1", "-2", false}, {2, "", "-2.5%", true},
        {2, "1.5", ".2", false},     {2, "", "1\n2", false}, {2, "", "", true},     {1, "", "abc", true},
        {1, "", "a1", false},        {0, "", "a1", true},     {0, "", "\xff", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vantrel::fieldAcceptsPaste(c.fieldType, c.rest, c.pasted), c.accepted)
            << "type " << c.fieldType << " rest '" << c.rest << "' pasted '" << c.pasted << "'";
}

TEST(FieldTotals, BalanceToleranceIsHalfAUnitOfTheSeventhDigit) {
    using vantrel::balanceIsSettled;
    EXPECT_TRUE(balanceIsSettled(0, 100));
    EXPECT_TRUE(balanceIsSettled(-1.19209289550781E-07, 1));
    // For a total of 100 the seventh digit is worth 0.0001, so half of it is 0.00005: 4.9e-5
    // counts as settled and 6e-5 does not.
    EXPECT_TRUE(balanceIsSettled(4.9e-5, 100));
    EXPECT_FALSE(balanceIsSettled(6e-5, 100));
    EXPECT_FALSE(balanceIsSettled(66.7000007629395, 100));
    // A total of zero has no digits to measure by, so even a tiny remainder is not settled.
    EXPECT_FALSE(balanceIsSettled(1e-7, 0));
}

// By default the fields are numeric, have no required total and allow a range so wide that it does
// not get in the way. A test therefore sets only the rule it is about.
class NumericFieldsTest : public AnswersTest {
protected:
    // One question of n fields of `length` characters.
    void startFields(int n, int16_t length, int16_t fieldType = 2, double total = 0, double minimum = -1e9,
                     double maximum = 1e9) {
        SurveyBuilder b = plainSurvey();
        std::vector<std::string> labels;
        for (int i = 1; i <= n; ++i) labels.push_back("Field " + std::to_string(i));
        FixtureQuestion q = FixtureQuestion::multiField("Split", "Split the points.", labels, length, fieldType);
        q.mustEqualTotal = total;
        q.minValue = minimum;
        q.maxValue = maximum;
        b.addQuestion(q);
        // Next needs a question to go to, so that a move that is allowed can be told from one that
        // is held.
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
    forms::TextBox& field(int i) { return main().textBoxFieldQTY(i); }
};

// The fields are kept as one text of fixed widths, 4 × 5 = 20 characters here. Field 3 starts
// after the first 10, so its "12" is followed by 3 blanks of its own and 5 of field 4.
TEST_F(NumericFieldsTest, FieldTextKeepsEveryFieldAtItsWidth) {
    startFields(4, 5);
    EXPECT_TRUE(notAnswered());
    EXPECT_EQ(kept(1), std::string(20, ' '));
    ASSERT_TRUE(field(3).typeText("12"));
    EXPECT_EQ(kept(1), std::string(10, ' ') + "12" + std::string(8, ' '));
    EXPECT_FALSE(notAnswered());
    field(3).pressKey(forms::key::Backspace);
    field(3).pressKey(forms::key::Backspace);
    // Erasing brings back the blanks, and a text of blanks alone counts as no answer.
    EXPECT_EQ(kept(1), std::string(20, ' '));
    EXPECT_TRUE(notAnswered());

    field(1).typeText("123456789");   // the field takes 5 characters
    EXPECT_EQ(field(1).text(), "12345");
    field(4).typeText("7");
    const auto s = saveAndRead();
    const auto r = s.response(1);
    // All 20 characters are stored, trailing blanks included, because the position in the text is
    // what tells the fields apart.
    EXPECT_EQ(r.textRefs[1], 20);
    EXPECT_EQ(s.text(r.values[1], 20), "12345" + std::string(10, ' ') + "7    ");
}

TEST_F(NumericFieldsTest, FieldsComeBackWhenTheQuestionIsShownAgain) {
    startFields(2, 6);
    field(2).typeText("42");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    // The padding is taken off when the text is split again: the empty field shows nothing, not
    // six blanks.
    EXPECT_EQ(field(1).text(), "");
    EXPECT_EQ(field(2).text(), "42");
    EXPECT_TRUE(field(1).hasFocus());
    EXPECT_FALSE(notAnswered());
}

// 60 + 30 leaves a balance of 10, so Next is held and the focus returns to the first field.
// Changing 30 to 40 settles the balance and the move goes through.
TEST_F(NumericFieldsTest, TotalsBarFollowsTheFields) {
    startFields(3, 6, 2, 100);
    EXPECT_TRUE(main().frameSumTotal.visible());
    // The bar stands in the answer line's place: the line hides while the bar shows.
    EXPECT_FALSE(main().labelAnswerInfo.visible());
    EXPECT_EQ(main().labelMustEqualValue.caption(), "100");
    field(1).typeText("60");
    field(2).typeText("30");
    EXPECT_EQ(main().labelTotalValue.caption(), "90");
    EXPECT_EQ(main().labelBalanceValue.caption(), "10");
    // The message comes up during the click, so its answer must be arranged first.
    host.expectMsgBox("Invalid Answer", "Total does NOT add up to 100", forms::MsgResult::OK);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(field(1).hasFocus());
    field(2).replaceText("40");
    EXPECT_EQ(main().labelTotalValue.caption(), "100");
    EXPECT_EQ(main().labelBalanceValue.caption(), "0");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 2);
    // The next question has no fields, so the bar must give its place back to the answer line.
    EXPECT_FALSE(main().frameSumTotal.visible());
    EXPECT_TRUE(main().labelAnswerInfo.visible());
}

// The entry is read as a float, and 33.3 becomes about 33.29999924. Subtracted from 100 as a
// double it leaves 66.7000007629395, while the total is still shown as 33.3.
TEST_F(NumericFieldsTest, SingleEntryWithDecimalsShowsTheDoubleRemainder) {
    startFields(2, 6, 2, 100);
    field(1).typeText("33.3");
    EXPECT_EQ(main().labelTotalValue.caption(), "33.3");
    EXPECT_EQ(main().labelBalanceValue.caption(), "66.7000007629395");
    field(2).typeText("66.7");
    EXPECT_EQ(main().labelBalanceValue.caption(), "0");
}

// A tenth has no exact binary form, so ten of them miss 1 by a tiny amount. That is below half a
// unit of the seventh digit, 0.0000005 for a total of 1, so Next lets it pass.
TEST_F(NumericFieldsTest, TenTenthsAddUpToOne) {
    startFields(10, 4, 2, 1);
    for (int i = 1; i <= 10; ++i) field(i).typeText(".1");
    // The remainder is shown as computed; leaving the question accepts it.
    EXPECT_NE(main().labelBalanceValue.caption(), "0");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 2);
}

// With every field empty the question counts as unanswered and the total is not checked, although
// 0 is not 100.
TEST_F(NumericFieldsTest, UnansweredQuestionIsNotHeldByItsTotal) {
    startFields(2, 6, 2, 100);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 2);
}

// A total of 100 brings no bar for field types 0 and 1, and numeric fields have none when the
// total is 0.
TEST_F(NumericFieldsTest, BarOnlyForNumericFieldsWithATotal) {
    for (int16_t type : {0, 1}) {
        startFields(2, 6, type, 100);
        EXPECT_FALSE(main().frameSumTotal.visible()) << "field type " << type;
        EXPECT_TRUE(main().labelAnswerInfo.visible()) << "field type " << type;
    }
    startFields(2, 6, 2, 0);
    EXPECT_FALSE(main().frameSumTotal.visible());
    EXPECT_TRUE(main().labelAnswerInfo.visible());
}

// The limits are 5 and 100, and both are allowed values. 3 is too low and turns blue, 150 is too
// high and turns red, and one message names both limits.
TEST_F(NumericFieldsTest, RangeCheckColoursAndReportsBothLimits) {
    startFields(4, 6, 2, 0, 5, 100);
    field(1).typeText("3");
    field(2).typeText("150");
    field(3).typeText("100");
    host.expectMsgBox("Invalid Entry", "Maximum Value Allowed = 100\r\nMinimum Value Allowed = 5", forms::MsgResult::OK);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(field(1).foreColor(), forms::rgb(0, 0, 255));
    EXPECT_EQ(field(2).foreColor(), vantrel::WarningRed);
    EXPECT_NE(field(3).foreColor(), vantrel::WarningRed);
    EXPECT_NE(field(4).foreColor(), forms::rgb(0, 0, 255));   // empty: not reported
    field(2).pressKey(forms::key::Backspace);
    // Changing the field puts its normal colour back at once, before the range is checked again.
    EXPECT_EQ(field(2).foreColor(), forms::colors::WindowText);
    field(1).replaceText("5");
    field(2).replaceText("10");
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 2);
}

// The entry reads as the largest float, which is below the maximum of 1e300. Comparing the value
// alone would let it through, so the overflow itself has to count as too high. The total of 50 is
// missed as well, but the range message is the one that comes.
TEST_F(NumericFieldsTest, HundredDigitEntryIsReportedNotCrashed) {
    startFields(2, 100, 2, 50, 0, 1e300);
    field(1).typeText(std::string(100, '9'));
    EXPECT_EQ(field(1).text().size(), 100u);
    host.expectMsgBox("Invalid Entry", "Maximum Value Allowed = 1E+300\r\nMinimum Value Allowed = 0",
                      forms::MsgResult::OK);
    ASSERT_TRUE(main().buttonNextQuestion.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(field(1).foreColor(), vantrel::WarningRed);
}

TEST_F(NumericFieldsTest, TypingFilterInTheFields) {
    startFields(2, 10);
    // The minus is dropped because it does not come first, and so are the letter, the second point
    // and the second quote. The ten characters left just fill the field.
    field(1).typeText("$-1a2.3.4''5%,");
    EXPECT_EQ(field(1).text(), "$12.34'5%,");
    startFields(2, 10, 1);
    field(1).typeText("ab12c");
    EXPECT_EQ(field(1).text(), "abc");
}

TEST_F(NumericFieldsTest, PastedSegmentMarkIsReplaced) {
    startFields(2, 10, 0);
    // Typed, this character would be refused; a paste is kept, with a question mark in its place.
    field(1).paste(std::string("a") + FF + "b");
    EXPECT_EQ(field(1).text(), "a?b");
    EXPECT_EQ(kept(1).substr(0, 3), "a?b");
}

// Thirteen fields make two columns with seven in the left one. Rows are 390 apart, so field 7
// stands six rows below the first and field 8 starts the right column.
TEST_F(NumericFieldsTest, LayoutInOneAndTwoColumns) {
    startFields(13, 5);
    for (int i = 1; i <= 13; ++i) EXPECT_TRUE(field(i).visible()) << i;
    EXPECT_FALSE(field(14).visible());
    EXPECT_EQ(field(1).left(), 45);
    EXPECT_EQ(field(7).top(), 135 + 390 * 6);
    EXPECT_EQ(field(8).top(), 135);   // the right column starts at the top again
    EXPECT_EQ(field(8).left(), main().frameAnswers.width() / 2 + 15);
    EXPECT_EQ(main().textBoxAnswer(8).left(), field(8).left() + field(8).width() + 30);
    EXPECT_EQ(main().labelAnswerInfo.caption(), "Type your answers in the textboxes above.");

    startFields(10, 40);
    const double wide = field(1).width();
    EXPECT_EQ(field(1).maxLength(), 40);
    startFields(20, 40);
    EXPECT_LT(field(1).width(), wide);   // capped at 15 digits in two columns
    // The narrower box limits only what is visible at once; the field still takes all 40
    // characters.
    EXPECT_EQ(field(1).maxLength(), 40);
}

// With a length of 0 the fields would have no width in the kept text. The whole survey is refused
// when it is opened, not when question 2 is reached.
TEST_F(NumericFieldsTest, QuestionWithoutFieldLengthIsRefusedAtOpen) {
    SurveyBuilder b = plainSurvey();
    b.addQuestion(FixtureQuestion::info("Intro", "Hello."));
    b.addQuestion(FixtureQuestion::multiField("Budget", "Split it.", {"A", "B"}, 0));
    path = write(b);
    std::string message, title;
    // A script is used because only part of the message is checked. It has to be set before the
    // launch, since the box comes up while the survey is being opened.
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        message = box.text;
        title = box.title;
        return forms::MsgResult::OK;
    });
    launch(path);
    EXPECT_EQ(title, "Damaged Question");
    EXPECT_NE(message.find("Question 2 (Budget)"), std::string::npos) << message;
    EXPECT_FALSE(state->sdbOpen);
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
}

}  // namespace
}  // namespace vantrel_testing
