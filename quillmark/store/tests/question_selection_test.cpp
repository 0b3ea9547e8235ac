/*
 * Tests the question list from which a survey is reordered in place or cloned into a new one. A
 * test opens a survey, starts a reorder or clone from the menu, fills the designer's
 * keywordSelections directly or through the list buttons, and confirms. Entries have the form "3 -
 * Q3", and their order is the new question order. Message boxes and dialogs are queued before the
 * click that shows them. The results are read back from disk: question records, skip targets,
 * responses, pictures and leftover work files.
 */
#include "quillmark/store/question_selection.h"

#include <filesystem>
#include <map>

#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/survey_opening.h"
#include "store_test_support.h"
#include "testing/spelt_family.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::readFileBytes;

// Asked when a reorder or a clone starts; Yes fills the list with the survey's questions in order,
// No starts it empty.
const char* SelectAllTitle = "Select all Questions in this file?";
const char* SelectAllText = "Would you like all questions\r\nselected as a starting point?\r\n\r\n";

// Record 0 is the header, so question q starts at byte 2048 * q and needs no correction of the
// index.
std::string record(const std::string& sdbBytes, int question) {
    return sdbBytes.substr(2048 * static_cast<std::size_t>(question), 2048);
}

// Fixture with the steps shared by the reorder and clone tests. They work on the designer and host
// of the base fixture, so one open survey and one selection list carry through a test.
struct SelectionTest : StoreFixture {
    void openSurvey(const std::string& path) {
        designer.sdbPath = path;
        openSurveyForEditing(designer);
        ASSERT_EQ(designer.sdbOpen, -1);
    }
    // Queues the answer to the opening question, clicks the menu and requires the list to be
    // shown. A survey must be open already.
    void startReorder(bool all) {
        host.expectMsgBox(SelectAllTitle, SelectAllText, all ? forms::MsgResult::Yes : forms::MsgResult::No);
        menuReOrderQuestions_Click(designer);
        ASSERT_TRUE(designer.selectionShown);
    }
    // Answers the extensions of work files left beside Poll, run together, or an empty string if
    // there are none.
    std::string workFiles() const {
        std::string found;
        for (const char* ext : {".tmp", ".rmp", ".rbk"})
            if (fileExists(dir.file(std::string("Poll") + ext))) found += ext;
        return found;
    }
    // Answers the raw field with its padding, so a cleared target reads "0  " and not "0". Segment
    // 0 is the question's own, segment 1 its first answer's.
    static std::string skipField(const survey_testing::StoredQuestion& q, std::size_t segment) {
        return q.segments.at(segment).substr(0, 3);
    }
    // Confirms the clone list: the new survey named `name` in the test folder, the options as
    // proposed; answers its path.
    std::string confirmClone(const std::string& name) {
        const std::string copy = dir.file(name + ".sdb");
        // Taken before the click, because both dialogs must show the length of the list as it was
        // confirmed.
        const std::string count = std::to_string(designer.keywordSelections.size());
        host.onModal<formCreateSurvey>([&, count](formCreateSurvey& f) {
            EXPECT_EQ(f.labelQuestionCount.caption(), count + " Questions Selected");
            // The name is typed without its extension, while the messages and the returned path
            // carry ".sdb".
            f.textBoxFilename.setText(dir.file(name));
            f.buttonOK.click();
        });
        host.onModal<formOptions>([count](formOptions& f) {
            EXPECT_EQ(f.caption(), count + " Questions in Survey");
            f.buttonOK.click();
        });
        host.expectMsgBox("Survey Created", copy + " Successfully Created!", forms::MsgResult::OK);
        host.expectMsgBox("Create Survey Information",
                          "The Quillmark will\r\nnow open the new survey : \r\n\r\n" + copy, forms::MsgResult::OK);
        buttonDoListboxYes_Click(designer);
        return copy;
    }
};

