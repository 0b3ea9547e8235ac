// Edit > Respondent's Answers: the Answers window and the question review window, driven through
// their controls; what they store is read back from the bytes on disk.
#include <map>

#include "core/respondent_records.h"
#include "platform/basic/basic.h"
#include "interview/printout/form_print_answers.h"
#include "tabulon/export_data.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/review_commands.h"
#include "tabulon_test_support.h"
#include "testing/child_processes.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;
using survey_testing::FixtureAnswerValue;

// The boxes are matched by this exact title, and the script in the kill test compares with it too,
// so a changed caption in the program has to be changed here as well.
const std::string SaveTitle = "Respondent Record Information";
// Builds the full text of the save question for one respondent number; the carriage return and
// line feed belong to the text that is compared.
std::string saveQuestion(int respondent) {
    return "Response record " + std::to_string(respondent) + " has been modified.\r\nDo you want to update the survey file?";
}

// Shared steps for the tests below. The member path names the survey the test works on, and
// stored() and most checks read that file again, so a test that builds its own survey has to set
// path before it uses them.
class ReviewTest : public TabulonTest {
protected:
    // Opens a survey of every question type with `respondents` stored ones and the Answers window.
    tabulon::Answers& openAnswers(int respondents, const std::string& sub = "survey") {
        // The respondents are numbered from 1, and that number goes into their texts ("Teal 1",
        // "Remark number 1 with a few words"), which lets a check tell one respondent from
        // another.
        SurveyBuilder b = SurveyBuilder::allTypes();
        for (int r = 1; r <= respondents; ++r) b.addRespondent(SurveyBuilder::allTypesRespondent(r));
        path = b.write(folder.folder(sub), "Poll");
        startWith(path);
        // EXPECT and not ASSERT, because a fatal assertion of the test library returns without a
        // value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(main().menuEditResponses.choose());
        // The window belongs to the session, so the returned reference must not be used once the
        // window has been closed or the session replaced.
        return session->review.Answers.get();
    }
    // Review Answers, with `inside` run on the question review window, which is then closed.
    void review(const std::function<void(tabulon::Questions&)>& inside) {
        // The handler has to be in place before the button is clicked, since the modal window is
        // run and closed inside that click.
        host.onModal<tabulon::Questions>([inside](tabulon::Questions& q) {
            inside(q);
            // A callback may have closed the window itself, and then there is no Close button left
            // to press.
            if (q.visible()) q.buttonClose.click();
        });
        // A failure here leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(session->review.Answers->buttonReviewAnswers.click());
    }
    // Reads the files anew at each call, so it shows what has been stored and not what the session
    // still holds as a pending edit.
    survey_testing::FixtureRespondent stored(int respondent) {
        return survey_testing::readSurvey(path).respondent(respondent);
    }
    std::string path;
};

