// The skip-pattern dialog and the matrix grouping dialog, shown from the Edit menu commands.
#include "editor_test_support.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_skip_patterns.h"

using namespace editor_test;
using quillmark::formMatrix;
using quillmark::formSkipPatterns;
using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;

namespace {

// The box expected on opening the dialog when the header's skip option is 0. Tests that build
// their survey with skipSurvey(1) expect no such box.
const char* const SkipsOffTitle = "Skip Pattern Information";
const char* const SkipsOffText =
    "Skip Patterns must be ENABLED for the\r\nVantrel program to use them.\r\nSee the  Edit  ->  Options  pulldown menu.";

// Seven questions covering the row layouts of the dialog: information texts (1 and 7), multiple
// choice (2), single choice with few answers (3 and 5), a rating (4) and a single choice with 30
// answers (6). The argument goes into the header as the skip option.
survey_testing::SurveyBuilder skipSurvey(int16_t skipPatterns) {
    survey_testing::SurveyBuilder b;
    b.header().options.skipPatternsEnabled = skipPatterns;
    b.addQuestion(FixtureQuestion::info("Intro", "Hello"));
    b.addQuestion(FixtureQuestion::multipleChoice("Pets", "Pets?", {{"Cat", 0}, {"Dog", 0}}));
    b.addQuestion(FixtureQuestion::singleChoice("Colour", "Colour?", {{"Red", 0}, {"Green", 0}, {"Blue", 0}, {"Grey", 0}}));
    b.addQuestion(FixtureQuestion::rating("Service", "Rate", {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}}, "Poor",
                                          "Great", ""));
    b.addQuestion(FixtureQuestion::singleChoice("Again", "Again?", {{"Yes", 0}, {"No", 0}}));
    std::vector<FixtureAnswer> many;
    // Answer 1 starts with target 0 and answers 2 to 30 with target 7, so a commit that clears a
    // slot can be told from one that leaves it alone.
    for (int i = 1; i <= 30; ++i) many.push_back({"A" + std::to_string(i), i >= 2 ? 7 : 0});
    b.addQuestion(FixtureQuestion::singleChoice("Many", "Many?", many));
    b.addQuestion(FixtureQuestion::info("End", "Thanks"));
    return b;
}

// Gives one target for each segment: index 0 is the question's own target, index i that of answer
// i. The target stands in the first three characters, padded with blanks, so "0  Once more?" gives
// 0. Cutting at three keeps digits at the start of the text out of the number.
std::vector<int> targetsOf(const survey_testing::StoredQuestion& q) {
    std::vector<int> out;
    for (int i = 0; i <= q.answerCount; ++i) out.push_back(std::atoi(q.segments.at(static_cast<std::size_t>(i)).substr(0, 3).c_str()));
    return out;
}

std::vector<std::string> rowsOf(const formSkipPatterns& f) { return f.listBoxFromAnswer.items(); }

}  // namespace

TEST_F(EditorFixture, SkipTargetsAreSetPerRowAndCommittedWhenAnotherQuestionIsChosen) {
    open(skipSurvey(0).write(dir.path(), "Poll"));
    showQuestion(2);
    host.expectMsgBox(SkipsOffTitle, SkipsOffText, forms::MsgResult::OK);
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        // No question has been chosen yet, so there are no rows to show.
        EXPECT_FALSE(f.listBoxFromAnswer.visible());
        ASSERT_EQ(f.listBoxFromQuestion.listCount(), 7);
        EXPECT_EQ(f.listBoxFromQuestion.list(2), "3 - Colour");
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(2));
        EXPECT_EQ(rowsOf(f), (std::vector<std::string>{"If Not Answered Skip to -->", "Red", "Green", "Blue", "Grey"}));
        // The list grows with its rows: 255 for the first and 195 for each further one. Five rows
        // give 195 * 4 + 255 = 1035.
        EXPECT_EQ(f.listBoxFromAnswer.height(), 195 * 4 + 255);
        // Row 0 is the unanswered case, so row 2 is the second answer, "Green". The target list
        // counts from 0 as well, which makes item 6 question 7, the number shown beside the row.
        ASSERT_TRUE(f.listBoxFromAnswer.chooseItem(2));
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(6));
        EXPECT_EQ(f.skipArray(2).caption(), "7");
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(3));   // commits question 3
        EXPECT_EQ(rowsOf(f), (std::vector<std::string>{"If Not Answered Skip to -->", " 1 - Poor", " 2", " 3", " 4",
                                                       " 5 - Great"}));
        // The file is read while the dialog is still open, which ties the commit to the choice of
        // another question and not to the closing of the dialog.
        EXPECT_EQ(targetsOf(stored().questions[3]), (std::vector<int>{0, 0, 7, 0, 0}));
        // Row 0 of a question pointing at itself makes it answer-required; the close box commits.
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(4));
        ASSERT_TRUE(f.listBoxFromAnswer.chooseItem(0));
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(4));
        ASSERT_TRUE(f.closeBox());
    });
    quillmark::menuSkipPatterns_Click(editor);
    // Item 4 is question 5, chosen as its own target in row 0; the rows of its two answers stay at
    // 0.
    EXPECT_EQ(targetsOf(stored().questions[5]), (std::vector<int>{5, 0, 0}));
    // The main window is back on the question it showed.
    EXPECT_EQ(designer.currentQuestion, 2);
    EXPECT_EQ(form().textBoxKeyword.text(), "Pets");
}