TEST_F(SelectionTest, ReorderRebuildsTheSurveyAndEveryRespondentKeepsItsAnswers) {
    struct Case {
        int16_t skipPatterns;
        std::vector<std::string> targets;   // the Yes answer's skip field at positions 1..3
    };
    // Q1 skips to 2, Q2 to 3, Q3 to 4; the order is 3, 1, 2.
    const Case cases[] = {{1, {"0  ", "3  ", "1  "}}, {0, {"4  ", "2  ", "3  "}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skip patterns " + std::to_string(c.skipPatterns));
        survey_testing::SurveyBuilder b;
        for (int q = 1; q <= 3; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", q + 1}, {"No", 0}}));
        b.header().options.skipPatternsEnabled = c.skipPatterns;
        for (int r = 1; r <= 2; ++r) {
            survey_testing::FixtureRespondent resp;
            // The comment length belongs to the respondent and not to a question, so it must come
            // through the reorder unchanged.
            resp.rawCommentLength = static_cast<int16_t>(r);
            for (int q = 1; q <= 3; ++q) {
                // Each number tells whose answer it is: respondent 2, question 1 has value 201 and
                // text reference 2001.
                resp.rawValues[q] = 100 * r + q;
                resp.rawTextRefs[q] = 1000 * r + q;
            }
            b.addRespondent(resp);
        }
        // Poll is still open in the designer from the previous case and is about to be written
        // again.
        designer.files.close();
        const std::string sdb = b.write(dir.path(), "Poll");
        const std::string before = readFileBytes(sdb);
        openSurvey(sdb);
        startReorder(true);
        EXPECT_EQ(designer.keywordSelections, (std::vector<std::string>{"1 - Q1", "2 - Q2", "3 - Q3"}));
        EXPECT_EQ(designer.selectionCaption, "Number of Questions Selected  3");
        EXPECT_EQ(designer.selectionConfirmCaption, "ReOrder");
        // Sets the order directly instead of moving entries with the buttons, which have a test of
        // their own.
        designer.keywordSelections = {"3 - Q3", "1 - Q1", "2 - Q2"};

        // Success is reported only once both files are replaced.
        std::string keywordAtSuccess;
        // Reads the survey from disk while the success box is still open. Q3 must already be
        // question 1 at that moment, so a message shown too early is caught.
        host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
            if (box.title == "Quillmark") keywordAtSuccess = survey_testing::readSurvey(sdb).questions[1].keyword;
        });
        host.expectMsgBox("Quillmark", sdb + " Successfully ReOrdered!", forms::MsgResult::OK);
        buttonDoListboxYes_Click(designer);
        // The callback refers to locals of this pass and must be gone before they are.
        host.setWhileMsgBoxOpen({});

        const auto s = survey_testing::readSurvey(sdb);
        const std::string after = readFileBytes(sdb);
        EXPECT_EQ(keywordAtSuccess.substr(0, 2), "Q3");
        EXPECT_EQ(record(after, 0), record(before, 0));
        ASSERT_EQ(s.questions.size(), 4u);
        for (int i = 1; i <= 3; ++i) {
            // Position 1 holds Q3, and positions 2 and 3 hold Q1 and Q2, hence i - 1.
            EXPECT_EQ(s.questions[static_cast<std::size_t>(i)].keyword.substr(0, 2), "Q" + std::to_string(i == 1 ? 3 : i - 1));
            EXPECT_EQ(skipField(s.questions[static_cast<std::size_t>(i)], 1), c.targets[static_cast<std::size_t>(i - 1)]);
        }
        // Without renumbering the record is moved as a whole, so it can be compared byte for byte.
        if (c.skipPatterns == 0) {
            EXPECT_EQ(record(after, 1), record(before, 3));
        }
        // Gives the old question for each new position; entry 0 is a filler, as questions count
        // from 1. Position 2 holds old question 1, so respondent 2 must have 201 there.
        const int from[] = {0, 3, 1, 2};
        for (int r = 1; r <= 2; ++r) {
            const auto resp = s.response(r);
            EXPECT_EQ(resp.commentLength, r);
            for (int i = 1; i <= 3; ++i) {
                EXPECT_EQ(resp.values[static_cast<std::size_t>(i)], 100 * r + from[i]);
                EXPECT_EQ(resp.textRefs[static_cast<std::size_t>(i)], 1000 * r + from[i]);
            }
        }
        EXPECT_EQ(workFiles(), "");
        EXPECT_EQ(designer.sdbOpen, -1);
        EXPECT_FALSE(designer.selectionShown);
        // The exclusive hold has ended: another station opens the survey again.
        files::RecordFile other;
        EXPECT_NO_THROW(other.open(sdb, 2048, files::Share::Shared));
    }
}