// Each case opens its own copy of the survey, edits one question in the review window, lets the
// Answers window store it on Close, and compares the file with the earlier content to which only
// the case's change is applied.
TEST_F(ReviewTest, EveryQuestionTypeIsShownEditedAndStoredBack) {
    // The question is numbered from 1. An empty checkShown skips the look at the stored answer
    // where an earlier case on the same question has already checked it.
    struct Case {
        const char* name;
        int question;
        std::function<void(tabulon::Questions&)> checkShown;
        std::function<void(tabulon::Questions&)> edit;
        std::function<void(FixtureAnswerValue&)> change;   // applied to the stored answer
    };
    const std::vector<Case> cases = {
        {"single choice",
         2,
         [](tabulon::Questions& w) {
             // Respondent 1 has chosen answer 4, the last one, which also carries the Other text;
             // bold type marks the chosen button.
             EXPECT_TRUE(w.button(4).fontBold());
             EXPECT_FALSE(w.button(2).fontBold());
             EXPECT_TRUE(w.textBoxAnswerOther1.visible());
             EXPECT_EQ(w.textBoxAnswerOther1.text(), "Teal 1");
         },
         [](tabulon::Questions& w) { w.button(2).click(); },
         [](FixtureAnswerValue& a) { a.choice = 2; }},
        {"single choice cleared by clicking the chosen answer",
         2,
         {},
         [](tabulon::Questions& w) {
             // A second click on the chosen answer takes the choice back and hides the Other box.
             // The expected answer differs in its choice alone, so the rest must be read back as
             // before.
             w.button(4).click();
             EXPECT_FALSE(w.textBoxAnswerOther1.visible());
         },
         [](FixtureAnswerValue& a) { a.choice = 0; }},
        {"single choice Other text",
         2,
         {},
         [](tabulon::Questions& w) { w.textBoxAnswerOther1.replaceText("  Navy "); },
         [](FixtureAnswerValue& a) { a.otherText = "Navy"; }},
        {"check all that apply",
         3,
         [](tabulon::Questions& w) {
             // Answers 1, 3 and 4 are chosen at the start, so every button except the second is
             // bold.
             for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.button(i).fontBold(), i != 2) << i;
             EXPECT_TRUE(w.textBoxAnswerOther1.visible());
         },
         [](tabulon::Questions& w) {
             // Each click toggles one answer and leaves the others: {1, 3, 4} loses 3 and gains 2,
             // which gives {1, 2, 4}.
             w.button(3).click();
             w.button(2).click();
         },
         [](FixtureAnswerValue& a) { a.chosen = {1, 2, 4}; }},
        {"rating scale",
         4,
         [](tabulon::Questions& w) {
             // The chosen rate stands out by bold type and by a larger font than its neighbour's.
             EXPECT_TRUE(w.buttonRate(2).fontBold());
             EXPECT_GT(w.buttonRate(2).fontSize(), w.buttonRate(1).fontSize());
         },
         [](tabulon::Questions& w) { w.buttonRate(5).click(); },
         [](FixtureAnswerValue& a) { a.choice = 5; }},
        {"slider",
         5,
         [](tabulon::Questions& w) {
             // The bar's positions are offset by 1401. The stored answer shows at 1409, and moving
             // to the end, 1417, is stored as choice 4; the test of the answer keys finds position
             // 1401 held as choice 1.
             EXPECT_EQ(w.scrollBarAnswerOption.max(), 1401 + 16);
             EXPECT_EQ(w.scrollBarAnswerOption.value(), 1401 + 8);
         },
         [](tabulon::Questions& w) { w.scrollBarAnswerOption.scrollTo(1417); },
         [](FixtureAnswerValue& a) { a.choice = 4; }},
        {"ranking",
         6,
         [](tabulon::Questions& w) {
             // The captions are the ranks themselves, and an item without a rank has an empty one:
             // the stored ranks are {2, 0, 1}. With 1 and 2 given, the click on the second item
             // hands out 3.
             EXPECT_EQ(w.button(1).caption(), "2");
             EXPECT_EQ(w.button(2).caption(), "");
             EXPECT_EQ(w.button(3).caption(), "1");
         },
         [](tabulon::Questions& w) { w.button(2).click(); },
         [](FixtureAnswerValue& a) { a.ranks = {2, 3, 1}; }},
        {"ranking: a cleared rank is given again",
         6,
         {},
         [](tabulon::Questions& w) {
             // Clicking a ranked item clears its rank. The first item gives up 2, so the next
             // click hands out that 2 again and not 3, and the ranks go from {2, 0, 1} to {0, 2,
             // 1}.
             w.button(1).click();
             w.button(2).click();
             EXPECT_EQ(w.button(2).caption(), "2");
         },
         [](FixtureAnswerValue& a) { a.ranks = {0, 2, 1}; }},
        {"numeric fields",
         7,
         [](tabulon::Questions& w) {
             // The fields 1 and 5 add up to 6, and the balance is what is left to 100, hence 94.
             EXPECT_EQ(w.textBoxFieldQTY(1).text(), "1");
             EXPECT_EQ(w.textBoxFieldQTY(2).text(), "5");
             EXPECT_EQ(w.labelTotalValue.caption(), "6");
             EXPECT_EQ(w.labelBalanceValue.caption(), "94");
         },
         [](tabulon::Questions& w) {
             // Total and balance follow the text while the window is still open: 95 + 5 = 100
             // leaves a balance of 0.
             w.textBoxFieldQTY(1).replaceText("95");
             EXPECT_EQ(w.labelTotalValue.caption(), "100");
             EXPECT_EQ(w.labelBalanceValue.caption(), "0");
         },
         [](FixtureAnswerValue& a) { a.fields = {"95", "5"}; }},
        {"open-ended",
         8,
         [](tabulon::Questions& w) { EXPECT_EQ(w.textBoxVerbatim.text(), "Remark number 1 with a few words"); },
         [](tabulon::Questions& w) { w.textBoxVerbatim.replaceText("A longer remark than the one stored before"); },
         [](FixtureAnswerValue& a) { a.text = "A longer remark than the one stored before"; }},
        {"dual scale",
         9,
         [](tabulon::Questions& w) {
             // The buttons of both columns are numbered in one row, 1 to 3 on the left and 4 to 6
             // on the right. Button 3, the last on the left, opens the first Other box; button 5
             // is not the last on the right, so the second box stays hidden.
             EXPECT_TRUE(w.button(3).fontBold());
             EXPECT_TRUE(w.button(5).fontBold());
             EXPECT_TRUE(w.textBoxAnswerOther1.visible());
             EXPECT_EQ(w.textBoxAnswerOther1.text(), "Was 1");
             EXPECT_FALSE(w.textBoxAnswerOther2.visible());
         },
         [](tabulon::Questions& w) { w.button(4).click(); },
         [](FixtureAnswerValue& a) { a.column2 = 4; }},
        {"dual scale Other texts",
         9,
         {},
         [](tabulon::Questions& w) {
             // Button 6 is the last of the right column and brings up the second Other box, so it
             // has to be clicked before the text is entered.
             w.button(6).click();
             w.textBoxAnswerOther2.replaceText(" then ");
         },
         [](FixtureAnswerValue& a) {
             a.column2 = 6;
             // The blanks on both sides are expected back, unlike those of the single choice's
             // Other text.
             a.other2 = " then ";
         }},
    };
    // Numbers the folders, so that a case never meets the answers stored by the one before it.
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAnswers(2, "copy" + std::to_string(++copy));
        // Taken before the edit; both the expected answer and the checks that nothing else changed
        // start from it.
        const auto before = survey_testing::readSurvey(path);
        review([&](tabulon::Questions& w) {
            // The list counts from 0 and the questions from 1, so question 2 is item 1.
            ASSERT_TRUE(w.comboBoxQuestion.chooseItem(c.question - 1));
            EXPECT_EQ(session->review.currentQuestion, c.question);
            if (c.checkShown) c.checkShown(w);
            c.edit(w);
        });
        // -1 is the value for "edited" and 0 for "not edited". The edit is still only in the
        // session's working answers here; the Answers window asks about it when it is closed.
        EXPECT_EQ(session->answers.respondentModified, -1) << "closing the review window asks nothing";
        // The answer must be lined up before the click, because the question comes up while the
        // click is being handled.
        host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::Yes);
        ASSERT_TRUE(session->review.Answers->buttonClose.click());
        EXPECT_FALSE(session->review.Answers.isLoaded());
        EXPECT_TRUE(main().menuEdit.visible()) << "the menus come back";

        const auto after = survey_testing::readSurvey(path);
        // Starting from the stored answer makes the comparison cover the parts of it that the case
        // does not name.
        FixtureAnswerValue expected = before.respondent(1).answers.at(c.question);
        c.change(expected);
        // A copy that may be modified, because operator[] below adds an empty answer for a
        // question that has none, where at() would throw.
        auto storedAnswers = after.respondent(1).answers;
        EXPECT_EQ(storedAnswers[c.question], expected);
        for (int q = 1; q <= 9; ++q) {
            if (q != c.question) {
                EXPECT_EQ(storedAnswers[q], before.respondent(1).answers[q]) << q;
            }
        }
        EXPECT_EQ(after.respondent(1).comment, before.respondent(1).comment);
        EXPECT_EQ(after.respondent(1).stamp, before.respondent(1).stamp);
        // Respondent 2 lies in the same files, so a write at a wrong position would show here or
        // in the count that follows.
        EXPECT_EQ(after.respondent(2).answers, before.respondent(2).answers);
        EXPECT_EQ(after.header.respondentCount, 2);
        // Checked inside the loop, so that a save question that never came is reported under the
        // name of its case.
        host.verifyExpectations();
    }
}

