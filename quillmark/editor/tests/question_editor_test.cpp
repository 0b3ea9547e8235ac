// The question editor: fields into records and back, the six actions with and without stored
// responses, the exclusive hold and the record lock, and the refusals.
#include <algorithm>
#include <functional>

#include "editor_test_support.h"
#include "platform/basic/basic.h"
#include "quillmark/editor/question_commit.h"

using namespace editor_test;
using quillmark::formQuestionEditor;
using survey_testing::FixtureQuestion;

namespace {

// Keywords are stored padded with spaces to 32 characters. Only the end is trimmed, so a leading
// space in the text would still show up in a comparison.
std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One question type: what is done in the form between Add and Yes, and the record that must come
// out of it.
struct TypeCase {
    const char* name;
    // A failed ASSERT inside such a function leaves just that function, not the test, so the
    // checks on the stored record still run afterwards and may report follow-on failures.
    std::function<void(formQuestionEditor&)> fill;
    // The meaning of fieldLength depends on the type: the length of the Other answer for a single
    // choice, the field size for numeric fields. The count is likewise the text length for an
    // open-ended question.
    int16_t type, count, displayStyle, fieldLength, fieldType;
    double mustEqualTotal;
    std::vector<std::string> answerSegments;   // after the question segment
};

// An open-ended question stores its length as its answer count, with one empty answer for each
// character. "0  " is a skip target of 0 padded to three characters, with no text after it.
std::vector<std::string> emptyAnswers(int n) { return std::vector<std::string>(static_cast<std::size_t>(n), "0  "); }

}  // namespace

// The cases share one survey, which grows by a question each time, so case c becomes question c +
// 1. Reordering the cases can change results, because a new question takes some settings over from
// the one before it.
TEST_F(EditorFixture, EachQuestionTypeFilledInTheEditorGivesItsRecord) {
    const std::vector<TypeCase> cases = {
        {"instruction", [](formQuestionEditor& f) { f.comboBoxRatingType.chooseItem(0); }, 0, 0, 0, 0, 0, 0, {}},
        {"single choice with Other",
         [](formQuestionEditor& f) {
             // The blank line must vanish while the space before "Blue" must stay, which gives two
             // answers and the segment "0   Blue" with three spaces. No type is chosen first
             // because Add starts with a single choice.
             ASSERT_TRUE(f.textBoxAnswers.replaceText("Red\r\n\r\n Blue"));
             ASSERT_TRUE(f.checkBoxOther.click());
             // The proposed length of 100 is not typed by the test, yet it must reach the record
             // as fieldLength.
             EXPECT_EQ(f.textBoxOtherLength.text(), "100");
         },
         1, 2, 0, 100, 0, 0, {"0  Red", "0   Blue"}},
        {"multiple choice as list",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(2);
             ASSERT_TRUE(f.textBoxAnswers.replaceText("A\r\nB\r\nC\r\n"));
             // Item 1 of this combo is the list, stored as display style 1. The line break after
             // "C" must not add a fourth answer.
             ASSERT_TRUE(f.comboBoxDisplayAnswers.chooseItem(1));
         },
         2, 3, 1, 0, 0, 0, {"0  A", "0  B", "0  C"}},
        {"rating numbered from 0",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(3);
             // Item 1 makes the labels start at 0, so the seven default points read 0 to 6 instead
             // of 1 to 7. The choice is stored in displayStyle.
             ASSERT_TRUE(f.comboBoxNumeric.chooseItem(1));
             ASSERT_TRUE(f.textBoxExtremeLeft.replaceText("Bad"));
             ASSERT_TRUE(f.textBoxExtremeRight.replaceText("Good"));
             // The centre text is filled in last and also stored last: after the points come left,
             // right and centre, without the three-character skip target that answers carry.
             ASSERT_TRUE(f.textBoxExtremeCenter.replaceText("Okay"));
         },
         3, 7, 1, 0, 0, 0, {"0  0", "0  1", "0  2", "0  3", "0  4", "0  5", "0  6", "Bad", "Good", "Okay"}},
        {"slider of 4",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(4);
             // The combo counts from 1, so index 3 means 4 points. The centre text is left empty
             // and still takes a segment of its own at the end.
             ASSERT_TRUE(f.comboBoxPossibleAnswers.chooseItem(3));
             ASSERT_TRUE(f.textBoxExtremeLeft.replaceText("Low"));
             ASSERT_TRUE(f.textBoxExtremeRight.replaceText("High"));
         },
         4, 4, 0, 0, 0, 0, {"0  1", "0  2", "0  3", "0  4", "Low", "High", ""}},
        {"ranking of 3",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(5);
             // Index 2 means 3 items. The expected fieldLength of 2 comes from the editor; nothing
             // in this case enters it.
             ASSERT_TRUE(f.comboBoxPossibleAnswers.chooseItem(2));
             ASSERT_TRUE(f.textBoxAnswer(1).replaceText("Price"));
             ASSERT_TRUE(f.textBoxAnswer(2).replaceText("Speed"));
             ASSERT_TRUE(f.textBoxAnswer(3).replaceText("Style"));
         },
         5, 3, 0, 2, 0, 0, {"0  Price", "0  Speed", "0  Style"}},
        {"open-ended of 80",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(7);
             // Index 79 stands for a length of 80, which the record keeps as its answer count.
             ASSERT_TRUE(f.comboBoxPossibleLength.chooseItem(79));
         },
         7, 80, 0, 0, 0, 0, emptyAnswers(80)},
        {"dual scale 2 + 2",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(8);
             // Index 1 means two answers per scale, four in total. Boxes 1 and 2 belong to the
             // left scale, 3 and 4 to the right, and the two headings follow the answers in the
             // record.
             ASSERT_TRUE(f.comboBoxPossible2Scales.chooseItem(1));
             for (int i = 1; i <= 4; ++i)
                 ASSERT_TRUE(f.textBoxAnswer(i).replaceText(std::vector<std::string>{"Fast", "Slow", "Cheap", "Dear"}[i - 1]));
             ASSERT_TRUE(f.textBox2ScalesLeft.replaceText("Speed"));
             ASSERT_TRUE(f.textBox2ScalesRight.replaceText("Cost"));
         },
         8, 4, 0, 0, 0, 0, {"0  Fast", "0  Slow", "0  Cheap", "0  Dear", "Speed", "Cost"}},
        // Last: a new question keeps the multi-field content type of the question before it.
        {"numeric fields",
         [](formQuestionEditor& f) {
             f.comboBoxRatingType.chooseItem(6);
             ASSERT_TRUE(f.comboBoxPossibleAnswers.chooseItem(1));
             ASSERT_TRUE(f.textBoxAnswer(1).replaceText("Adults"));
             ASSERT_TRUE(f.textBoxAnswer(2).replaceText("Children"));
             ASSERT_TRUE(f.textBoxFieldSize.replaceText("6"));
             // Choosing type 2 fills the total with 100, which is stored as mustEqualTotal. In the
             // other cases that total is 0.
             ASSERT_TRUE(f.radioButtonQTYType(2).click());
             EXPECT_EQ(f.textBoxQtyTotal.text(), "100");
         },
         6, 2, 0, 6, 2, 100, {"0  Adults", "0  Children"}},
    };
    // No question is added, so the survey starts as a bare header and the first case also covers
    // Add on an empty survey.
    survey_testing::SurveyBuilder b;
    open(b.write(dir.path(), "Poll"));
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        const TypeCase& t = cases[c];
        ASSERT_TRUE(form().buttonAddQuestion.click());
        ASSERT_TRUE(form().textBoxKeyword.replaceText("K" + std::to_string(c + 1)));
        ASSERT_TRUE(form().textBoxQuestion(0).replaceText("Question?"));
        t.fill(form());
        ASSERT_TRUE(form().buttonActionOK.click());
        const auto s = stored();
        // Stops here if the question was not added, because the index c + 1 below would otherwise
        // reach past the end. Stored questions are counted from 1.
        ASSERT_EQ(s.header.questionCount, static_cast<int16_t>(c + 1));
        const auto& q = s.questions[c + 1];
        EXPECT_EQ(rtrimmed(q.keyword), "K" + std::to_string(c + 1));
        // The full width is checked apart from the text, since rtrimmed() would hide a keyword
        // that was stored too short.
        EXPECT_EQ(q.keyword.size(), 32u);
        EXPECT_EQ(q.type, t.type);
        EXPECT_EQ(q.answerCount, t.count);
        EXPECT_EQ(q.displayStyle, t.displayStyle);
        EXPECT_EQ(q.fieldLength, t.fieldLength);
        EXPECT_EQ(q.fieldType, t.fieldType);
        EXPECT_EQ(q.mustEqualTotal, t.mustEqualTotal);
        // The limits and the matrix flag are the same for the nine types: none of the cases
        // touches them, so the defaults 100, 0 and 0 must be stored.
        EXPECT_EQ(q.maxValue, 100);
        EXPECT_EQ(q.minValue, 0);
        EXPECT_EQ(q.matrixFlag, 0);
        // The question text comes first, with a skip target of its own in front: "0  " and then
        // the text.
        std::vector<std::string> expected{"0  Question?"};
        expected.insert(expected.end(), t.answerSegments.begin(), t.answerSegments.end());
        EXPECT_EQ(q.segments, expected);
        // The new question is shown afterwards.
        EXPECT_EQ(designer.currentQuestion, static_cast<int32_t>(c + 1));
        // The type combo lists the types in the order of their numbers, so its index equals the
        // stored type.
        EXPECT_EQ(form().comboBoxRatingType.listIndex(), t.type);
    }
}