// An information text has one row, and a multiple choice has two, unanswered and answered. A
// single choice with 30 answers also gets two rows instead of one for each answer.
TEST_F(EditorFixture, SkipRowsOfTwoRowQuestionsLeaveNoOldTargets) {
    open(skipSurvey(1).write(dir.path(), "Poll"));
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(0));
        EXPECT_EQ(rowsOf(f), (std::vector<std::string>{"After being read, Skip to -->"}));
        EXPECT_EQ(f.listBoxFromAnswer.height(), 255);
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(1));
        EXPECT_EQ(rowsOf(f), (std::vector<std::string>{"If Not Answered Skip to -->", "If Answered Skip to  -->"}));
        // Two rows: 195 + 255 = 450.
        EXPECT_EQ(f.listBoxFromAnswer.height(), 450);
        // 30 answers: two rows; committing stores 0 into slots 2..24 and keeps 25..30.
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(5));
        EXPECT_EQ(rowsOf(f).size(), 2u);
        // Slot 1 holds target 0, which is shown as an empty caption. Slot 2 holds 7, but with two
        // rows it has no row of its own and its label stays hidden.
        EXPECT_EQ(f.skipArray(1).caption(), "");
        EXPECT_FALSE(f.skipArray(2).visible());
        ASSERT_TRUE(f.listBoxFromAnswer.chooseItem(1));
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(2));
        ASSERT_TRUE(f.buttonExitSkipPatterns.click());
    });
    quillmark::menuSkipPatterns_Click(editor);
    // Slot 0 for the question and slots 1 to 30 for its answers make 31 entries. Row 1 was pointed
    // at item 2, which is question 3.
    std::vector<int> expected(31, 0);
    expected[1] = 3;
    for (int i = 25; i <= 30; ++i) expected[static_cast<std::size_t>(i)] = 7;
    EXPECT_EQ(targetsOf(stored().questions[6]), expected);
}

// Clearing one question behaves like a two-row commit and leaves slots 25 to 30 as they were,
// while Clear All sets every target of all seven questions to 0.
TEST_F(EditorFixture, SkipResetsOfOneAndOfAllQuestions) {
    auto b = skipSurvey(1);
    open(b.write(dir.path(), "Poll"));
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(5));
        ASSERT_TRUE(f.buttonClearThisSkip.click());
        ASSERT_TRUE(f.buttonExitSkipPatterns.click());
    });
    quillmark::menuSkipPatterns_Click(editor);
    EXPECT_EQ(targetsOf(stored().questions[6]),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7}));

    // Taken after the first dialog has changed the file, so that the comparisons below concern
    // Clear All alone.
    const std::string before = survey_testing::readFileBytes(path);
    host.expectMsgBox("Skip Pattern - Confirmation Message",
                      "Clear skip patterns for all questions!\r\nSelect Yes to Clear All or No to Abort.",
                      forms::MsgResult::No);
    // The three expectations match the three clicks below in order: No, Enter, then Yes. The first
    // two must leave the file byte for byte the same.
    host.expectMsgBoxEnter("Skip Pattern - Confirmation Message",   // Enter answers No
                           "Clear skip patterns for all questions!\r\nSelect Yes to Clear All or No to Abort.");
    host.expectMsgBox("Skip Pattern - Confirmation Message",
                      "Clear skip patterns for all questions!\r\nSelect Yes to Clear All or No to Abort.",
                      forms::MsgResult::Yes);
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        ASSERT_TRUE(f.buttonClearAllSkips.click());
        EXPECT_EQ(survey_testing::readFileBytes(path), before);
        ASSERT_TRUE(f.buttonClearAllSkips.click());
        EXPECT_EQ(survey_testing::readFileBytes(path), before);
        ASSERT_TRUE(f.buttonClearAllSkips.click());
        ASSERT_TRUE(f.buttonExitSkipPatterns.click());
    });
    quillmark::menuSkipPatterns_Click(editor);
    const auto s = stored();
    for (int q = 1; q <= 7; ++q)
        for (int t : targetsOf(s.questions[static_cast<std::size_t>(q)])) EXPECT_EQ(t, 0) << "question " << q;
}