// Lets a stored ranking grow and checks that its new text goes to the end of the text store, while
// every byte that was there before stays as it was.
TEST_F(ReviewTest, ARankingTextLongerThanTheStoredOneIsAppendedNotWrittenOverTheNextText) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    FixtureRespondent r = SurveyBuilder::allTypesRespondent(1);
    r.answers[6].ranks = {2};   // stored two characters wide, the numeric fields right behind it
    b.addRespondent(r);
    path = b.write(folder.path(), "Poll");
    startWith(path);
    ASSERT_TRUE(main().menuEditResponses.choose());
    const auto before = survey_testing::readSurvey(path);
    review([](tabulon::Questions& w) {
        // Item 5 is question 6. The third item gets rank 1, the lowest one free beside the stored
        // 2, so one rank of two characters becomes three ranks, {2, 0, 1}, which no longer fit in
        // the old place.
        w.comboBoxQuestion.chooseItem(5);
        w.button(3).click();
    });
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::Yes);
    session->review.Answers->buttonClose.click();
    const auto after = survey_testing::readSurvey(path);
    EXPECT_EQ(after.respondent(1).answers.at(6).ranks, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(after.respondent(1).answers.at(7), before.respondent(1).answers.at(7)) << "the next text is intact";
    // The old text store must be an unchanged beginning of the new one; comparing the decoded
    // answers alone would miss overwritten bytes that no answer refers to.
    EXPECT_EQ(after.tdb.substr(0, before.tdb.size()), before.tdb);
    // For a ranking the record holds the position of its text, which must now lie behind
    // everything the store held before.
    EXPECT_GT(after.response(1).values[6], static_cast<int32_t>(before.tdb.size()));
}

// What a reader of the survey finds of one respondent.
struct RespondentSeen {
    std::string stamp, comment;
    std::map<int, FixtureAnswerValue> answers;
    // Compares stamp, comment and all answers together, so a respondent with only some of the
    // edits stored equals neither the old nor the new state.
    bool operator==(const RespondentSeen&) const = default;
};
// Takes the decoded content and not the raw record, so text added to the store that no record
// refers to yet does not count as a difference.
RespondentSeen seen(const survey_testing::StoredSurvey& s, int respondent) {
    const FixtureRespondent r = s.respondent(respondent);
    return {r.stamp, r.comment, r.answers};
}

// The save of an edited respondent (a new choice, new ranks, new numeric fields, a new remark and
// comment) stopped before each of its file operations in turn, as a kill there would stop it:
// opened afterwards, the survey holds the respondent wholly as it was or wholly as edited.
TEST_F(ReviewTest, AKillAtAnyFileOperationOfTheSaveLeavesTheRespondentWhollyOldOrWhollyNew) {
    // Has to differ from 0, a finished save, and from 4, a menu that did not open, because the
    // exit code is how the parent tells these ends apart.
    constexpr int StoppedExit = 86;
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int r = 1; r <= 2; ++r) b.addRespondent(SurveyBuilder::allTypesRespondent(r));
    const std::string sub = folder.folder("kill");
    // Edits respondent 1 through the review windows and closes the Answers window, which stores
    // the edit after Yes; the child stops before its k-th file operation from the close on.
    auto editAndSave = [&](int k) {
        // The edit and the save run in a child process, which can be ended in the middle of the
        // save; the parent judges it by its exit code and by the files it leaves behind.
        return survey_testing::exitCodeOfChild([&] {
            startWith(path);
            if (!main().menuEditResponses.choose()) return 4;
            // Items 1, 5, 6 and 7 are the questions 2, 6, 7 and 8, the same four that are later
            // checked to have changed.
            review([](tabulon::Questions& w) {
                w.comboBoxQuestion.chooseItem(1);
                w.button(2).click();
                w.comboBoxQuestion.chooseItem(5);
                w.button(2).click();
                w.comboBoxQuestion.chooseItem(6);
                w.textBoxFieldQTY(1).replaceText("95");
                w.comboBoxQuestion.chooseItem(7);
                w.textBoxVerbatim.replaceText("Changed remark");
            });
            tabulon::Answers& answers = session->review.Answers.get();
            answers.textBoxCommentField.click();
            answers.textBoxCommentField.replaceText("Changed comment");
            // Answers by title instead of expecting one certain box, so any other message gets an
            // OK and the child can run on to its end or its stop.
            host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
                return box.title == SaveTitle ? MsgResult::Yes : MsgResult::OK;
            });
            // Armed only now, so that the operations of opening and editing are not counted. With
            // k = 0 nothing is armed and the save runs through.
            if (k > 0) files::stopBeforeOperation(k, StoppedExit);
            answers.buttonClose.click();
            return 0;
        });
    };
    auto freshSurvey = [&] {
        // The session is given up before the survey is written again, so that it does not hold the
        // old files while they are replaced.
        session.reset();
        path = b.write(sub, "Poll");
    };

    freshSurvey();
    const auto before = survey_testing::readSurvey(path);
    // The undisturbed run comes first: its result is the "wholly new" state that the interrupted
    // runs are compared with.
    ASSERT_EQ(editAndSave(0), 0);
    const auto after = survey_testing::readSurvey(path);
    const RespondentSeen oldOne = seen(before, 1), newOne = seen(after, 1);
    // Without a difference in each edited question the old and the new state could agree there,
    // and the comparison after a kill would prove nothing about it.
    for (int q : {2, 6, 7, 8}) EXPECT_NE(newOne.answers.at(q), oldOne.answers.at(q)) << "question " << q;
    EXPECT_EQ(newOne.comment, "Changed comment");

    int kills = 0;
    // Moves the stop on by one operation per round until the save gets through. If it takes 5
    // operations, k = 1 to 5 are stopped, k = 6 returns 0 and ends the loop, and kills is 5. The
    // bound of 200 only keeps the loop finite.
    for (int k = 1; k < 200; ++k) {
        freshSurvey();
        const int code = editAndSave(k);
        if (code == 0) break;
        // Any other code means that the child failed in a different way, and its files would say
        // nothing about a stop in the save.
        ASSERT_EQ(code, StoppedExit) << "operation " << k;
        ++kills;
        // The survey is first opened by the program, as a user would do after the kill, and only
        // then read, so whatever opening does to the files is part of what is checked.
        startWith(path);
        EXPECT_TRUE(session->files.sdb.isOpen()) << "kill before operation " << k;
        EXPECT_EQ(main().labelRespondentCount.caption(), "2 Respondents");
        // Closes the session first, so that the reader sees the files as the program leaves them.
        session.reset();
        const auto now = survey_testing::readSurvey(path);
        const RespondentSeen edited = seen(now, 1);
        EXPECT_TRUE(edited == oldOne || edited == newOne) << "kill before operation " << k;
        EXPECT_EQ(seen(now, 2), seen(before, 2)) << "kill before operation " << k;
    }
    // Guards against a loop that stops nothing: a save that ended at k = 1 would pass all the
    // checks above without running them.
    EXPECT_GE(kills, 2) << "the save stores texts and then the record";
}