namespace {

// One question for each type from 0 to 8, in that order, so question q has type q - 1. The tests
// below rely on these positions and on the unusual values set here.
survey_testing::SurveyBuilder nineStoredTypes() {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("Intro", "Welcome to the survey"));
    // The skip target 3, the leading space of " Green" and the Other length 20 are there to be
    // kept by Modify or dropped by Clear, and the tests check which.
    auto single = FixtureQuestion::singleChoice("Colour", "Which colour?", {{"Red", 3}, {" Green", 0}, {"Other", 0}}, 20);
    // The skip target of the question itself, found in the first three characters of its first
    // segment.
    single.skipTarget0 = 2;
    b.addQuestion(single);
    auto multiple = FixtureQuestion::multipleChoice("Pets", "Which pets?", {{"Cat", 0}, {"Dog", 0}});
    multiple.displayStyle = 1;
    b.addQuestion(multiple);
    // The second point skips to 5, so that Clear can be seen to keep a target in the middle of a
    // scale.
    b.addQuestion(FixtureQuestion::rating("Service", "Rate us", {{"1", 0}, {"2", 5}, {"3", 0}, {"4", 0}, {"5", 0}}, "Poor",
                                          "Great", ""));
    b.addQuestion(FixtureQuestion::slider("Mood", "How do you feel?", {{"1", 0}, {"2", 0}, {"3", 0}}, "Sad", "Happy", "So-so"));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank these", {"Price", "Speed", "Style"}));
    b.addQuestion(FixtureQuestion::multiField("People", "How many?", {"Adults", "Children"}, 6));
    auto open = FixtureQuestion::openEnded("Remarks", "Anything else?", 100);
    // A value other than the default, so the test that clears this question would notice if saving
    // reset it.
    open.matrixFlag = -1;
    b.addQuestion(open);
    b.addQuestion(FixtureQuestion::dualScale("Compare", "Compare them", {"Fast", "Slow"}, {"Cheap", "Dear"}, "Speed",
                                             "Cost", 10));
    return b;
}

}  // namespace

