// The answer preview of the editor: layouts per type and the trial clicks on answer buttons.
#include "editor_test_support.h"

using namespace editor_test;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;

namespace {

// Builds n answers labelled "Answer 1" to "Answer n". The 0 stored with each one is its skip
// target, meaning none.
std::vector<FixtureAnswer> answers(int n) {
    std::vector<FixtureAnswer> out;
    for (int i = 1; i <= n; ++i) out.push_back({"Answer " + std::to_string(i), 0});
    return out;
}

// Scale points carry bare numbers as labels, so a test can check a button's caption against its
// position.
std::vector<FixtureAnswer> points(int n) {
    std::vector<FixtureAnswer> out;
    for (int i = 1; i <= n; ++i) out.push_back({std::to_string(i), 0});
    return out;
}

// The numbers in the trailing comments are the question numbers the tests pass to showQuestion, so
// a question inserted in the middle shifts the later ones and breaks their expectations. The
// letters argument goes into the survey header: 0 gives mark captions, 1 gives A, B, C.
survey_testing::SurveyBuilder previewSurvey(int16_t letters) {
    survey_testing::SurveyBuilder b;
    b.header().options.useLetterLabels = letters;
    b.addQuestion(FixtureQuestion::singleChoice("S12", "Q", answers(12)));                   // 1
    b.addQuestion(FixtureQuestion::singleChoice("S13", "Q", answers(13)));                   // 2
    b.addQuestion(FixtureQuestion::singleChoice("S24", "Q", answers(24)));                   // 3
    b.addQuestion(FixtureQuestion::singleChoice("S25", "Q", answers(25)));                   // 4
    auto listed = FixtureQuestion::singleChoice("S5L", "Q", answers(5));
    // Five answers would fit as buttons; this style alone moves the single choice into the combo
    // box. For the multiple-choice questions below, the same value selects the list box instead.
    listed.displayStyle = 1;
    b.addQuestion(listed);                                                                   // 5
    auto m20 = FixtureQuestion::multipleChoice("M20", "Q", answers(20));
    m20.displayStyle = 1;
    b.addQuestion(m20);                                                                      // 6
    // Differs from question 6 just by the extra length of 10, for which the layout test expects a
    // list 540 lower: 4350 instead of 4890.
    auto m20o = FixtureQuestion::multipleChoice("M20O", "Q", answers(20), 10);
    m20o.displayStyle = 1;
    b.addQuestion(m20o);                                                                     // 7
    auto m5 = FixtureQuestion::multipleChoice("M5", "Q", answers(5));
    m5.displayStyle = 1;
    b.addQuestion(m5);                                                                       // 8
    // Thirty points are stored on purpose, more than the 24 the editor keeps when it shows a
    // rating.
    b.addQuestion(FixtureQuestion::rating("R30", "Q", points(30), "L", "R", "C"));           // 9
    b.addQuestion(FixtureQuestion::slider("SL7", "Q", points(7), "L", "R", "C"));            // 10
    // The lengths sit on both sides of the two height steps: 78 and 79 around the first, 114 and
    // 115 around the second.
    for (int16_t n : {78, 79, 114, 115}) b.addQuestion(FixtureQuestion::openEnded("O", "Q", n));   // 11..14
    b.addQuestion(FixtureQuestion::dualScale("D", "Q", {"a", "b", "c", "d", "e"}, {"f", "g", "h", "i", "j"}, "H1",
                                             "H2", 10));                                     // 15
    b.addQuestion(FixtureQuestion::ranking("Rank", "Q", {"w", "x", "y", "z"}));              // 16
    b.addQuestion(FixtureQuestion::singleChoice("S4", "Q", answers(4)));                     // 17
    return b;
}

}  // namespace