// The arrow in the review window leaves an edited respondent behind; after No the edit is dropped,
// and both windows go on with respondent 2.
TEST_F(ReviewTest, AnEditAbandonedWhenMovingToTheNextRespondentLeavesTheFileAsItWas) {
    auto& answers = openAnswers(3);
    // The whole record file is kept as bytes, so even a rewrite that decodes to the same answers
    // but differs in a byte would be noticed.
    const std::string rdbBefore = readBytes(core::siblingPath(path, ".rdb"));
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::No);
    review([](tabulon::Questions& w) {
        w.comboBoxQuestion.chooseItem(3);
        w.buttonRate(1).click();
        // This move brings up the save question, inside the modal window, which is why the answer
        // No was lined up before review().
        w.scrollBarRespondent.arrow(+1);
        EXPECT_EQ(w.labelCurrentRespondent.caption(), "Respondent 2");
        EXPECT_EQ(w.comboBoxQuestion.listIndex(), 3) << "the same question for the next respondent";
        // The stored rate is 1 + number % 5: respondent 2 has 3, while respondent 1, with 2, was
        // changed to 1. A bold 3 therefore comes from the new respondent.
        EXPECT_TRUE(w.buttonRate(1 + 2 % 5).fontBold());
    });
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), rdbBefore);
    EXPECT_EQ(session->answers.reviewRespondent, 2);
    EXPECT_EQ(answers.scrollBarRespondent.value(), 2) << "the Answers window follows the review";
    EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 2");
    answers.buttonClose.click();   // nothing left to ask
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), rdbBefore);
}

TEST_F(ReviewTest, VoidKeepsTheStampAndEmptiesEverythingElseOnlyWhenTheUserAgrees) {
    auto& answers = openAnswers(2);
    const std::string rdbBefore = readBytes(core::siblingPath(path, ".rdb"));
    // The two labels share out the stored stamp "01-02-2024 10:11:12 ", and the time keeps the
    // blank at its end.
    EXPECT_EQ(answers.labelShowDate.caption(), "01-02-2024");
    EXPECT_EQ(answers.labelShowTime.caption(), "10:11:12 ");
    EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 1");

    // Void, then on to the next respondent and No: nothing is written.
    answers.buttonVoidResponse.click();
    // Void empties the window at once; the file is untouched until the save question is answered
    // with Yes.
    EXPECT_EQ(answers.textBoxCommentField.text(), "");
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::No);
    answers.scrollBarRespondent.arrow(+1);
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), rdbBefore);
    // Respondent 2 is read from the file, so nothing of the voided respondent 1 is left in the
    // window.
    EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 2");

    // Void, then Close and Yes: the record keeps its stamp, every answer and the comment go.
    answers.buttonVoidResponse.click();
    host.expectMsgBox(SaveTitle, saveQuestion(2), MsgResult::Yes);
    answers.buttonClose.click();
    const auto after = survey_testing::readSurvey(path);
    // The raw record is read here, because the zeros that void has to leave in each value and text
    // reference would not show in the decoded answers.
    const auto voided = after.response(2);
    EXPECT_EQ(voided.stamp, "01-02-2024 10:11:12 ");
    for (int q = 1; q <= 9; ++q) {
        // The arrays of the record are indexed by question number, so the nine questions are the
        // elements 1 to 9.
        EXPECT_EQ(voided.values[static_cast<std::size_t>(q)], 0) << q;
        EXPECT_EQ(voided.textRefs[static_cast<std::size_t>(q)], 0) << q;
    }
    EXPECT_EQ(voided.commentLength, 0);
    EXPECT_EQ(voided.commentPosition, 0);
    // Respondent 1 was voided on the screen and then refused, so all the answers must still be
    // there.
    EXPECT_EQ(after.respondent(1).answers, SurveyBuilder::allTypesRespondent(1).answers);
}