// First reads the questions into the form, then saves them unchanged. The two halves together show
// that loading and storing are inverse to each other for the nine types.
TEST_F(EditorFixture, StoredQuestionsShowInTheirFieldsAndModifyWritesThemBackUnchanged) {
    const auto builder = nineStoredTypes();
    open(builder.write(dir.path(), "Poll"));
    struct Shown {
        int question;
        const char* keyword;
        const char* text;
        // Only as many boxes as are listed here are compared. For the list box the number of
        // entries is checked as well, so surplus entries from the question shown before would be
        // found.
        std::vector<std::string> answerBoxes;   // textBoxAnswer 1..n
        std::vector<std::string> listed;        // listBoxAnswers
    };
    // The order goes from no answers to three, five, three and four, so the controls are refilled
    // with both longer and shorter lists.
    const std::vector<Shown> shown = {
        {1, "Intro", "Welcome to the survey", {}, {}},
        {2, "Colour", "Which colour?", {"Red", " Green", "Other"}, {"Red", " Green", "Other"}},
        {4, "Service", "Rate us", {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5"}},
        {6, "Order", "Rank these", {"Price", "Speed", "Style"}, {"Price", "Speed", "Style"}},
        {9, "Compare", "Compare them", {"Fast", "Slow", "Cheap", "Dear"}, {"Fast", "Slow", "Cheap", "Dear"}},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.keyword);
        showQuestion(s.question);
        EXPECT_EQ(form().textBoxKeyword.text(), s.keyword);
        EXPECT_EQ(form().textBoxQuestion(0).text(), s.text);
        EXPECT_EQ(form().labelQNumberShow.caption(), std::to_string(s.question));
        for (std::size_t i = 0; i < s.answerBoxes.size(); ++i)
            EXPECT_EQ(form().textBoxAnswer(static_cast<int>(i) + 1).text(), s.answerBoxes[i]);
        ASSERT_EQ(form().listBoxAnswers.listCount(), static_cast<int>(s.listed.size()));
        for (std::size_t i = 0; i < s.listed.size(); ++i) EXPECT_EQ(form().listBoxAnswers.list(static_cast<int>(i)), s.listed[i]);
    }
    showQuestion(4);
    EXPECT_EQ(form().textBoxExtremeLeft.text(), "Poor");
    EXPECT_EQ(form().textBoxExtremeRight.text(), "Great");
    // Five points are index 4, as the combo starts at 1.
    EXPECT_EQ(form().comboBoxPossibleAnswers.listIndex(), 4);
    showQuestion(7);
    EXPECT_EQ(form().textBoxFieldSize.text(), "6");
    EXPECT_TRUE(form().radioButtonQTYType(2).value());
    EXPECT_EQ(form().textBoxQtyTotal.text(), "100");
    showQuestion(8);
    // A stored length of 100 is index 99.
    EXPECT_EQ(form().comboBoxPossibleLength.listIndex(), 99);
    showQuestion(9);
    EXPECT_EQ(form().textBox2ScalesLeft.text(), "Speed");
    EXPECT_EQ(form().textBox2ScalesRight.text(), "Cost");
    // The Other length of a dual scale ticks the box and fills in the length just as it does for a
    // single choice.
    EXPECT_EQ(form().textBoxOtherLength.text(), "10");
    EXPECT_EQ(form().checkBoxOther.value(), 1);

    // Modify and Yes without a change writes every record back byte for byte.
    for (int q = 1; q <= 9; ++q) {
        SCOPED_TRACE(q);
        // Records are 2048 bytes long and the header takes the first, so question q starts at q *
        // 2048: question 2 at byte 4096. The whole record is compared, including bytes that no
        // field in the form shows.
        const std::string before = survey_testing::readFileBytes(path).substr(static_cast<std::size_t>(q) * 2048, 2048);
        showQuestion(q);
        ASSERT_TRUE(form().buttonModifyQuestion.click());
        // Without this check the comparison below would also pass if Modify had not started at
        // all.
        ASSERT_EQ(editor.pendingAction, quillmark::actionModify);
        ASSERT_TRUE(form().buttonActionOK.click());
        EXPECT_EQ(editor.pendingAction, quillmark::actionNone);
        const std::string after = survey_testing::readFileBytes(path).substr(static_cast<std::size_t>(q) * 2048, 2048);
        EXPECT_EQ(after, before);
        EXPECT_EQ(designer.currentQuestion, q);
    }
}

// Skip targets and the matrix flag are not typed by the test, so they have to be carried over from
// the stored record.
TEST_F(EditorFixture, ModifyStoresTheChangedFieldsAndKeepsSkipTargetsAndMatrixFlag) {
    open(nineStoredTypes().write(dir.path(), "Poll"));
    showQuestion(2);
    ASSERT_TRUE(form().buttonModifyQuestion.click());
    // Each answer ends with a line break, the last one too, and the leading space of " Green" is
    // kept.
    EXPECT_EQ(form().textBoxAnswers.text(), "Red\r\n Green\r\nOther\r\n");
    ASSERT_TRUE(form().textBoxAnswers.replaceText("Red\r\nBlue"));
    ASSERT_TRUE(form().textBoxQuestion(0).replaceText("Which colour now?"));
    // The comma makes the asserted value true whatever setText does, so this is a plain
    // assignment.
    ASSERT_TRUE((form().textBoxKeyword.setText(""), true));
    ASSERT_TRUE(form().buttonActionOK.click());   // an empty keyword is accepted for Modify
    const auto q = stored().questions[2];
    EXPECT_EQ(q.answerCount, 2);
    // The question keeps its target 2 and "Red" its target 3, while the third answer is gone from
    // both the count and the segments.
    EXPECT_EQ(q.segments, (std::vector<std::string>{"2  Which colour now?", "3  Red", "0  Blue"}));
    EXPECT_EQ(rtrimmed(q.keyword), "");

    showQuestion(8);
    // Clear waits for Yes like the other actions. The type, the length of 100 and the matrix flag
    // must survive it; the text must not.
    ASSERT_TRUE(form().buttonClearQuestion.click());
    ASSERT_TRUE(form().buttonActionOK.click());
    const auto cleared = stored().questions[8];
    EXPECT_EQ(cleared.type, 7);
    EXPECT_EQ(cleared.answerCount, 100);
    EXPECT_EQ(cleared.matrixFlag, -1);
    EXPECT_EQ(cleared.segments[0], "0  ");
}

// Compares what is left of three types after Clear, each with a skip target or headings that could
// be lost or kept by mistake.
TEST_F(EditorFixture, ClearKeepsTypeCountsAndTargetsButEmptiesTexts) {
    open(nineStoredTypes().write(dir.path(), "Poll"));
    struct Case {
        int question;
        std::vector<std::string> segments;
        int16_t count;
    };
    // The single choice shrinks from three answers to one empty answer that keeps target 3. The
    // rating keeps its five number labels and the target 5, but loses its three end texts. The
    // dual scale keeps four empty answers and two empty headings.
    const std::vector<Case> cases = {
        {2, {"2  ", "3  "}, 1},
        {4, {"0  ", "0  1", "5  2", "0  3", "0  4", "0  5", "", "", ""}, 5},
        {9, {"0  ", "0  ", "0  ", "0  ", "0  ", "", ""}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        showQuestion(c.question);
        ASSERT_TRUE(form().buttonClearQuestion.click());
        // The text is locked while Clear is pending, so nothing can be typed that Yes would then
        // store.
        EXPECT_FALSE(form().textBoxQuestion(0).enabled());
        ASSERT_TRUE(form().buttonActionOK.click());
        const auto q = stored().questions[static_cast<std::size_t>(c.question)];
        EXPECT_EQ(q.answerCount, c.count);
        // The Other length goes too: it was 20 for question 2 and 10 for question 9.
        EXPECT_EQ(q.fieldLength, 0);
        EXPECT_EQ(q.segments, c.segments);
    }
}

// ---- structural actions and stored responses ----------------------------------------------------

struct StructuralCase {
    const char* name;
    // One of the four actions that change the number of questions, started while shownQuestion is
    // on the screen.
    int16_t action;
    int shownQuestion;
    std::vector<std::string> keywords;                 // after the action
    // The value 100 + q names the old question q, so 103 means the answers of old question 3. A 0
    // marks a question that nobody has answered yet.
    std::vector<int> answersOfRespondent1;             // values of respondent 1 by new question
    // A 0 means that the answer has no target left, because its question was deleted or lay past
    // the end of the survey.
    std::vector<int> yesTargets;                       // skip target of answer 1 by new question
    int shownAfter;
};

// Runs each action on a copy of the same answered survey and checks that responses move with their
// questions, skip targets are renumbered, temporary files are gone and the file is free again.
TEST_F(EditorFixture, StructuralActionsRemapStoredResponsesAndFollowSkipTargets) {
    // Targets start as 2, 3 and 4, where 4 is past the end. Inserting before 1 turns 2 and 3 into
    // 3 and 4 and clears the 4. Add leaves the 4 alone, and it now names the new question.
    // Deleting 2 clears the target that pointed to it, and the 4 as well.
    const std::vector<StructuralCase> cases = {
        {"add", quillmark::actionAdd, 2, {"Q1", "Q2", "Q3", "New"}, {101, 102, 103, 0}, {2, 3, 4, 0}, 4},
        {"insert before 1", quillmark::actionInsert, 1, {"New", "Q1", "Q2", "Q3"}, {0, 101, 102, 103}, {0, 3, 4, 0}, 1},
        {"duplicate 2", quillmark::actionDuplicate, 2, {"Q1", "Q2", "Q3", "New"}, {101, 102, 103, 0}, {2, 3, 4, 3}, 4},
        {"delete 2", quillmark::actionDelete, 2, {"Q1", "Q3"}, {101, 103}, {0, 0}, 2},
        {"delete last", quillmark::actionDelete, 3, {"Q1", "Q2"}, {101, 102}, {2, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no case sees the questions or leftover files of the one
        // before.
        TempDir folder;
        survey_testing::SurveyBuilder b;
        for (int q = 1; q <= 3; ++q)
            b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Question " + std::to_string(q),
                                                        {{"Yes", q + 1}, {"No", 0}}));
        for (int r = 1; r <= 2; ++r) {
            survey_testing::FixtureRespondent resp;
            for (int q = 1; q <= 3; ++q) {
                // The numbers tell both respondent and question: 203 with text reference 2003 is
                // question 3 of respondent 2. An answer that lands in the wrong place is therefore
                // recognised.
                resp.rawValues[q] = 100 * r + q;
                resp.rawTextRefs[q] = 1000 * r + q;
            }
            b.addRespondent(resp);
        }
        // Sets the fixture's path as well as reading the text file, and does so before the survey
        // is opened, so that the later comparison has the untouched bytes.
        const std::string tdbBefore = [&] {
            path = b.write(folder.path(), "Poll");
            return survey_testing::readFileBytes(core::siblingPath(path, ".tdb"));
        }();
        open(path);
        showQuestion(c.shownQuestion);
        // The warning must be announced to the host before the click, since it appears when Delete
        // starts and not when it is confirmed. The other actions lose no answers and show no box
        // here.
        if (c.action == quillmark::actionDelete)
            host.expectMsgBox("Warning - This Survey Contains Answers!",
                              "This Survey has been answered by\r\n2 respondents. The answers for\r\nthis question will "
                              "be lost if deleted!",
                              forms::MsgResult::OK);
        auto& f = form();
        // Whatever is not Add, Insert or Duplicate ends up at the Delete button.
        forms::CommandButton& button = c.action == quillmark::actionAdd        ? f.buttonAddQuestion
                                       : c.action == quillmark::actionInsert   ? f.buttonInsertQuestion
                                       : c.action == quillmark::actionDuplicate ? f.buttonDuplicateQuestion
                                                                              : f.buttonDeleteQuestion;
        ASSERT_TRUE(button.click());
        // The survey is held alone while the action is pending, responses or not.
        files::RecordFile other;
        // Even a shared open must fail, because the editor holds the survey exclusively from the
        // click on the button until Yes or No.
        EXPECT_THROW(other.open(path, 2048, files::Share::Shared), basic::BasicError);
        if (c.action != quillmark::actionDelete) {
            ASSERT_TRUE(form().textBoxKeyword.replaceText("New"));
            // A duplicate brings its answers with it and needs just a keyword; a new question
            // needs both.
            if (c.action != quillmark::actionDuplicate) {
                ASSERT_TRUE(form().textBoxAnswers.replaceText("Yes\r\nNo"));
            }
        }
        // Insert and Delete change the numbers of existing questions and report it after Yes. Add
        // and Duplicate append at the end and stay silent.
        if (c.action == quillmark::actionInsert || c.action == quillmark::actionDelete) expectReordered();
        ASSERT_TRUE(form().buttonActionOK.click());
        const auto s = stored();
        EXPECT_EQ(keywordsOf(s), c.keywords);
        EXPECT_EQ(s.header.respondentCount, 2);
        for (int r = 1; r <= 2; ++r) {
            const auto resp = s.response(r);
            // Values are counted from 1 like the questions, so there is one more entry than there
            // are questions.
            ASSERT_EQ(resp.values.size(), c.keywords.size() + 1);
            for (std::size_t q = 1; q <= c.keywords.size(); ++q) {
                // Turns the value of respondent 1 back into the old question number: 103 gives 3.
                // Respondent 2 must then hold 203 and 2003 there. A 0 stays 0 for both
                // respondents.
                const int old = c.answersOfRespondent1[q - 1] == 0 ? 0 : c.answersOfRespondent1[q - 1] - 100;
                EXPECT_EQ(resp.values[q], old == 0 ? 0 : 100 * r + old) << "respondent " << r << " question " << q;
                EXPECT_EQ(resp.textRefs[q], old == 0 ? 0 : 1000 * r + old);
            }
        }
        std::vector<int> targets;
        // Segment 0 is the question, so segment 1 is the answer "Yes". Its first three characters
        // hold the target, padded with spaces, as in "3  ".
        for (std::size_t q = 1; q < s.questions.size(); ++q)
            targets.push_back(static_cast<int>(basic::val(s.questions[q].segments.at(1).substr(0, 3))));
        EXPECT_EQ(targets, c.yesTargets);
        // The text file stays as it was: the references move to their new questions, the texts
        // they refer to do not.
        EXPECT_EQ(s.tdb, tdbBefore);
        EXPECT_FALSE(files::exists(core::siblingPath(path, ".rmp")));
        EXPECT_FALSE(files::exists(core::siblingPath(path, ".tmp")));
        EXPECT_EQ(designer.currentQuestion, c.shownAfter);
        // Every hold has ended.
        EXPECT_NO_THROW(other.open(path, 2048, files::Share::Shared));
        // Closed before the next step so that this second handle does not outlive its case.
        other.close();
        // Ends the editor's hold on the file before the temporary folder goes out of scope.
        quillmark::menuCloseSurvey_Click(designer);
    }
}

// The lower limit of Delete: the survey file stays valid with no question in it.
TEST_F(EditorFixture, DeletingTheOnlyQuestionLeavesAnEmptySurvey) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("Only", "Only one"));
    open(b.write(dir.path(), "Poll"));
    ASSERT_TRUE(form().buttonDeleteQuestion.click());
    // No warning about answers is announced, as the survey has no respondents.
    expectReordered();
    ASSERT_TRUE(form().buttonActionOK.click());
    const auto s = stored();
    EXPECT_EQ(s.header.questionCount, 0);
    // Just the header record is left, so the file has been cut down to 2048 bytes.
    EXPECT_EQ(survey_testing::readFileBytes(path).size(), 2048u);
    EXPECT_EQ(form().labelQNumberShow.caption(), "0");
    EXPECT_TRUE(form().buttonAddQuestion.enabled());
    // With no question left there is nothing to delete, but Add must remain possible or the survey
    // could not be filled again.
    EXPECT_FALSE(form().buttonDeleteQuestion.enabled());
}