// Question 5 is chosen before its text is rewritten in the file. If the commit wrote back the
// record as it was at that moment, "Again?" would return; the new text and the new target must
// both be there at the end.
TEST_F(EditorFixture, SkipCommitKeepsAnEditMadeMeanwhileByAnotherCopy) {
    auto b = skipSurvey(1);
    open(b.write(dir.path(), "Poll"));
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(4));
        // Another copy of the program rewrites question 5's text meanwhile.
        survey_testing::SurveyBuilder changed;
        for (int q = 1; q <= 7; ++q) {
            // Questions are numbered from 1 but stored from 0, hence q - 1. The whole survey is
            // rebuilt, though just the bytes of question 5 are used.
            FixtureQuestion fq = b.questions()[static_cast<std::size_t>(q - 1)];
            if (q == 5) fq.text = "Once more?";
            changed.addQuestion(fq);
        }
        files::ByteFile file;
        file.open(path, files::Share::Shared);
        // File positions count from 1 and records are 2048 bytes long with the header first, so
        // question q starts at q * 2048 + 1. For question 5 that is 10241.
        file.write(5 * 2048 + 1, changed.questionBytes(5));
        file.close();
        ASSERT_TRUE(f.listBoxFromAnswer.chooseItem(1));
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(6));
        ASSERT_TRUE(f.buttonExitSkipPatterns.click());
    });
    quillmark::menuSkipPatterns_Click(editor);
    const auto q5 = stored().questions[5];
    EXPECT_EQ(q5.segments[0], "0  Once more?");
    EXPECT_EQ(targetsOf(q5), (std::vector<int>{0, 7, 0}));
}

// A target has three characters in the record, so 999 is the largest that fits. Item 999 is
// question 1000 and is refused with the row left empty; item 998 is question 999 and is accepted.
TEST_F(EditorFixture, SkipTargetsAboveQuestion999AreRefused) {
    survey_testing::SurveyBuilder b;
    for (int q = 1; q <= 1000; ++q) b.addQuestion(FixtureQuestion::info("K" + std::to_string(q), "T"));
    open(b.write(dir.path(), "Poll"));
    host.expectMsgBox("Skip Pattern Information",
                      "Question 1000 can not be a skip target:\r\nskip patterns can lead to questions 1 to 999 only.",
                      forms::MsgResult::OK);
    host.onModal<formSkipPatterns>([&](formSkipPatterns& f) {
        ASSERT_TRUE(f.listBoxFromQuestion.chooseItem(0));
        ASSERT_TRUE(f.listBoxFromAnswer.chooseItem(0));
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(999));
        EXPECT_EQ(f.skipArray(0).caption(), "");
        ASSERT_TRUE(f.listBoxToQuestion.chooseItem(998));
        EXPECT_EQ(f.skipArray(0).caption(), "999");
        ASSERT_TRUE(f.buttonExitSkipPatterns.click());
    });
    quillmark::menuSkipPatterns_Click(editor);
    // Three digits fill the target's place completely, so the text "T" follows without a blank.
    EXPECT_EQ(stored().questions[1].segments[0], "999T");
}

// ---- matrix grouping ---------------------------------------------------------------------------