TEST_F(ReviewTest, ValidateVoidsOnlyRespondentsWithAnswersOutOfRange) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    FixtureRespondent bad = SurveyBuilder::allTypesRespondent(2);
    // Put into the record as a bare number, past the builder's own encoding of a choice, to get a
    // value that no click could produce.
    bad.rawValues[2] = 9;   // a single choice of four answers
    b.addRespondent(bad);
    b.addRespondent(SurveyBuilder::allTypesRespondent(3));
    path = b.write(folder.path(), "Poll");
    startWith(path);
    ASSERT_TRUE(main().menuEditResponses.choose());
    auto& answers = session->review.Answers.get();
    // Starts away from respondent 2, so that the return to the respondent shown before can be told
    // from staying on the one just voided.
    answers.scrollBarRespondent.setValue(3);
    // Validation goes through the normal save question, and only for the respondent that fails;
    // Yes here is what stores the void.
    host.expectMsgBox(SaveTitle, saveQuestion(2), MsgResult::Yes);
    answers.buttonValidateAnswers.click();
    EXPECT_EQ(answers.scrollBarRespondent.value(), 3) << "back on the respondent shown before";
    EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 3");
    const auto after = survey_testing::readSurvey(path);
    // All the answers of the failing respondent go, not just the one out of range, while the stamp
    // stays as with the Void button.
    EXPECT_TRUE(after.respondent(2).answers.empty());
    EXPECT_EQ(after.respondent(2).stamp, "01-02-2024 10:11:12 ");
    EXPECT_EQ(after.respondent(1).answers, SurveyBuilder::allTypesRespondent(1).answers);
    EXPECT_EQ(after.respondent(3).answers, SurveyBuilder::allTypesRespondent(3).answers);
    answers.buttonClose.click();
}

// Puts single values straight into the working answers and calls the check itself, without any
// window, to pin down the limit for each question type from both sides where it has two.
TEST_F(ReviewTest, ValidationLimitsPerQuestionType) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::openEnded("Text", "Say it.", 40));
    FixtureQuestion rank = FixtureQuestion::ranking("Rank", "Rank them.", {"A", "B", "C"});
    // A width of 0 makes the check fall back on its own width of 2: three items then need a text
    // of exactly 6 characters, so 6 passes and 5 fails.
    rank.fieldLength = 0;
    b.addQuestion(rank);
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Both.", {"a", "b", "c"}, {"d", "e", "f"}, "L", "R"));
    b.addQuestion(FixtureQuestion::singleChoice("One", "Pick.", {{"a", 0}, {"b", 0}}, 3));
    b.addRespondent({});
    path = b.write(folder.path(), "Poll");
    startWith(path);
    struct Case {
        const char* name;
        // Sets one value in answers that are otherwise empty, so the outcome depends on that value
        // alone.
        std::function<void(core::WorkingAnswers&)> set;
        bool fails;
    };
    // A dual scale keeps both choices in one number, left * 65536 + right. Of six answers the left
    // half may go up to 6 / 2 = 3 and the right one up to 6: 3 * 65536 + 6 passes, while 4 * 65536
    // + 5 fails because of its 4.
    const std::vector<Case> cases = {
        {"open text of 90 for 40 characters", [](core::WorkingAnswers& w) { w.textRefs[1] = 90; }, false},
        {"open text of 91 for 40 characters", [](core::WorkingAnswers& w) { w.textRefs[1] = 91; }, true},
        {"ranking of width 0 taken as 2", [](core::WorkingAnswers& w) { w.textRefs[2] = 6; }, false},
        {"ranking text of another length", [](core::WorkingAnswers& w) { w.textRefs[2] = 5; }, true},
        {"dual scale left half above n / 2", [](core::WorkingAnswers& w) { w.chosenAnswers[3] = 4 * 65536 + 5; }, true},
        {"dual scale both halves in range", [](core::WorkingAnswers& w) { w.chosenAnswers[3] = 3 * 65536 + 6; }, false},
        {"single choice beyond its answers", [](core::WorkingAnswers& w) { w.chosenAnswers[4] = 3; }, true},
        {"Other text longer than its field", [](core::WorkingAnswers& w) { w.verbatimTexts[4] = "abcd"; }, true},
        {"negative comment length", [](core::WorkingAnswers& w) { w.responseRecord.commentLength = -1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since the value set by the case before would otherwise make this
        // one fail too.
        session->answers.clearAnswers();
        session->answers.responseRecord.commentLength = 0;
        c.set(session->answers);
        EXPECT_EQ(tabulon::respondentFailsValidation(*session), c.fails);
    }
    EXPECT_EQ(session->tables.fieldLengths[2], 0) << "the check keeps the survey's own field length";
}

// Tells text that the program puts in the box from text that the user enters: only the second may
// lead to a save question.
TEST_F(ReviewTest, TheCommentCountsAsEditedOnceTheUserClicksOrTypesIntoIt) {
    auto& answers = openAnswers(2);
    // Filled by the program when the respondent is shown: no edit.
    EXPECT_EQ(session->answers.respondentModified, 0);
    // Typed without a click first (the box reached with Tab): an edit, offered for storing.
    answers.textBoxCommentField.typeText(" more");
    EXPECT_EQ(session->answers.commentModified, -1);
    // Taken from the box and not spelled out, so the test does not depend on where the caret stood
    // when the text was typed.
    const std::string typed = answers.textBoxCommentField.text();
    EXPECT_NE(typed.find("more"), std::string::npos);
    // Opening the review window is enough to bring up the question, so the answer has to be ready
    // before review(), even though the callback does nothing.
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::Yes);
    review([](tabulon::Questions&) {});
    // The comment is stored without the blanks at its ends, as "  A new comment " is further down.
    EXPECT_EQ(stored(1).comment, basic::trim(typed));
    answers.textBoxCommentField.click();
    answers.textBoxCommentField.replaceText("  A new comment ");
    EXPECT_EQ(session->answers.commentModified, -1);
    // The review window reads the respondent again: the change is offered for storing first.
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::Yes);
    review([](tabulon::Questions&) {});
    EXPECT_EQ(stored(1).comment, "A new comment");
    // Both edits are stored by now, so closing expects no further question.
    answers.buttonClose.click();
}