// The four actions need the survey exclusively. If another handle is open they must give up with
// their own message, return to shared use and leave the file alone.
TEST_F(EditorFixture, StructuralActionsAreRefusedWhileAnotherProgramHasTheSurveyOpen) {
    struct Case {
        int16_t action;
        const char* title;
        const char* text;
    };
    // The wording is compared exactly and is not uniform: the text for Duplicate has no "now".
    const std::vector<Case> cases = {
        {quillmark::actionAdd, "Add Question Error", "File opened by another user!\r\nCan not Add Question now!"},
        {quillmark::actionInsert, "Insert Question Error", "File opened by another user!\r\nCan not Insert Question now!"},
        {quillmark::actionDuplicate, "Duplicate Question Error", "File opened by another user!\r\nCan not Duplicate Question!"},
        {quillmark::actionDelete, "Delete Question Error", "File opened by another user!\r\nCan not Delete Question now!"},
    };
    open(threeQuestions(0));
    const std::string before = survey_testing::readFileBytes(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        files::RecordFile other;
        // A shared open by someone else is enough to prevent the exclusive one.
        other.open(path, 2048, files::Share::Shared);
        host.expectMsgBox(c.title, c.text, forms::MsgResult::OK);
        auto& f = form();
        forms::CommandButton& button = c.action == quillmark::actionAdd        ? f.buttonAddQuestion
                                       : c.action == quillmark::actionInsert   ? f.buttonInsertQuestion
                                       : c.action == quillmark::actionDuplicate ? f.buttonDuplicateQuestion
                                                                              : f.buttonDeleteQuestion;
        ASSERT_TRUE(button.click());
        // The refusal comes at the click, before anything is pending, so no Yes or No is needed to
        // get out of it.
        EXPECT_EQ(editor.pendingAction, quillmark::actionNone);
        EXPECT_TRUE(f.frameAction.visible());
        other.close();
        // The survey is open shared again and can still be read.
        showQuestion(3);
        // Question 3 has to be read from the file, which shows that the editor has a working
        // handle again after it gave up the exclusive one.
        EXPECT_EQ(f.textBoxKeyword.text(), "Q3");
        showQuestion(1);
    }
    // Compared once after the four refusals; a change made by any of them would still be there.
    EXPECT_EQ(survey_testing::readFileBytes(path), before);
}