TEST_F(EditorFixture, ChoicesAreLaidOutInColumnsOrAsLists) {
    open(previewSurvey(0).write(dir.path(), "Poll"));
    auto& f = form();
    showQuestion(1);
    EXPECT_TRUE(f.button(12).visible());
    EXPECT_FALSE(f.button(13).visible());
    EXPECT_EQ(f.button(12).left(), 930);
    // Rows are 390 apart and start at 120, so the twelfth button is at 120 + 390 * 11 = 4410,
    // still in a single column.
    EXPECT_EQ(f.button(12).top(), 120 + 390 * 11);
    EXPECT_EQ(f.textBoxAnswer(12).left(), f.button(12).width() + 960);
    showQuestion(2);
    // Thirteen answers no longer fit one column and split 7 + 6: button 7 ends the left column and
    // button 8 starts the right one at the top.
    EXPECT_EQ(f.button(7).left(), 30);
    EXPECT_EQ(f.button(7).top(), 120 + 390 * 6);
    EXPECT_EQ(f.button(8).left(), 5970);
    EXPECT_EQ(f.button(8).top(), 120);
    EXPECT_EQ(f.textBoxAnswer(8).width(), 5490);
    showQuestion(3);
    // Twenty-four answers split 12 + 12, so the right column starts at button 13.
    EXPECT_EQ(f.button(13).left(), 5970);
    EXPECT_TRUE(f.button(24).visible());
    // Two ways into the combo box: question 4 has 25 answers, one more than the two columns take,
    // and question 5 asks for it by its display style.
    for (int q : {4, 5}) {
        showQuestion(q);
        EXPECT_TRUE(f.comboBoxAnswers.visible()) << q;
        EXPECT_FALSE(f.button(1).visible()) << q;
        EXPECT_FALSE(f.listBoxAnswers.visible()) << q;
    }
    for (auto [q, height] : {std::pair{6, 4890}, {7, 4350}, {8, 1380}}) {
        showQuestion(q);
        EXPECT_TRUE(f.listBoxAnswers.visible()) << q;
        EXPECT_EQ(f.listBoxAnswers.height(), height) << q;
    }
}

TEST_F(EditorFixture, ScalesOpenEndedAndDualScaleLayouts) {
    open(previewSurvey(0).write(dir.path(), "Poll"));
    auto& f = form();
    showQuestion(9);
    // The stored 30 is cut to 24 in the record held in memory once the question is shown.
    EXPECT_EQ(designer.questionRecord().answerCount, 24);
    EXPECT_TRUE(f.buttonRate(24).visible());
    EXPECT_TRUE(f.frameNumeric.visible());
    EXPECT_EQ(f.buttonRate(2).caption(), "2");
    showQuestion(10);
    EXPECT_TRUE(f.frameScroll.visible());
    EXPECT_EQ(f.scrollBarAnswerOption.max(), 1429);
    EXPECT_EQ(f.scrollBarAnswerOption.value(), 1415);
    // The box grows in steps with the stored length. At 115 the expected limit is 0, not 115,
    // unlike the three shorter lengths, which are passed on as they are.
    for (auto [q, height, limit] : {std::tuple{11, 285, 78}, {12, 540, 79}, {13, 540, 114}, {14, 1465, 0}}) {
        showQuestion(q);
        EXPECT_TRUE(f.frameVerbatim.visible()) << q;
        EXPECT_EQ(f.textBoxVerbatim.height(), height) << q;
        EXPECT_EQ(f.textBoxVerbatim.maxLength(), limit) << q;
        EXPECT_EQ(f.frameVerbatim.height(), height + 180) << q;
    }
    // Still looks at question 14, the last one the loop showed.
    EXPECT_EQ(f.textBoxVerbatim.width(), f.frameQuestion.width() - 105);
    showQuestion(15);
    // Dual-scale rows start at 900 instead of 120. With five answers per scale, button 6 is the
    // first of the right column.
    EXPECT_EQ(f.button(1).top(), 900);
    EXPECT_EQ(f.button(6).left(), 5970);
    EXPECT_EQ(f.button(6).top(), 900);
    // Answers 5 and 10 close their columns and are coloured differently because the question has
    // an Other length of 10; answer 4 is the ordinary colour for comparison.
    EXPECT_EQ(f.textBoxAnswer(5).backColor(), forms::colors::ActiveTitleBar);
    EXPECT_EQ(f.textBoxAnswer(10).backColor(), forms::colors::ActiveTitleBar);
    EXPECT_EQ(f.textBoxAnswer(4).backColor(), forms::colors::WindowBackground);
    EXPECT_EQ(f.textBoxAnswerOther1.top(), f.textBoxAnswer(5).top());
    EXPECT_EQ(f.textBoxAnswerOther2.left(), f.textBoxAnswer(10).left());
    EXPECT_TRUE(f.textBox2ScalesLeft.visible());
    // Other boxes open and close from the last answer of each column.
    EXPECT_FALSE(f.textBoxAnswerOther1.visible());
    ASSERT_TRUE(f.button(5).click());
    EXPECT_TRUE(f.textBoxAnswerOther1.visible());
    ASSERT_TRUE(f.button(5).click());
    EXPECT_FALSE(f.textBoxAnswerOther1.visible());
}