// Without respondents each of the five commands answers with its own message and opens no window.
TEST_F(ReviewTest, CommandsWithoutRespondentsSayWhyAndDoNothing) {
    openAnswers(0);
    auto& answers = session->review.Answers.get();
    EXPECT_FALSE(answers.scrollBarRespondent.enabled());
    struct Case {
        // Pointers into the Answers window, valid as long as it stays loaded, which is why it is
        // closed only after the loop.
        forms::CommandButton* button;
        std::string text, title;
    };
    for (const Case& c : std::vector<Case>{
             {&answers.buttonVoidResponse, "There are no responses to void. ", "Void Answer Message"},
             {&answers.buttonValidateAnswers, "There are no responses to validate. ", "Validate Information Message"},
             {&answers.buttonReviewAnswers, "There are no responses to display. ", "Review Answers Message"},
             {&answers.buttonExportAnswers, "There are no responses to export. ", "Review Answers Message"},
             {&answers.buttonPrintAnswers, "There are no responses to print. ", "Print Answers Message"}}) {
        host.expectMsgBox(c.title, c.text, MsgResult::OK);
        c.button->click();
    }
    // A message followed by the window all the same would pass the loop, so this makes sure that
    // neither the review nor the export nor the print window was shown.
    EXPECT_TRUE(host.modalShows().empty());
    answers.buttonClose.click();
}

// The window opened without the Answers window shows a survey's questions and no respondent:
// clicks, keys and the slider must leave no mark, while moving between the questions works.
TEST_F(ReviewTest, ShowOnlyModeChangesNothingAndNavigatesBetweenQuestions) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    path = b.write(folder.path(), "Poll");
    startWith(path);
    const std::string rdbBefore = readBytes(core::siblingPath(path, ".rdb"));
    // Registered before showQuestionReview(), which runs this code while its modal window is open
    // and returns after the Close at its end.
    host.onModal<tabulon::Questions>([this](tabulon::Questions& w) {
        EXPECT_FALSE(w.frameRespondent.visible());
        EXPECT_EQ(w.comboBoxQuestion.listIndex(), 1);
        EXPECT_EQ(w.textBoxQuestion(0).text(), "Which colour?");
        EXPECT_FALSE(w.button(4).fontBold()) << "no respondent's answer is shown";
        w.button(2).click();
        // 'C' would choose the third answer, so both ways of answering, mouse and key, are tried
        // before the bold type is checked.
        w.pressKey('C');
        EXPECT_FALSE(w.button(2).fontBold());
        EXPECT_FALSE(w.button(3).fontBold());
        // The window starts at question 2: the first press goes to question 1, the second has
        // nowhere to go and beeps.
        w.buttonPrevQuestion.click();
        w.buttonPrevQuestion.click();   // at question 1: a beep
        EXPECT_EQ(host.beeps(), 1);
        w.comboBoxQuestion.chooseItem(4);
        // The slider stands at 1409, halfway between 1401 and 1417, although no answer is shown.
        EXPECT_EQ(w.scrollBarAnswerOption.value(), 1401 + 8);
        w.scrollBarAnswerOption.scrollTo(1417);
        EXPECT_EQ(w.scrollBarAnswerOption.value(), 1401 + 8) << "the slider springs back";
        // F8 does the same as Next Question, from item 4 to item 5.
        w.pressKey(forms::key::F8);
        EXPECT_EQ(w.comboBoxQuestion.listIndex(), 5);
        w.comboBoxQuestion.chooseItem(8);
        w.buttonNextQuestion.click();   // at the last question: a beep
        // The count runs on from the beep at the first question, so 2 means one more.
        EXPECT_EQ(host.beeps(), 2);
        w.buttonClose.click();
    });
    tabulon::showQuestionReview(*session, 2);
    EXPECT_FALSE(session->review.Questions.isLoaded());
    EXPECT_EQ(session->answers.respondentModified, 0);
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), rdbBefore);
}

// The window opens with the focus where the first question shown is answered, as after a move to
// that question: Next Question for most types, so that Enter at once shows the next question and
// never closes the window (Close comes first among the window's controls). Both ways of opening it:
// Review Answers on a survey whose first question is of each type, and Show Question on a question
// of each type.
TEST_F(ReviewTest, TheWindowOpensWithTheFocusOfItsFirstQuestionAndEnterGoesOn) {
    struct Case {
        int16_t type;
        // Finds the expected control in the window given to it, because the window exists only
        // while it is shown.
        std::function<const forms::Control&(tabulon::Questions&)> focus;
        bool enterGoesOn;   // a long open answer keeps Enter in its box
    };
    // The return type is spelled out because a lambda would otherwise return the control by value
    // and not by reference, and its address could not be compared with that of the focused one.
    auto next = [](tabulon::Questions& w) -> const forms::Control& { return w.buttonNextQuestion; };
    const std::vector<Case> cases = {
        {core::infoText, next, true},
        {core::singleChoice, next, true},
        {core::multipleChoice, next, true},
        {core::ratingScale, next, true},
        {core::scrollBar, [](tabulon::Questions& w) -> const forms::Control& { return w.scrollBarAnswerOption; }, true},
        {core::ranking, next, true},
        {core::multiField, [](tabulon::Questions& w) -> const forms::Control& { return w.textBoxFieldQTY(1); }, true},
        {core::openEnded, [](tabulon::Questions& w) -> const forms::Control& { return w.textBoxVerbatim; }, false},
        {core::dualScale, next, true},
    };
    const SurveyBuilder all = SurveyBuilder::allTypes();
    const FixtureRespondent answers = SurveyBuilder::allTypesRespondent(1);
    for (const Case& c : cases) {
        // The types count from 0 and allTypes() holds them in that order, so type 0 is question 1;
        // the next line stops the test if the order ever changes.
        const int q = c.type + 1;   // the question of that type in allTypes()
        ASSERT_EQ(all.questions()[static_cast<std::size_t>(c.type)].type, c.type);
        // Where the focus stands and whether Enter then shows the next question.
        auto check = [&](tabulon::Questions& w, int first) {
            const forms::Control* focused = w.activeControl();
            EXPECT_EQ(focused, &c.focus(w)) << "the focus is on "
                                            << (focused ? focused->displayName() : std::string("nothing"));
            if (c.type == core::multiField || c.type == core::openEnded) {
                // The cast holds only for the two types of the condition above, whose expected
                // control is a text box.
                const auto& box = static_cast<const forms::TextBox&>(c.focus(w));
                EXPECT_EQ(box.selStart(), static_cast<int>(box.text().size())) << "the caret stands after the text";
            }
            // For the open-ended question Enter is not pressed at all; it is enough that Next
            // Question is not the default button.
            if (!c.enterGoesOn) {
                EXPECT_FALSE(w.buttonNextQuestion.isDefault()) << "Enter makes a new line in the answer";
                return;
            }
            w.pressKey(forms::key::Enter);
            EXPECT_TRUE(w.visible()) << "Enter closed the window";
            // There has to be a question after the one shown, which is why both surveys below end
            // with an added "End" question.
            EXPECT_EQ(session->review.currentQuestion, first + 1);
        };
        {
            SCOPED_TRACE("Review Answers, first question of type " + std::to_string(c.type));
            SurveyBuilder b;
            b.addQuestion(all.questions()[static_cast<std::size_t>(c.type)]);
            b.addQuestion(FixtureQuestion::info("End", "Thank you."));
            FixtureRespondent r;
            // The answer moves from its place in allTypes() to question 1 of the short survey. A
            // type without an answer has no entry, and at() would throw for it.
            if (answers.answers.count(q)) r.answers[1] = answers.answers.at(q);
            b.addRespondent(r);
            path = b.write(folder.folder("first_" + std::to_string(c.type)), "Poll");
            startWith(path);
            ASSERT_TRUE(main().menuEditResponses.choose());
            review([&](tabulon::Questions& w) { check(w, 1); });
            session->review.Answers->buttonClose.click();
        }
        {
            SCOPED_TRACE("Show Question, question of type " + std::to_string(c.type));
            // The full survey is used here, so the window opens on a question in the middle; the
            // "End" question matters for the dual scale, otherwise the last one.
            SurveyBuilder b = SurveyBuilder::allTypes();
            b.addQuestion(FixtureQuestion::info("End", "Thank you."));
            startWith(b.write(folder.folder("shown_" + std::to_string(c.type)), "Poll"));
            host.onModal<tabulon::Questions>([&](tabulon::Questions& w) {
                check(w, q);
                // review() closes the window for its callers, but this handler is registered
                // directly and has to do it itself.
                w.buttonClose.click();
            });
            tabulon::showQuestionReview(*session, static_cast<int16_t>(q));
        }
    }
}