// Unlike the structural actions, Modify leaves the survey shared and locks a single record. The
// header is record 1, so question q is record q + 1 and question 2 is record 3.
TEST_F(EditorFixture, ModifyHoldsTheRecordLockUntilYesOrNo) {
    open(threeQuestions(1));
    showQuestion(2);
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    // No comes first, because it has to find the original text; after Yes the stored question
    // reads "Changed".
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "Yes" : "No");
        ASSERT_TRUE(form().buttonModifyQuestion.click());
        // The lock is taken when Modify starts, before anything has been typed.
        EXPECT_THROW(other.lockRecord(3), basic::BasicError);
        EXPECT_NO_THROW(other.lockRecord(2));   // only the edited question's record
        other.unlockRecord(2);
        ASSERT_TRUE(form().textBoxQuestion(0).replaceText("Changed"));
        ASSERT_TRUE((confirm ? form().buttonActionOK : form().buttonActionCancel).click());
        // Both ways out must release the lock. It is given back at once so that the next round can
        // take it.
        EXPECT_NO_THROW(other.lockRecord(3));
        other.unlockRecord(3);
        // After No the file and the form both show the old text again, so typed text does not
        // linger on the screen.
        EXPECT_EQ(stored().questions[2].segments[0], confirm ? "0  Changed" : "0  Question 2");
        EXPECT_EQ(form().textBoxQuestion(0).text(), confirm ? "Changed" : "Question 2");
    }
    // While another program holds the record, Modify ends silently.
    other.lockRecord(3);
    // The other handle now holds record 3. No message box is announced, and the action must simply
    // not become pending.
    ASSERT_TRUE(form().buttonModifyQuestion.click());
    EXPECT_EQ(editor.pendingAction, quillmark::actionNone);
    EXPECT_TRUE(form().frameAction.visible());
    other.unlockRecord(3);
}