TEST_F(SelectionTest, AShortListWarnsAndKeepsOnlyTheListedQuestions) {
    const std::string sdb = threeQuestionSurvey(1);
    const std::string before = readFileBytes(sdb), rdbBefore = readFileBytes(dir.file("Poll.rdb"));
    openSurvey(sdb);
    startReorder(false);
    // Two entries for the same question. The warning counts entries, not different questions: 2 of
    // 3 selected, and 3 - 2 = 1 lost.
    designer.keywordSelections = {"2 - Q2", "2 - Q2"};
    const std::string warning =
        "READ THIS WARNING VERY CAREFULLY!\r\nYou have selected only 2 of the 3 questions\r\nin this file to be "
        "reordered. Only questions that\r\nappear in the 'Number of Questions Selected'\r\nlistbox will appear in "
        "this file after the Reorder.\r\nThere will be 1 questions lost after this reorder!\r\nAre you sure you want "
        "to perform this reorder?";
    // Neither way of declining may touch the files, and the list stays up, so the same
    // confirmation can be given again below.
    for (const bool enter : {false, true}) {   // No, and Enter, which answers No
        if (enter)
            host.expectMsgBoxEnter("Question ReOrder Warning", warning);
        else
            host.expectMsgBox("Question ReOrder Warning", warning, forms::MsgResult::No);
        buttonDoListboxYes_Click(designer);
        EXPECT_TRUE(designer.selectionShown);
        EXPECT_EQ(readFileBytes(sdb), before);
        EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), rdbBefore);
    }

    host.expectMsgBox("Question ReOrder Warning", warning, forms::MsgResult::Yes);
    host.expectMsgBox("Quillmark", sdb + " Successfully ReOrdered!", forms::MsgResult::OK);
    buttonDoListboxYes_Click(designer);
    const auto s = survey_testing::readSurvey(sdb);
    EXPECT_EQ(s.header.questionCount, 2);
    EXPECT_EQ(record(readFileBytes(sdb), 1).substr(0, 2), "Q2");
    // A question listed twice: its own target (3) is not listed and is cleared in both copies.
    EXPECT_EQ(skipField(s.questions[1], 1), "0  ");
    // One respondent with two questions: 26 bytes plus 2 * 8.
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")).size(), 26u + 16u);
    // Both copies of question 2 carry the respondent's answer to it, 100 * 1 + 2.
    EXPECT_EQ(s.response(1).values[1], 102);
    EXPECT_EQ(s.response(1).values[2], 102);
    EXPECT_EQ(designer.surveyHeader.questionCount, 2);
}

TEST_F(SelectionTest, ReorderIsRefusedWhileAnotherStationHasTheSurveyOpen) {
    const std::string sdb = threeQuestionSurvey(0);
    openSurvey(sdb);
    files::RecordFile other;
    // Stands for the other station; while this handle is open the designer cannot hold the survey
    // exclusively.
    other.open(sdb, 2048, files::Share::Shared);
    host.expectMsgBox("Question ReOrder Error", "File opened by another user!\r\nCan not Reorder at this time!",
                      forms::MsgResult::OK);
    // The question about selecting all is not queued, as the refusal is expected before it.
    menuReOrderQuestions_Click(designer);
    EXPECT_FALSE(designer.selectionShown);
    // The designer must still be able to read the survey after the refusal.
    EXPECT_EQ(getSurveyRecord(designer, 2), core::ReadStatus::Read);
}