TEST_F(ReviewTest, AnswerKeysChooseLikeTheMouseAndOtherBoxesKeepTheirLetters) {
    openAnswers(1);
    review([this](tabulon::Questions& w) {
        w.comboBoxQuestion.chooseItem(1);   // single choice of four answers
        // Takes the focus to a button, where a letter is an answer key and not text for a box.
        w.buttonNextQuestion.setFocus();
        w.pressKey('B');
        EXPECT_TRUE(w.button(2).fontBold());
        // The question has four answers, A to D, so E matches none, and the earlier choice must
        // survive it.
        w.pressKey('E');   // beyond the answers: nothing
        EXPECT_TRUE(w.button(2).fontBold());
        w.pressKey('D');   // the last answer opens its Other box and takes the focus
        ASSERT_TRUE(w.textBoxAnswerOther1.hasFocus());
        // In an answer key's place 'A' would move the choice to answer 1; typed in the Other box
        // it must leave answer 4 chosen.
        w.textBoxAnswerOther1.typeText("A");
        EXPECT_TRUE(w.button(4).fontBold()) << "letters typed in the Other box choose nothing";
        // Function keys still work from inside the box: F8 goes on from question 2 to question 3.
        w.textBoxAnswerOther1.pressKey(forms::key::F8);
        EXPECT_EQ(session->review.currentQuestion, 3);
        w.comboBoxQuestion.chooseItem(4);   // slider
        // The digit 0 takes the slider to position 1401, which the working answers hold as choice
        // 1, not as 0.
        w.scrollBarAnswerOption.pressKey('0');
        EXPECT_EQ(w.scrollBarAnswerOption.value(), 1401);
        EXPECT_EQ(session->answers.chosenAnswers[5], 1);
        // Lined up here but asked only when the Answers window is closed below, since closing the
        // review window asks nothing.
        host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::No);
    });
    session->review.Answers->buttonClose.click();
}

TEST_F(ReviewTest, ExportAndPrintTakeTheShownRespondentAlone) {
    auto& answers = openAnswers(3);
    // The middle one of three, so that a range reaching too far in either direction would show up
    // in the export.
    answers.scrollBarRespondent.setValue(2);
    std::string start, stop;
    host.onModal<tabulon::ExportData>([&](tabulon::ExportData& d) {
        // The range is read before OK is clicked, so it is what the window was opened with and not
        // something the test entered.
        start = d.textBoxPrntstart.text();
        stop = d.textBoxPrntstop.text();
        d.buttonExportOk.click();
    });
    ASSERT_TRUE(answers.buttonExportAnswers.click());
    EXPECT_EQ(start, "2");
    EXPECT_EQ(stop, "2");
    const std::string exported = readBytes(core::siblingPath(path, ".exp"));
    EXPECT_NE(exported.find("Remark number 2"), std::string::npos);
    // Both neighbours have remarks of their own, so finding either text would mean that more than
    // the shown respondent was exported.
    EXPECT_EQ(exported.find("Remark number 1"), std::string::npos);
    EXPECT_EQ(exported.find("Remark number 3"), std::string::npos);

    std::string caption;
    host.onModal<vantrel::formPrintAnswers>([&](vantrel::formPrintAnswers& f) {
        caption = f.caption();
        f.buttonOK.click();
    });
    ASSERT_TRUE(session->review.Answers->buttonPrintAnswers.click());
    EXPECT_EQ(caption, "Print One Respondent");
    ASSERT_EQ(host.recordingPrinter().documents().size(), 1u);
    std::string printed;
    // The line break after each item keeps the end of one and the start of the next from forming a
    // match together.
    for (const auto& item : host.recordingPrinter().items()) printed += item.text + "\n";
    EXPECT_NE(printed.find("Teal 2"), std::string::npos);
    EXPECT_EQ(printed.find("Teal 1"), std::string::npos);
    session->review.Answers->buttonClose.click();
}