// A question that does not fit must not be cut or stored in part. It stays in the form, so the
// user can shorten it and confirm again.
TEST_F(EditorFixture, AQuestionTooLongForItsRecordIsRefusedAndStaysPending) {
    open(threeQuestions(0));
    ASSERT_TRUE(form().buttonAddQuestion.click());
    ASSERT_TRUE(form().textBoxKeyword.replaceText("Long"));
    std::string typed;
    // One hundred answers of 20 characters each.
    for (int i = 1; i <= 100; ++i) typed += std::string(20, 'a') + "\r\n";
    ASSERT_TRUE(form().textBoxAnswers.replaceText(typed));
    // 3 + 0 + 1 for the question, 100 x (3 + 20 + 1) for the answers.
    host.expectMsgBox("Question Too Long",
                      "The question text and its answers need 2404 characters, but a question holds 1980.\r\nPlease "
                      "shorten them by 424 characters.",
                      forms::MsgResult::OK);
    ASSERT_TRUE(form().buttonActionOK.click());
    // The refused Yes leaves Add running, with the editor still in editing mode and the file still
    // at three questions.
    EXPECT_EQ(editor.pendingAction, quillmark::actionAdd);
    EXPECT_EQ(designer.editing, -1);
    EXPECT_EQ(stored().header.questionCount, 3);
    std::string shorter;
    // Eighty answers need 4 + 80 * 24 = 1924 characters, which fits into 1980.
    for (int i = 1; i <= 80; ++i) shorter += std::string(20, 'a') + "\r\n";
    ASSERT_TRUE(form().textBoxAnswers.replaceText(shorter));
    // Yes again without a new Add, which works because the first one is still pending.
    ASSERT_TRUE(form().buttonActionOK.click());
    const auto s = stored();
    ASSERT_EQ(s.header.questionCount, 4);
    EXPECT_EQ(s.questions[4].answerCount, 80);
}

// Covers the starting state of a new question, the required keyword and the default counts that
// come with a change of type.
TEST_F(EditorFixture, AddNeedsAKeywordAndStartsFromASingleChoiceQuestion) {
    open(nineStoredTypes().write(dir.path(), "Poll"));
    showQuestion(4);   // a rating scale is shown
    ASSERT_TRUE(form().buttonAddQuestion.click());
    EXPECT_EQ(form().labelConfirmAction.caption(), "Add this question?");
    // Shows the number the question will get, 9 + 1, although nothing is stored yet.
    EXPECT_EQ(form().labelQNumberShow.caption(), "10");
    // Index 1 is the single choice. The rating scale that was on the screen must not carry over.
    EXPECT_EQ(form().comboBoxRatingType.listIndex(), 1);
    EXPECT_TRUE(form().frameAnswerInput.visible());
    // The refusal writes a hint into the keyword box. The second attempt makes sure that this hint
    // is not taken for a keyword.
    for (int attempt = 0; attempt < 2; ++attempt) {
        host.expectMsgBox("Question Keyword Required",
                          "Enter Keyword or Keyphrase for\r\nquestion in the top-left text box.", forms::MsgResult::OK);
        ASSERT_TRUE(form().buttonActionOK.click());
        EXPECT_EQ(form().textBoxKeyword.text(), "Enter Keyword Here");
        EXPECT_EQ(editor.pendingAction, quillmark::actionAdd);
    }
    // Switching the new question's type takes each type's default count.
    form().comboBoxRatingType.chooseItem(3);
    EXPECT_EQ(designer.questionRecord().answerCount, 7);
    form().comboBoxRatingType.chooseItem(8);
    // The 10 covers both scales together, five answers each.
    EXPECT_EQ(designer.questionRecord().answerCount, 10);
    form().comboBoxRatingType.chooseItem(7);
    EXPECT_EQ(designer.questionRecord().answerCount, 50);
    form().comboBoxRatingType.chooseItem(3);
    // Index 29 asks for 30 points. The rating is limited to 24, and the combo has to follow to
    // index 23 so that it does not show a number the record does not have.
    ASSERT_TRUE(form().comboBoxPossibleAnswers.chooseItem(29));
    EXPECT_EQ(designer.questionRecord().answerCount, 24);
    EXPECT_EQ(form().comboBoxPossibleAnswers.listIndex(), 23);
    ASSERT_TRUE(form().buttonActionCancel.click());
    // The type changes touched the record in memory alone: after No the file still has nine
    // questions and question 4 is back on the screen.
    EXPECT_EQ(stored().header.questionCount, 9);
    EXPECT_EQ(designer.currentQuestion, 4);
}

// Byte 255 must not get into a text. Typing it is refused with a beep, while pasted text is
// corrected when it is saved.
TEST_F(EditorFixture, TypingLimitsAndTheSegmentMarkAreRefused) {
    open(threeQuestions(0));
    ASSERT_TRUE(form().buttonModifyQuestion.click());
    auto& f = form();
    ASSERT_TRUE((f.textBoxQuestion(0).setText(""), true));
    // The literal is split because "\xffB" would be read as a single hexadecimal escape. The
    // middle byte is refused and typing goes on, which leaves "AB".
    f.textBoxQuestion(0).typeText("A\xff" "B");
    EXPECT_EQ(f.textBoxQuestion(0).text(), "AB");
    EXPECT_EQ(host.beeps(), 1);
    f.textBoxKeyword.typeText("\xff");
    EXPECT_EQ(host.beeps(), 2);
    // Fills the box to exactly 1000 characters, which is allowed; the next typed character is
    // refused with the third beep.
    f.textBoxQuestion(0).replaceText(std::string(1000, 'q'));
    f.textBoxQuestion(0).typeText("x");
    EXPECT_EQ(f.textBoxQuestion(0).text().size(), 1000u);
    EXPECT_EQ(host.beeps(), 3);
    // A pasted byte 255 reaches the record as "?", in the text block and in the keyword.
    f.textBoxQuestion(0).setText("Paste");
    // Puts the insertion point behind the five letters of "Paste", so the pasted byte ends up
    // last.
    f.textBoxQuestion(0).setSelStart(5);
    f.textBoxQuestion(0).paste("\xff");
    f.textBoxKeyword.setText("Key");
    f.textBoxKeyword.setSelStart(3);
    f.textBoxKeyword.paste("\xff");
    ASSERT_TRUE(f.buttonActionOK.click());
    EXPECT_EQ(stored().questions[1].segments[0], "0  Paste?");
    // The replacement happens before the keyword is padded, so the field still has its 32
    // characters.
    EXPECT_EQ(stored().questions[1].keyword, basic::fixedField("Key?", 32));
}