TEST_F(SelectionTest, AQuestionThatCannotBeReadStopsTheReorderBeforeAnythingIsReplaced) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "One", {{"Yes", 0}}));
    auto damaged = survey_testing::FixtureQuestion::info("BAD", "Damaged");
    // With this type the record is refused when it is read, although it is there in full.
    damaged.type = 12;
    b.addQuestion(damaged);
    b.addRespondent({});
    const std::string sdb = b.write(dir.path(), "Poll");
    const std::string before = readFileBytes(sdb), rdbBefore = readFileBytes(dir.file("Poll.rdb"));
    // Allowed rather than expected, because how often the damaged record is tried is not the point
    // here. No ends the attempts. It is set before the survey is opened, since opening may already
    // read the record.
    host.allowMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    openSurvey(sdb);
    startReorder(true);
    // The damaged question comes first in the new order. The message still gives its old number,
    // 2.
    designer.keywordSelections = {"2 - BAD", "1 - Q1"};
    host.expectMsgBox("Question ReOrder Error",
                      "The questions were not reordered:\r\nQuestion 2 could not be read.\r\nThe survey is unchanged.",
                      forms::MsgResult::OK);
    buttonDoListboxYes_Click(designer);
    EXPECT_EQ(readFileBytes(sdb), before);
    EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), rdbBefore);
    EXPECT_EQ(workFiles(), "");
    EXPECT_EQ(designer.sdbOpen, -1);
}

// Questions and responses are in two files that must change together, so a failure between the two
// replacements is the case to watch: new questions with old responses would give answers to the
// wrong questions.
TEST_F(SelectionTest, AFailureAtAnyStepLeavesBothFilesAsTheyWereOrCompletesTheReorder) {
    const std::string sdb = dir.file("Poll.sdb"), rdb = dir.file("Poll.rdb");
    std::string original, originalRdb, reordered, reorderedRdb;
    // What a run tells its caller: how many file operations the confirmation took, and whether
    // success was announced.
    struct Outcome {
        long operations = 0;
        bool reported = false;
    };
    // Does one reorder on a fresh survey with its own host and designer. The k-th operation fails,
    // or none for k = 0.
    auto run = [&](int k) {
        files::clearInjectedFailures();
        threeQuestionSurvey(2);
        forms::TestHost h;
        Outcome out;
        h.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            // This test has to come before the general one for Yes/No boxes, which would answer
            // No.
            if (box.title == SelectAllTitle) return forms::MsgResult::Yes;
            if (box.title == "Quillmark") out.reported = true;
            if (box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::No;
            if (box.buttons == forms::MsgButtons::RetryCancel) return forms::MsgResult::Cancel;
            return forms::MsgResult::OK;
        });
        Designer d{h};
        d.sdbPath = sdb;
        openSurveyForEditing(d);
        menuReOrderQuestions_Click(d);
        d.keywordSelections = {"3 - Q3", "1 - Q1", "2 - Q2"};
        // Counting starts after the survey is open and the list is filled, so the failures fall
        // only on the work done by the confirmation.
        const long start = files::operationCount();
        if (k > 0) files::injectFailure(k, 61);
        buttonDoListboxYes_Click(d);
        out.operations = files::operationCount() - start;
        files::clearInjectedFailures();
        return out;
    };
    threeQuestionSurvey(2);
    original = readFileBytes(sdb);
    originalRdb = readFileBytes(rdb);
    // The run without a failure supplies the finished state of both files and the number of
    // operations to go through.
    const Outcome baseline = run(0);
    ASSERT_TRUE(baseline.reported);
    reordered = readFileBytes(sdb);
    reorderedRdb = readFileBytes(rdb);
    // Both files must differ from their old state, or the check for "before" and the one for
    // "done" could not be told apart.
    ASSERT_NE(reordered, original);
    ASSERT_NE(reorderedRdb, originalRdb);

    int unchanged = 0;
    for (int k = 1; k <= baseline.operations; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        const Outcome out = run(k);
        const std::string s = readFileBytes(sdb), r = readFileBytes(rdb);
        // Both files are judged together, so a mixture of an old and a new file is neither state
        // and fails.
        const bool asBefore = s == original && r == originalRdb;
        const bool done = s == reordered && r == reorderedRdb;
        EXPECT_TRUE(asBefore || done);
        // Success must be announced exactly when both files are the new ones, not after a reorder
        // that was undone, and not left out after one that was completed.
        EXPECT_EQ(out.reported, done);
        EXPECT_EQ(workFiles(), "");
        if (asBefore) ++unchanged;
    }
    // If the injected failures did nothing, each run would end reordered and the loop alone would
    // not notice.
    EXPECT_GT(unchanged, 5);
}