TEST_F(ReviewTest, WithoutCommentsTheCommentBoxIsCutOffAndCannotBeEdited) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    // Switches comments off for the survey, although the respondent added below still brings a
    // stored one.
    b.header().options.commentsEnabled = 0;
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    path = b.write(folder.path(), "Poll");
    startWith(path);
    ASSERT_TRUE(main().menuEditResponses.choose());
    auto& answers = session->review.Answers.get();
    EXPECT_EQ(answers.height(), 1940);
    EXPECT_FALSE(answers.textBoxCommentField.enabled());
    // The click itself reports failure on the disabled box, so it cannot count as the start of an
    // edit.
    EXPECT_FALSE(answers.textBoxCommentField.click());
    EXPECT_EQ(session->answers.respondentModified, 0);
    EXPECT_FALSE(main().menuEdit.visible()) << "the survey menus are away while the window is open";
    answers.buttonClose.click();
    EXPECT_TRUE(main().menuEdit.visible());
}

// Closing the main window with a pending edit has to go through the same save question as the
// Answers window's own Close, and the Yes must reach the file before the program ends.
TEST_F(ReviewTest, EndingTheProgramOffersAChangedRespondentFirst) {
    auto& answers = openAnswers(2);
    answers.buttonVoidResponse.click();
    host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::Yes);
    ASSERT_TRUE(main().closeBox());
    EXPECT_TRUE(session->programEnded);
    // Read from disk after the end of the program: the voided respondent is empty, and the other
    // one still has its answers.
    EXPECT_TRUE(survey_testing::readSurvey(path).respondent(1).answers.empty());
    EXPECT_EQ(survey_testing::readSurvey(path).respondent(2).answers, SurveyBuilder::allTypesRespondent(2).answers);
}

TEST_F(ReviewTest, F1OpensTheAnalysisProgramsHelpFromTheReviewWindows) {
    auto& answers = openAnswers(1);
    // Two controls of the Answers window and two of the question window are tried, which gives the
    // four calls counted below.
    answers.scrollBarRespondent.pressKey(forms::key::F1);
    answers.buttonClose.pressKey(forms::key::F1);
    review([](tabulon::Questions& w) {
        w.comboBoxQuestion.chooseItem(4);
        w.scrollBarAnswerOption.pressKey(forms::key::F1);
        w.comboBoxQuestion.pressKey(forms::key::F1);
        // F1 on the list must not be taken as a key that changes the selection.
        EXPECT_EQ(w.comboBoxQuestion.listIndex(), 4);
    });
    // Stops the test on a wrong count, as the loop over the calls would pass without checking
    // anything if there were none.
    ASSERT_EQ(host.helpCalls().size(), 4u);
    for (const auto& call : host.helpCalls()) {
        EXPECT_EQ(call.file, "SURVEY.HLP");
        EXPECT_EQ(call.key, "Tabulon");
    }
    session->review.Answers->buttonClose.click();
}

TEST_F(ReviewTest, NumericFieldBoxesTakeOnlyNumbersAndTheirSigns) {
    openAnswers(1);
    struct Case {
        std::string typed, kept;
    };
    // A second decimal point is dropped, which turns "12.5.3" into "12.53". A minus is kept at the
    // start, as in "-4,5%", and dropped after the "$". Letters go, and of two apostrophes only the
    // first stays.
    const std::vector<Case> cases = {
        {"12.5.3", "12.53"}, {"$-5", "$5"}, {"-4,5%", "-4,5%"}, {"a1b'2'", "1'2"},
    };
    review([&](tabulon::Questions& w) {
        w.comboBoxQuestion.chooseItem(6);
        forms::TextBox& field = w.textBoxFieldQTY(2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            field.setFocus();
            // Emptied before each case, because whether a sign is accepted depends on what already
            // stands in the field.
            field.setText("");
            field.typeText(c.typed);
            EXPECT_EQ(field.text(), c.kept);
        }
        // The typing has edited the respondent, so the Answers window will ask when it is closed;
        // No leaves the survey as it was.
        host.expectMsgBox(SaveTitle, saveQuestion(1), MsgResult::No);
    });
    session->review.Answers->buttonClose.click();
}

// Respondent 2 has an unreadable text and also a choice that would fail validation. Being
// unreadable has to win: voiding it would overwrite a record that the program could not read
// completely.
TEST_F(ReviewTest, ARespondentThatCannotBeReadIsReportedAndNeverWritten) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    FixtureRespondent damaged = SurveyBuilder::allTypesRespondent(2);
    damaged.rawValues[8] = 2000000000;   // the open text lies beyond the text store
    damaged.rawValues[2] = 9;            // and its single choice is out of range
    b.addRespondent(damaged);
    path = b.write(folder.path(), "Poll");
    startWith(path);
    ASSERT_TRUE(main().menuEditResponses.choose());
    auto& answers = session->review.Answers.get();
    const std::string rdbBefore = readBytes(core::siblingPath(path, ".rdb"));
    std::vector<std::string> shown;
    // Records each box in order instead of expecting certain ones, so a save question would appear
    // as an extra entry. Only the text up to the first line break is kept, because what follows is
    // not compared.
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<MsgResult> {
        shown.push_back(box.title + ": " + box.text.substr(0, box.text.find('\r')));
        return MsgResult::OK;
    });
    // Showing the damaged respondent already reports it; Validate then has to pass over the record
    // and name it in a message of its own.
    answers.scrollBarRespondent.setValue(2);
    answers.buttonValidateAnswers.click();
    // Takes the script away, so that a box raised by the final Close is not silently answered and
    // recorded.
    host.setMsgBoxScript({});
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Respondent Record Information: Response record 2 could not be read completely:",
                         "Respondent Record Information: Response record 2 could not be read completely:",
                         "Validate Information Message: These response records could not be read completely and were not checked:"}));
    // Together with the cleared flag below this shows that nothing was written and that no change
    // is waiting to be stored on Close.
    EXPECT_EQ(readBytes(core::siblingPath(path, ".rdb")), rdbBefore);
    EXPECT_EQ(session->answers.respondentModified, 0);
    answers.buttonClose.click();
}

}  // namespace
}  // namespace tabulon_testing
