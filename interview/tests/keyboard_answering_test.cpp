// Keyboard answering: every question type answered with keys alone, the answer keys by question
// type, and the keys of the list controls and the Other boxes.
#include "answer_test_support.h"

namespace vantrel_testing {
namespace {

using forms::key::F8;
using forms::key::PageDown;
using forms::key::Tab;

// Keys go through the host to whichever control has the focus, never to a named control, so each
// test must first bring the focus to the right place. An Other box that has opened, for example,
// takes the letters that would otherwise choose answers.
class KeyboardTest : public AnswersTest {
protected:
    bool press(int keyCode) { return host.pressKey(keyCode); }
    // The cast keeps a char above 127 from turning into a negative key code.
    bool press(char letter) { return host.pressKey(static_cast<unsigned char>(letter)); }
    // Tab until `control` has the focus.
    void tabTo(forms::Control& control) {
        // The limit of 200 makes a control that Tab cannot reach fail the test instead of looping
        // forever.
        for (int i = 0; i < 200 && !control.hasFocus(); ++i) press(Tab);
        ASSERT_TRUE(control.hasFocus()) << control.displayName();
    }
    // The closing info question gives the last tested question somewhere to go, so a move forward
    // from it does not end the interview.
    void startSingle(std::vector<FixtureQuestion> questions) {
        SurveyBuilder b = plainSurvey();
        for (auto& q : questions) b.addQuestion(q);
        b.addQuestion(FixtureQuestion::info("End", "The end."));
        start(b);
    }
};

// The survey is answered with keys alone, saved, and then checked twice: as decoded answers, and
// byte for byte against what the fixture builder encodes.
TEST_F(KeyboardTest, EveryTypeAnsweredFromTheKeyboardIsStoredExactly) {
    SurveyBuilder b = plainAllTypes();
    // The clock is set before the survey starts, so the date and time of the stamp are known at
    // the end.
    host.setNow({2024, 1, 2, 10, 11, 12});
    start(b);
    ASSERT_EQ(shownQuestion(), 1);
    press(F8);                       // instruction text
    ASSERT_EQ(shownQuestion(), 2);
    press('D');                      // single choice: Other, its box takes the keys
    host.typeText("Teal 7");
    press(PageDown);
    ASSERT_EQ(shownQuestion(), 3);
    press('A');
    press('C');
    press('D');                      // multiple choice: Other opens its box
    host.typeText("Fig 7");
    press(F8);
    ASSERT_EQ(shownQuestion(), 4);
    press('3');                      // rating scale
    press(F8);
    ASSERT_EQ(shownQuestion(), 5);
    press('4');                      // slider: step 4
    press(PageDown);
    ASSERT_EQ(shownQuestion(), 6);
    ASSERT_TRUE(main().button(1).hasFocus());   // ranking: the screen opens on its first button
    tabTo(main().button(3));         // Tab moves between the buttons and Space presses one
    // Button 3 is pressed first and gets rank 1, then button 1 gets rank 2. Button 2 is left
    // alone, hence the expected ranks {2, 0, 1}.
    press(forms::key::Space);
    tabTo(main().button(1));
    press(forms::key::Space);
    press(forms::key::Enter);        // Enter on a ranking button goes on; it ranks nothing
    ASSERT_EQ(shownQuestion(), 7);
    host.typeText("95");             // numeric fields: 100 required
    press(Tab);
    host.typeText("5");
    press(F8);
    ASSERT_EQ(shownQuestion(), 8);
    host.typeText("Remark number 7 with a few words   ");
    press(PageDown);
    ASSERT_EQ(shownQuestion(), 9);
    press('F');                      // dual scale: the right column's Other
    host.typeText("Is");
    // Without this Tab the C below would become part of the Other text instead of an answer.
    press(Tab);                      // out of the Other box
    press('C');                      // the left column's Other
    host.typeText("Was 7");
    // Both windows come up while the last F8 is being handled, so their answers must be arranged
    // before that key.
    closeThankYouAlways();
    answerConfirm(vantrel::endSave);
    press(F8);                       // past the last question: Finish

    const auto stored = survey_testing::readSurvey(path);
    ASSERT_EQ(stored.header.respondentCount, 1);
    const survey_testing::FixtureRespondent got = stored.respondent(1);
    // Respondent 7 of the fixture is the base, which is why the typed texts carry a 7. The lines
    // below change the parts that were answered differently here.
    survey_testing::FixtureRespondent expected = SurveyBuilder::allTypesRespondent(7);
    expected.comment.clear();
    expected.answers[4].choice = 3;
    expected.answers[5].choice = 4;
    expected.answers[6].ranks = {2, 0, 1};
    expected.answers[7].fields = {"95", "5"};
    expected.answers[9].column2 = 6;   // the right column's Other answer, with its text
    // This loop looks only at the expected questions. An extra stored answer would show up in the
    // byte comparison further down.
    for (const auto& [q, answer] : expected.answers) {
        ASSERT_TRUE(got.answers.count(q)) << "question " << q;
        EXPECT_EQ(got.answers.at(q), answer) << "question " << q;
    }

    // The bytes: the same respondent encoded by the fixture builder.
    SurveyBuilder reference = plainAllTypes();
    // The builder takes over the stored stamp, so the records can be equal. The stamp's own date
    // and time are checked separately at the end.
    expected.stamp = stored.response(1).stamp;
    reference.addRespondent(expected);
    std::string texts = survey_testing::textStoreHeader(true);
    // The call also adds the respondent's texts to the string passed in, so it has to come before
    // the text comparison.
    const std::string record = reference.responseBytes(1, texts);
    EXPECT_EQ(stored.rdb, record);
    // The first 160 characters are the header of the text store and are left out; only the texts
    // after it must match.
    EXPECT_EQ(stored.tdb.substr(160), texts.substr(160));
    EXPECT_EQ(stored.response(1).stamp.substr(0, 10), "01-02-2024");
    EXPECT_EQ(stored.response(1).stamp.substr(11, 8), "10:11:12");
}

// Zero stands for answer 10 on a ten-point scale, does nothing on a nine-point one, and moves a
// slider to its low end.
TEST_F(KeyboardTest, ZeroKeyByQuestionType) {
    startSingle({FixtureQuestion::rating("Ten", "Ten points.", answers(10), "", "", ""),
                 FixtureQuestion::rating("Nine", "Nine points.", answers(9), "", "", ""),
                 FixtureQuestion::slider("Slide", "Slide.", answers(5), "", "", "")});
    press('0');
    EXPECT_EQ(chosen(1), 10);
    press(F8);
    press('0');
    EXPECT_EQ(chosen(2), 0);
    press('9');
    EXPECT_EQ(chosen(2), 9);
    press(F8);
    press('0');
    // The slider values start at 1401 and rise by 4 a step: 0 gives 1401, and 3 gives 1401 + 12 =
    // 1413.
    EXPECT_EQ(chosen(3), 1401);
    press('3');
    EXPECT_EQ(chosen(3), 1413);
    // Going back to 0 first makes the letter prove itself; otherwise the value would already be
    // 1413.
    press('0');
    press('C');                      // a letter works like the digit of its number
    EXPECT_EQ(chosen(3), 1413);
    press('F');                      // beyond the scale: nothing
    EXPECT_EQ(chosen(3), 1413);
}

// Digit 2 means 1401 + 8 = 1409, where this slider already stands. Nothing moves, so the question
// stays unanswered.
TEST_F(KeyboardTest, SliderDigitOnTheMiddleIsNoMove) {
    startSingle({FixtureQuestion::slider("Slide", "Slide.", answers(4), "", "", "")});
    EXPECT_EQ(main().scrollBarAnswerOption.value(), 1409);
    press('2');
    EXPECT_EQ(chosen(1), 0);
    EXPECT_TRUE(notAnswered());
}

TEST_F(KeyboardTest, LettersBeyondTheAnswersAndYZDoNothing) {
    startSingle({FixtureQuestion::multipleChoice("Many", "Pick.", answers(4))});
    for (char c : {'E', 'Y', 'Z'}) press(c);
    EXPECT_EQ(state->answers().choiceLists[1], "");
    press('B');
    // Only B was pressed, so the leading 1 is not answer 1. Pressing B again leaves an empty text,
    // not a list with a zero in it.
    EXPECT_EQ(state->answers().choiceLists[1], "1  2  ");
    press('B');
    EXPECT_EQ(state->answers().choiceLists[1], "");
}

// The 2 of the main row would choose answer 2 here; the keypad has key codes of its own.
TEST_F(KeyboardTest, KeypadDigitsAreNoAnswerKeys) {
    startSingle({FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", "")});
    press(forms::key::Numpad0 + 2);
    EXPECT_EQ(chosen(1), 0);
}

// With display style 1 the answers stand in a drop-down or a list. While it has the focus,
// letters, arrows and Space choose nothing, yet F8 still moves on.
TEST_F(KeyboardTest, DropDownAndListConsumeEveryKey) {
    FixtureQuestion single = FixtureQuestion::singleChoice("One", "Pick one.", answers(3));
    single.displayStyle = 1;
    FixtureQuestion many = FixtureQuestion::multipleChoice("Many", "Pick.", answers(3));
    many.displayStyle = 1;
    startSingle({single, many});
    forms::ComboBox& combo = main().comboBoxAnswers;
    ASSERT_TRUE(combo.setFocus());
    press('B');
    press(forms::key::Down);
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(chosen(1), 0);
    press(F8);
    ASSERT_EQ(shownQuestion(), 2);
    forms::ListBox& list = main().listBoxAnswers;
    ASSERT_TRUE(list.setFocus());
    press('A');
    press(forms::key::Down);
    press(forms::key::Space);
    EXPECT_EQ(state->answers().choiceLists[2], "");
}

TEST_F(KeyboardTest, OtherBoxTakesLettersAsTextAndPassesMoves) {
    startSingle({FixtureQuestion::singleChoice("One", "Pick one.", answers(3), 10)});
    press('C');
    ASSERT_TRUE(main().textBoxAnswerOther1.hasFocus());
    host.typeText("AB1");
    // A, B and 1 are all answer keys elsewhere, but the choice stays at 3 because the box took
    // them as text.
    EXPECT_EQ(chosen(1), 3);
    EXPECT_EQ(kept(1), "AB1");
    press(forms::key::F7);
    EXPECT_EQ(shownQuestion(), 1);   // Previous on question 1 only beeps
    press(F8);
    EXPECT_EQ(shownQuestion(), 2);
}

TEST_F(KeyboardTest, HelpKeyOpensTheProgramsTopic) {
    startSingle({FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", "")});
    press(forms::key::F1);
    ASSERT_EQ(host.helpCalls().size(), 1u);
    EXPECT_EQ(host.helpCalls()[0].key, "Vantrel");
    EXPECT_EQ(chosen(1), 0);
}

// Discarding the interview returns to the start screen. The Exit button gets the focus so that the
// keys have a control to land on there.
TEST_F(KeyboardTest, KeysOnTheStartScreenChooseNothing) {
    SurveyBuilder b = plainSurvey();
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
    path = write(b, "Keys");
    launch(path);
    closeThankYouAlways();
    finishWith(vantrel::endDiscard);
    ASSERT_FALSE(main().buttonFinishSurvey.visible());
    ASSERT_TRUE(main().buttonExitSurvey.setFocus());
    press('1');
    press(F8);
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(survey_testing::readSurvey(path).header.respondentCount, 0);
}

}  // namespace
}  // namespace vantrel_testing