TEST_F(SelectionTest, TargetsRenumberedPastQuestion999AreClearedWithAWarning) {
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "One", {{"Yes", 2}, {"No", 0}}));
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q2", "Two", {{"Yes", 1}, {"No", 0}}));
    const std::string sdb = b.write(dir.path(), "Poll");
    openSurvey(sdb);
    startReorder(false);
    // Question 2 is listed first at position 1001, beyond the three-character skip field.
    designer.keywordSelections.assign(1000, "1 - Q1");
    designer.keywordSelections.push_back("2 - Q2");
    host.expectMsgBox("Question ReOrder Warning",
                      "1000 skip targets pointed past question 999 and were cleared;\r\nthose answers now go on to "
                      "the next question.",
                      forms::MsgResult::OK);
    host.expectMsgBox("Quillmark", sdb + " Successfully ReOrdered!", forms::MsgResult::OK);
    buttonDoListboxYes_Click(designer);
    const auto s = survey_testing::readSurvey(sdb);
    ASSERT_EQ(s.header.questionCount, 1001);
    EXPECT_EQ(skipField(s.questions[1], 1), "0  ");
    // The last copy of Q1 is checked as well as the first: clearing depends on the target's number
    // and not on where the copy stands.
    EXPECT_EQ(skipField(s.questions[1000], 1), "0  ");
    EXPECT_EQ(skipField(s.questions[1001], 1), "1  ");     // question 1 is first listed at 1
}