// Covers the rules for the answer box: empty lines are dropped, leading spaces stay, a line feed
// alone also ends a line, and byte 255 becomes "?".
TEST(QuestionEditorHelpers, TypedAnswersSplitIntoLines) {
    EXPECT_EQ(quillmark::splitTypedAnswers("Red\r\n\r\nBlue"), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(quillmark::splitTypedAnswers("  a\r\nb\nc\r\n"), (std::vector<std::string>{"  a", "b", "c"}));
    EXPECT_TRUE(quillmark::splitTypedAnswers("").empty());
    std::string many;
    for (int i = 0; i < 120; ++i) many += "x\r\n";
    // Lines beyond the 115th are dropped, so 120 typed lines give 115 answers.
    EXPECT_EQ(quillmark::splitTypedAnswers(many).size(), 115u);
    EXPECT_EQ(quillmark::splitTypedAnswers("a\xff" "b"), (std::vector<std::string>{"a?b"}));
}

// In the result the index is the new question number and the value the old one, with 0 for a new
// question. Entry 0 is a placeholder, so that both count from 1.
TEST(QuestionEditorHelpers, QuestionOrderAfterEachAction) {
    using V = std::vector<int16_t>;
    // Three questions and a new one at 4: the old ones keep their places and the last entry is 0.
    EXPECT_EQ(quillmark::questionOrderAfter(quillmark::actionAdd, 4, 3), (V{0, 1, 2, 3, 0}));
    EXPECT_EQ(quillmark::questionOrderAfter(quillmark::actionInsert, 1, 3), (V{0, 0, 1, 2, 3}));
    // The new question takes position 3 and old question 3 moves to 4.
    EXPECT_EQ(quillmark::questionOrderAfter(quillmark::actionInsert, 3, 3), (V{0, 1, 2, 0, 3}));
    // Old question 3 moves up to 2, and the deleted one does not appear.
    EXPECT_EQ(quillmark::questionOrderAfter(quillmark::actionDelete, 2, 3), (V{0, 1, 3}));
    // Nothing but the placeholder is left after the only question is deleted.
    EXPECT_EQ(quillmark::questionOrderAfter(quillmark::actionDelete, 1, 1), (V{0}));
}

// Closing must end both kinds of hold: the record lock of Modify and the exclusive open of the
// structural actions.
TEST_F(EditorFixture, CloseSurveyDuringAnActionEndsItAndReleasesTheFile) {
    open(threeQuestions(0));
    showQuestion(2);
    ASSERT_TRUE(form().buttonModifyQuestion.click());
    quillmark::menuCloseSurvey_Click(designer);
    EXPECT_EQ(editor.pendingAction, quillmark::actionNone);
    EXPECT_FALSE(form().buttonAddQuestion.enabled());
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    // Record 3 belongs to question 2, the one Modify had locked.
    EXPECT_NO_THROW(other.lockRecord(3));
    other.close();
    // The same file is opened again for the second kind of hold, which also shows that closing
    // left the designer usable.
    open(path);
    ASSERT_TRUE(form().buttonDeleteQuestion.click());
    EXPECT_EQ(editor.pendingAction, quillmark::actionDelete);
    quillmark::menuCloseSurvey_Click(designer);
    EXPECT_NO_THROW(other.open(path, 2048, files::Share::Shared));
}

// Pictures are separate files named after the question number, so they have to be renamed whenever
// Insert or Delete renumbers the questions.
TEST_F(EditorFixture, QuestionPicturesMoveWithTheirQuestions) {
    struct Case {
        int16_t action;
        int question;
        std::vector<int> picturesBefore;                 // questions with a picture
        std::vector<std::pair<int, int>> picturesAfter;  // new number → old number whose picture it shows
    };
    // Insert before 1 moves pictures 1 and 3 to 2 and 4 and leaves the new question without one.
    // Delete of 2 drops its picture and moves picture 3 to 2.
    const std::vector<Case> cases = {
        {quillmark::actionInsert, 1, {1, 3}, {{2, 1}, {4, 3}}},
        {quillmark::actionDelete, 2, {1, 2, 3}, {{1, 1}, {2, 3}}},
    };
    for (const auto& c : cases) {
        TempDir folder;
        // The 1 repeats the default for skip patterns; it is needed to reach the folder argument.
        path = threeQuestions(0, 1, folder.path());
        for (int q : c.picturesBefore)
            survey_testing::writeFileBytes(core::questionPicturePath(path, q), "picture " + std::to_string(q));
        open(path);
        showQuestion(c.question);
        ASSERT_TRUE((c.action == quillmark::actionInsert ? form().buttonInsertQuestion : form().buttonDeleteQuestion).click());
        if (c.action == quillmark::actionInsert) {
            ASSERT_TRUE(form().textBoxKeyword.replaceText("New"));
        }
        expectReordered();
        ASSERT_TRUE(form().buttonActionOK.click());
        // Goes up to 4 after Delete too, although two questions are left, so that a picture
        // remaining under an old number is found.
        for (int q = 1; q <= 4; ++q) {
            const std::string picture = core::questionPicturePath(path, q);
            const auto it = std::find_if(c.picturesAfter.begin(), c.picturesAfter.end(),
                                         [&](const auto& p) { return p.first == q; });
            if (it == c.picturesAfter.end()) {
                EXPECT_FALSE(files::exists(picture)) << picture;
            } else {
                EXPECT_EQ(survey_testing::readFileBytes(picture), "picture " + std::to_string(it->second));
            }
        }
        quillmark::menuCloseSurvey_Click(designer);
    }
}

// Goes through the boxes of one pending question. Later steps build on earlier values: the limits
// reached here are the ones checked in the stored record at the end.
TEST_F(EditorFixture, OptionBoxesCheckTheirValues) {
    open(threeQuestions(0));
    auto& f = form();
    ASSERT_TRUE(f.buttonAddQuestion.click());
    ASSERT_TRUE(f.textBoxKeyword.replaceText("Opts"));
    // Other answer: ticking proposes 100, a length of 0 unticks and empties.
    f.textBoxOtherLength.setText("");
    ASSERT_TRUE(f.checkBoxOther.click());
    EXPECT_EQ(f.textBoxOtherLength.text(), "100");
    // A length of 0 means no Other answer, so the tick and the number have to go together.
    ASSERT_TRUE(f.textBoxOtherLength.replaceText("0"));
    EXPECT_EQ(f.checkBoxOther.value(), 0);
    EXPECT_EQ(f.textBoxOtherLength.text(), "");

    // Counts are remembered per type until the next Add.
    f.comboBoxRatingType.chooseItem(5);
    // Index 11 sets the ranking to 12. The switch to numeric fields gives their own count of 5,
    // and going back must bring the 12 and not a default.
    ASSERT_TRUE(f.comboBoxPossibleAnswers.chooseItem(11));
    f.comboBoxRatingType.chooseItem(6);
    EXPECT_EQ(designer.questionRecord().answerCount, 5);
    f.comboBoxRatingType.chooseItem(5);
    EXPECT_EQ(designer.questionRecord().answerCount, 12);
    f.comboBoxRatingType.chooseItem(8);
    ASSERT_TRUE(f.comboBoxPossible2Scales.chooseItem(4));
    EXPECT_EQ(designer.questionRecord().answerCount, 10);

    // Multi-field limits.
    f.comboBoxRatingType.chooseItem(6);
    ASSERT_TRUE(f.radioButtonQTYType(2).click());
    ASSERT_TRUE(f.buttonCommandToggle.click());
    EXPECT_EQ(f.buttonCommandToggle.caption(), "Limits");
    EXPECT_TRUE(f.textBoxQtyMax.visible());
    // Accepted without a box, as 20 is below the maximum still in force.
    ASSERT_TRUE(f.textBoxQtyMin.replaceText("20"));
    host.expectMsgBox("Invalid Maximum Value", "Maximum value must be greater than Minimum value.", forms::MsgResult::OK);
    // A maximum of 5 lies under the minimum of 20, so it is refused and set to the minimum.
    ASSERT_TRUE(f.textBoxQtyMax.replaceText("5"));
    EXPECT_EQ(f.textBoxQtyMax.text(), "20");
    ASSERT_TRUE(f.textBoxQtyMin.replaceText("20"));   // Min equal to Max is accepted
    host.expectMsgBox("Invalid Minimum Value", "Minimum value can not be negative.", forms::MsgResult::OK);
    // A negative minimum is refused and becomes 0.
    ASSERT_TRUE(f.textBoxQtyMin.replaceText("-3"));
    EXPECT_EQ(f.textBoxQtyMin.text(), "0");
    host.expectMsgBox("Minimum Value - Warning", "Minimum value greater than Maximum value", forms::MsgResult::OK);
    // This one is just a warning: 30 is above the maximum of 20 and is kept, unlike the two
    // refused values before it.
    ASSERT_TRUE(f.textBoxQtyMin.replaceText("30"));
    EXPECT_EQ(f.textBoxQtyMin.text(), "30");
    // Brings the minimum back under the maximum, so that 1 and 20 are the limits to be stored.
    ASSERT_TRUE(f.textBoxQtyMin.replaceText("1"));
    // A field size of 101 is emptied without a message; the record then gets 3 for the empty box.
    ASSERT_TRUE(f.textBoxFieldSize.replaceText("101"));
    EXPECT_EQ(f.textBoxFieldSize.text(), "");
    ASSERT_TRUE(f.buttonCommandToggle.click());
    EXPECT_EQ(f.buttonCommandToggle.caption(), "Types");
    // Type 1 has no total to enter, so the box is disabled and shows a text instead of a number.
    ASSERT_TRUE(f.radioButtonQTYType(1).click());
    EXPECT_EQ(f.textBoxQtyTotal.text(), "If Numeric");
    EXPECT_FALSE(f.textBoxQtyTotal.enabled());
    ASSERT_TRUE(f.buttonActionOK.click());   // field size empty: 3, Must= 100 before "If Numeric" counts
    const auto q = stored().questions[4];
    EXPECT_EQ(q.type, 6);
    EXPECT_EQ(q.fieldType, 1);
    EXPECT_EQ(q.fieldLength, 3);
    EXPECT_EQ(q.maxValue, 20);
    EXPECT_EQ(q.minValue, 1);
}

namespace {

// A skip target has three characters in the record, so 999 is the highest. Insert moves targets up
// by one, and one that would become 1000 cannot be stored.
TEST_F(EditorFixture, InsertWarnsBeforeSkipTargetsPastQuestion999AreCleared) {
    survey_testing::SurveyBuilder b;
    // One target at the limit and one well below it, so clearing the first can be told apart from
    // renumbering the second.
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "First", {{"Yes", 999}, {"No", 5}}));
    // Fills the survey up to 999 questions with plain texts that have no targets of their own.
    for (int q = 2; q <= 999; ++q)
        b.addQuestion(survey_testing::FixtureQuestion::info("I" + std::to_string(q), "Text"));
    open(b.write(dir.path(), "Poll"));
    showQuestion(1);
    ASSERT_TRUE(form().buttonInsertQuestion.click());
    ASSERT_TRUE(form().textBoxKeyword.replaceText("New"));
    ASSERT_TRUE(form().textBoxAnswers.replaceText("Yes\r\nNo"));
    // The two boxes are announced in the order they appear: first the cleared targets, then the
    // new order. The count in the text is 1, for the "Yes" answer.
    host.expectMsgBox("Insert Question Warning",
                      "1 skip targets pointed past question 999 and were cleared;\r\nthose answers now go on to the "
                      "next question.",
                      forms::MsgResult::OK);
    expectReordered();
    ASSERT_TRUE(form().buttonActionOK.click());
    const auto s = stored();
    // The limit concerns targets, not the survey itself, which may grow to 1000 questions.
    ASSERT_EQ(s.header.questionCount, 1000);
    EXPECT_EQ(s.questions[2].segments.at(1).substr(0, 3), "0  ") << "999 became 1000: cleared";
    // Old question 1 is now question 2, and its second target went from 5 to 6 with the question
    // it points to.
    EXPECT_EQ(s.questions[2].segments.at(2).substr(0, 3), "6  ");
}

}  // namespace