namespace {

// Questions 2 and 3 start as grouped. The first questions are the same whatever the count, so a
// survey of four can serve as the survey of three after a question was added.
survey_testing::SurveyBuilder matrixSurvey(int questions) {
    survey_testing::SurveyBuilder b;
    for (int q = 1; q <= questions; ++q) {
        auto fq = FixtureQuestion::singleChoice("M" + std::to_string(q), "Row " + std::to_string(q), {{"Yes", 0}});
        if (q == 2) fq.matrixFlag = -1;
        if (q == 3) fq.matrixFlag = 5;   // any value but 0 counts as grouped
        b.addQuestion(fq);
    }
    return b;
}

// Stored questions are numbered from 1, so slot 0 is passed over and entry 0 of the result belongs
// to question 1.
std::vector<int16_t> flagsOf(const survey_testing::StoredSurvey& s) {
    std::vector<int16_t> out;
    for (std::size_t q = 1; q < s.questions.size(); ++q) out.push_back(s.questions[q].matrixFlag);
    return out;
}

std::vector<bool> selectionOf(const formMatrix& f) {
    std::vector<bool> out;
    for (int i = 0; i < f.listBoxGridQuestions.listCount(); ++i) out.push_back(f.listBoxGridQuestions.selected(i));
    return out;
}

}  // namespace

TEST_F(EditorFixture, MatrixSelectionsAreWrittenOnlyOnOk) {
    open(matrixSurvey(8).write(dir.path(), "Poll"));
    const std::string before = survey_testing::readFileBytes(path);
    // Clear All, then Cancel: nothing changes.
    host.onModal<formMatrix>([&](formMatrix& f) {
        EXPECT_EQ(f.listBoxGridQuestions.list(0), "1 - M1");
        EXPECT_EQ(selectionOf(f), (std::vector<bool>{false, true, true, false, false, false, false, false}));
        ASSERT_TRUE(f.buttonClearAll.click());
        EXPECT_EQ(f.listBoxGridQuestions.selCount(), 0);
        ASSERT_TRUE(f.buttonCancel.click());
    });
    quillmark::menuSetMatrix_Click(editor);
    EXPECT_EQ(survey_testing::readFileBytes(path), before);

    // Restore shows the stored flags again; then questions 4 to 7 are grouped.
    host.onModal<formMatrix>([&](formMatrix& f) {
        // Choosing an item adds it to the selection without dropping the others. This gives
        // Restore a change to undo, after which question 1 is unselected again.
        ASSERT_TRUE(f.listBoxGridQuestions.chooseItem(0));
        ASSERT_TRUE(f.buttonRestore.click());
        EXPECT_EQ(selectionOf(f), (std::vector<bool>{false, true, true, false, false, false, false, false}));
        ASSERT_TRUE(f.buttonClearAll.click());
        for (int i = 3; i <= 6; ++i) ASSERT_TRUE(f.listBoxGridQuestions.chooseItem(i));
        ASSERT_TRUE(f.buttonOK.click());
    });
    quillmark::menuSetMatrix_Click(editor);
    // A selected question is stored as -1 and an unselected one as 0, so the former flags of
    // questions 2 and 3 are gone.
    EXPECT_EQ(flagsOf(stored()), (std::vector<int16_t>{0, 0, 0, -1, -1, -1, -1, 0}));
    // Only the flags changed.
    const auto s = stored();
    EXPECT_EQ(s.questions[4].segments[0], "0  Row 4");
}

// The dialog listed three questions when it opened. OK must neither touch question 4 nor put back
// a header that counts three, or the result would have three flags. Question 3 also shows that a
// grouped flag of 5 is rewritten as -1.
TEST_F(EditorFixture, MatrixOkWritesOnlyTheListedQuestionsWhenAnotherCopyAddedSome) {
    open(matrixSurvey(3).write(dir.path(), "Poll"));
    const auto four = matrixSurvey(4);
    host.onModal<formMatrix>([&](formMatrix& f) {
        ASSERT_EQ(f.listBoxGridQuestions.listCount(), 3);
        files::ByteFile file;
        file.open(path, files::Share::Shared);
        // The header is written for its new question count; the added record goes to 4 * 2048 + 1
        // = 8193, right behind question 3.
        file.write(1, four.headerBytes());
        file.write(4 * 2048 + 1, four.questionBytes(4));
        file.close();
        ASSERT_TRUE(f.listBoxGridQuestions.chooseItem(0));
        ASSERT_TRUE(f.buttonOK.click());
    });
    quillmark::menuSetMatrix_Click(editor);
    EXPECT_EQ(flagsOf(stored()), (std::vector<int16_t>{-1, -1, -1, 0}));
}