TEST_F(SelectionTest, ListButtonsCaptionsAndTheCloneCap) {
    const std::string sdb = threeQuestionSurvey(0);
    openSurvey(sdb);
    host.expectMsgBox(SelectAllTitle, SelectAllText, forms::MsgResult::No);
    menuCloneToSurvey_Click(designer);
    EXPECT_EQ(designer.cloneMode, -1);
    EXPECT_EQ(designer.selectionConfirmCaption, "Create");
    EXPECT_EQ(designer.selectionCaption, "Selected Questions For The Survey !");

    // Confirming without entries brings up no box and no dialog, and none is queued.
    buttonDoListboxYes_Click(designer);     // an empty list: nothing happens
    EXPECT_TRUE(designer.selectionShown);

    // The entry names the question on view, also while the buffers hold another question
    // (the last one read when the keywords were listed).
    designer.currentQuestion = 1;
    ASSERT_EQ(getSurveyRecord(designer, 3), core::ReadStatus::Read);
    buttonAddToList_Click(designer);
    designer.selectionIndex = 0;
    buttonInsertList_Click(designer);
    EXPECT_EQ(designer.keywordSelections, (std::vector<std::string>{"1 - Q1", "1 - Q1"}));
    designer.keywordSelections.clear();
    designer.selectionIndex = -1;

    // Puts a question on view and reads its record, so that both agree for the steps that follow.
    auto show = [&](int q) {
        designer.currentQuestion = q;
        ASSERT_EQ(getSurveyRecord(designer, q), core::ReadStatus::Read);
    };
    show(2);
    buttonAddToList_Click(designer);
    EXPECT_EQ(designer.keywordSelections, (std::vector<std::string>{"2 - Q2"}));
    EXPECT_EQ(designer.selectionCaption, "Number of Questions Selected  1");
    show(3);
    buttonInsertList_Click(designer);
    EXPECT_EQ(designer.keywordSelections, (std::vector<std::string>{"3 - Q3", "2 - Q2"}));
    // With -1 no entry is selected, and removing must give a message instead of changing the list.
    designer.selectionIndex = -1;
    host.expectMsgBox("Delete Question Error", "Select a Question to Delete", forms::MsgResult::OK);
    buttonRemoveList_Click(designer);
    designer.selectionIndex = 0;
    buttonRemoveList_Click(designer);
    EXPECT_EQ(designer.keywordSelections, (std::vector<std::string>{"2 - Q2"}));
    designer.selectionIndex = 0;
    buttonRemoveList_Click(designer);
    // With the last entry gone the caption returns to the wording of an empty list, not to a count
    // of 0.
    EXPECT_EQ(designer.selectionCaption, "Selected Questions For The Survey !");

    // One entry short of the clone limit of 2000. The next one fits and switches adding off, and
    // one more is ignored.
    designer.keywordSelections.assign(1999, "1 - Q1");
    buttonAddToList_Click(designer);
    EXPECT_EQ(designer.keywordSelections.size(), 2000u);
    EXPECT_FALSE(designer.selectionAddEnabled);
    buttonAddToList_Click(designer);
    EXPECT_EQ(designer.keywordSelections.size(), 2000u);
    // Taking out any one entry goes below the limit, so adding must be possible again.
    designer.selectionIndex = 5;
    buttonRemoveList_Click(designer);
    EXPECT_TRUE(designer.selectionAddEnabled);

    // A reorder list has no cap.
    buttonDoListboxCancel_Click(designer);
    EXPECT_FALSE(designer.selectionShown);
    startReorder(false);
    // Well past 2000, so that the limit would show if it applied to a reorder: 2005 entries and
    // one more make 2006.
    designer.keywordSelections.assign(2005, "1 - Q1");
    buttonAddToList_Click(designer);
    EXPECT_TRUE(designer.selectionAddEnabled);
    EXPECT_EQ(designer.keywordSelections.size(), 2006u);
    buttonDoListboxCancel_Click(designer);
    files::RecordFile other;
    // Cancelling has to end the exclusive hold taken for the reorder, or this second handle could
    // not open the file.
    EXPECT_NO_THROW(other.open(sdb, 2048, files::Share::Shared));
}

TEST_F(SelectionTest, CloneWritesTheListedQuestionsIntoANewSurveyAndOpensIt) {
    const std::string sdb = threeQuestionSurvey(1);
    const std::string before = readFileBytes(sdb);
    openSurvey(sdb);
    host.expectMsgBox(SelectAllTitle, SelectAllText, forms::MsgResult::No);
    menuCloneToSurvey_Click(designer);
    designer.keywordSelections = {"3 - Q3", "1 - Q1"};

    // A cancelled name dialog leaves the list as it was.
    host.onModal<formCreateSurvey>([](formCreateSurvey& f) { f.buttonCancel.click(); });
    buttonDoListboxYes_Click(designer);
    EXPECT_TRUE(designer.selectionShown);
    EXPECT_EQ(designer.keywordSelections.size(), 2u);

    const std::string copy = confirmClone("Copy");

    const std::string made = readFileBytes(copy);
    // The header and two questions, 2048 bytes each.
    ASSERT_EQ(made.size(), 3u * 2048u);
    // The questions as stored, but for their answers' skip targets: both pointed at questions
    // left out (4 and 2), and the new survey has no such questions.
    const std::size_t fixedPart = 2048 - core::TextBlockLength;
    EXPECT_EQ(record(made, 1).substr(0, fixedPart), record(before, 3).substr(0, fixedPart));
    EXPECT_EQ(record(made, 2).substr(0, fixedPart), record(before, 1).substr(0, fixedPart));
    // The text block is compared after decoding: only the three-character fields may differ from
    // the source, while question and answer texts stay.
    EXPECT_EQ(survey_testing::decodeQuestion(record(made, 1)).segments,
              (std::vector<std::string>{"0  Question 3", "0  Yes", "0  No"}));
    EXPECT_EQ(survey_testing::decodeQuestion(record(made, 2)).segments,
              (std::vector<std::string>{"0  Question 1", "0  Yes", "0  No"}));
    EXPECT_EQ(readFileBytes(sdb), before);
    // The designer has moved on to the new survey, and the source on disk is as it was.
    EXPECT_EQ(designer.sdbPath, copy);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_FALSE(designer.selectionShown);
}