TEST_F(EditorFixture, TrialClicksMarkChoicesAndNumberRanks) {
    open(previewSurvey(0).write(dir.path(), "Poll"));
    auto& f = form();
    showQuestion(17);
    // Without letter labels, "m" is the caption of an unmarked choice and "l" that of a marked
    // one, which is what filled() looks for.
    EXPECT_EQ(f.button(1).caption(), "m");
    f.button(2).click();
    f.button(3).click();
    auto filled = [&] {
        std::vector<int> out;
        for (int i = 1; i <= 4; ++i)
            if (f.button(i).caption() == "l") out.push_back(i);
        return out;
    };
    // A single choice holds one mark, so clicking 3 took the mark away from 2.
    EXPECT_EQ(filled(), std::vector<int>{3});
    // A second click on the marked answer clears it and leaves the question with no choice.
    f.button(3).click();
    EXPECT_TRUE(filled().empty());

    showQuestion(16);
    // Ranks follow the order of the clicks: 3 gets "1", 1 gets "2" and 4 gets "3". Read by button
    // number, that is "2", "", "1", "3".
    for (int k : {3, 1, 4}) f.button(k).click();
    auto ranks = [&] {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i) out.push_back(f.button(i).caption());
        return out;
    };
    EXPECT_EQ(ranks(), (std::vector<std::string>{"2", "", "1", "3"}));
    // Taking a rank back leaves a gap; the other ranks are not renumbered.
    f.button(3).click();
    EXPECT_EQ(ranks(), (std::vector<std::string>{"2", "", "", "3"}));
    // The next click fills the lowest free rank, so button 2 gets "1" and not "4".
    f.button(2).click();
    EXPECT_EQ(ranks(), (std::vector<std::string>{"2", "1", "", "3"}));
}

TEST_F(EditorFixture, LetterLabelsAndQuestionKeys) {
    open(previewSurvey(1).write(dir.path(), "Poll"));
    auto& f = form();
    showQuestion(17);
    EXPECT_EQ(f.button(1).caption(), "A");
    EXPECT_EQ(f.button(4).caption(), "D");
    f.button(2).click();
    // With letters on, the caption stays "B" after a click, so a mark cannot be read from the
    // caption here as filled() does in the test above.
    EXPECT_EQ(f.button(2).caption(), "B");
    // PgDn on the last question and PgUp on the first do nothing; F8 while an action is pending neither.
    f.scrollBarQuestion.pressKey(forms::key::PageDown);
    EXPECT_EQ(designer.currentQuestion, 17);
    showQuestion(1);
    f.scrollBarQuestion.pressKey(forms::key::PageUp);
    EXPECT_EQ(designer.currentQuestion, 1);
    f.scrollBarQuestion.pressKey(forms::key::PageDown);
    EXPECT_EQ(designer.currentQuestion, 2);
    EXPECT_EQ(f.labelQNumberShow.caption(), "2");
    ASSERT_TRUE(f.buttonModifyQuestion.click());
    f.button(1).pressKey(forms::key::F8);
    EXPECT_EQ(designer.currentQuestion, 2);
    ASSERT_TRUE(f.buttonActionCancel.click());
    // A layout asked for while the combos are being filled changes nothing.
    const bool before = f.frameAnswers.visible();
    // Set by hand to imitate the state during a fill; -1 stands for true. The dual-scale layout
    // asked for next would otherwise show its heading boxes over question 2.
    editor.fillingControls = -1;
    f.showEditorDualScale();
    EXPECT_EQ(f.frameAnswers.visible(), before);
    EXPECT_FALSE(f.textBox2ScalesLeft.visible());
    editor.fillingControls = 0;
}