// A clone onto the name of a survey with responses, its files spelt in mixed case and the name
// typed in another case: Cancel in the options keeps that survey byte for byte; OK replaces it
// with the clone under its spelling, its responses gone and its text store new.
TEST_F(SelectionTest, CloneOntoAnExistingSurveyReplacesItOnlyOnceWritten) {
    const std::string sdb = threeQuestionSurvey(1);
    // The name typed later is "Other", which matches none of these spellings exactly, so the
    // existing files must be found without regard to case.
    const std::vector<std::string> family{"OTHER.sdb", "other.rdb", "other.tdb"};
    survey_testing::writeSpelt(threeQuestions(2), dir.path(), family);
    std::vector<std::string> before;
    for (const std::string& name : family) before.push_back(readFileBytes(dir.file(name)));
    openSurvey(sdb);
    // Cancel comes first, because it has to leave the files intact for the pass that replaces
    // them.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        host.expectMsgBox(SelectAllTitle, SelectAllText, forms::MsgResult::No);
        menuCloneToSurvey_Click(designer);
        designer.keywordSelections = {"3 - Q3", "1 - Q1"};
        host.onModal<formCreateSurvey>([&](formCreateSurvey& f) {
            f.textBoxFilename.setText(dir.file("Other"));
            f.buttonOK.click();
        });
        // Overwriting is agreed to in both passes. In the first the options dialog is cancelled
        // afterwards, and the Yes given here must not have cost the old survey anything.
        host.expectMsgBox("File Information", "File Already Exists : OTHER.sdb Overwrite it?", forms::MsgResult::Yes);
        host.onModal<formOptions>([ok](formOptions& f) { (ok ? f.buttonOK : f.buttonCancel).click(); });
        if (ok) {
            host.expectMsgBox("Survey Created", dir.file("OTHER.sdb") + " Successfully Created!", forms::MsgResult::OK);
            host.expectMsgBox("Create Survey Information",
                              "The Quillmark will\r\nnow open the new survey : \r\n\r\n" + dir.file("OTHER.sdb"),
                              forms::MsgResult::OK);
        }
        buttonDoListboxYes_Click(designer);
        host.verifyExpectations();
        if (!ok) {
            for (std::size_t i = 0; i < family.size(); ++i)
                EXPECT_EQ(readFileBytes(dir.file(family[i])), before[i]) << family[i];
            continue;
        }
        EXPECT_EQ(designer.sdbPath, dir.file("OTHER.sdb"));
        EXPECT_EQ(readFileBytes(dir.file("OTHER.sdb")).size(), 3u * 2048u);
        // The old responses belong to other questions and must not be found beside the clone.
        EXPECT_FALSE(fileExists(dir.file("other.rdb")));
        EXPECT_EQ(readFileBytes(dir.file("other.tdb")), survey_testing::textStoreHeader());
        // A file under the typed spelling would mean a second survey beside the old one. The check
        // relies on file names being told apart by case.
        EXPECT_FALSE(fileExists(dir.file("Other.sdb")));
    }
}

// The clone renumbers the skip targets for the new survey: a target to a cloned question takes
// its new number (its first place in the list), a target to a question left out is cleared, and a
// required answer stays required wherever its question is listed.
TEST_F(SelectionTest, CloneRenumbersTheSkipTargetsForTheNewSurvey) {
    using survey_testing::FixtureQuestion;
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Q1", "One", {{"a", 3}, {"b", 2}}));
    auto q2 = FixtureQuestion::singleChoice("Q2", "Two", {{"c", 1}});
    // A question's own number in slot 0 marks its answer as required. Q2 is not cloned, so only
    // the mark on Q3 is seen again.
    q2.skipTarget0 = 2;
    b.addQuestion(q2);
    auto q3 = FixtureQuestion::singleChoice("Q3", "Three", {{"x", 1}, {"y", 4}});
    q3.skipTarget0 = 3;
    b.addQuestion(q3);
    b.addQuestion(FixtureQuestion::info("Q4", "Four"));
    openSurvey(b.write(dir.path(), "Poll"));
    host.expectMsgBox(SelectAllTitle, SelectAllText, forms::MsgResult::No);
    menuCloneToSurvey_Click(designer);
    // Q3 is listed twice, so a target to it has two possible new numbers, and the first, 1, must
    // be taken.
    designer.keywordSelections = {"3 - Q3", "1 - Q1", "3 - Q3"};
    const std::string made = readFileBytes(confirmClone("Copy"));
    ASSERT_EQ(made.size(), 4u * 2048u);
    // The two copies of old question 3 differ only in slot 0: each names its own new number, 1 and
    // 3, and not the first place in the list. Otherwise the second copy would point back to
    // question 1 and lose its mark.
    const struct {
        int question;
        std::vector<std::string> fields;   // the question's, then each answer's
    } expected[] = {
        {1, {"1  ", "2  ", "0  "}},   // old 3: required here, x to old 1 (now 2), y to old 4 (left out)
        {2, {"0  ", "1  ", "0  "}},   // old 1: a to old 3 (now 1), b to old 2 (left out)
        {3, {"3  ", "2  ", "0  "}},   // old 3 again: required here too
    };
    for (const auto& e : expected)
        for (std::size_t k = 0; k < e.fields.size(); ++k)
            EXPECT_EQ(skipField(survey_testing::decodeQuestion(record(made, e.question)), k), e.fields[k])
                << "question " << e.question << ", segment " << k;
    // The answer's text follows the rewritten field unchanged.
    EXPECT_EQ(survey_testing::decodeQuestion(record(made, 2)).segments.at(1), "1  a");
}

TEST_F(SelectionTest, QuestionPicturesFollowTheirQuestionsThroughAReorder) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::map<int, std::string> pictures;   // after the reorder: question → whose picture
    };
    // Pictures of questions 1 and 3 beforehand.
    const std::vector<Case> cases = {
        {"3, 1, 2", {"3 - Q3", "1 - Q1", "2 - Q2"}, {{1, "picture 3"}, {2, "picture 1"}}},
        {"2, 3 (1 left out)", {"2 - Q2", "3 - Q3"}, {{2, "picture 3"}}},
        {"1 twice", {"1 - Q1", "1 - Q1", "3 - Q3"}, {{1, "picture 1"}, {2, "picture 1"}, {3, "picture 3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        designer.files.close();
        const std::string sdb = threeQuestionSurvey(2);
        // Pictures left by the previous case would otherwise be taken for results. Removing a file
        // that does not exist is no error.
        for (int q = 1; q <= 4; ++q) std::filesystem::remove(core::questionPicturePath(sdb, q));
        survey_testing::writeFileBytes(core::questionPicturePath(sdb, 1), "picture 1");
        survey_testing::writeFileBytes(core::questionPicturePath(sdb, 3), "picture 3");
        openSurvey(sdb);
        startReorder(false);
        designer.keywordSelections = c.order;
        // The warning comes only for the list of two entries. It is answered here, and other boxes
        // are passed on to the queued expectation. The script is set after startReorder, whose
        // question has been answered by then.
        host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (box.title == "Question ReOrder Warning") return forms::MsgResult::Yes;
            return std::nullopt;
        });
        host.expectMsgBox("Quillmark", sdb + " Successfully ReOrdered!", forms::MsgResult::OK);
        buttonDoListboxYes_Click(designer);
        std::map<int, std::string> pictures;
        // Looks one number past the three questions, so a picture left behind there would be
        // noticed.
        for (int q = 1; q <= 4; ++q)
            if (fileExists(core::questionPicturePath(sdb, q))) pictures[q] = readFileBytes(core::questionPicturePath(sdb, q));
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(workFiles(), "");
        // Ends the script, so that the next case starts with queued answers only.
        host.setMsgBoxScript({});
    }
}

}  // namespace
