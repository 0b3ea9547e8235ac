/*
 * Drives the merge of one survey into another through its menu handler and compares the files on
 * disk before and after. A test writes the surveys Poll and Source, opens Poll in the designer,
 * queues the file dialog's choice and the expected message boxes, and then calls the handler. The
 * queueing has to come first, because the dialogs run inside that call. Checks cover appended
 * questions and widened responses, renumbered skip targets, refusals that must leave Poll byte for
 * byte as it was, and a failure injected at one file operation after another.
 */
#include "quillmark/store/question_merge.h"

#include "quillmark/store/survey_opening.h"
#include "store_test_support.h"
#include "testing/removed_current_folder.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::readFileBytes;

// Title of the boxes with which a merge is refused; the warning about cleared skip targets and the
// missing-path box have other titles.
const char* MergeError = "Question Merge Error";

// Cuts one 2048-byte record out of a survey file's bytes. Record 0 is the header, so question q
// starts at 2048 * q: question 3 is at byte 6144, with no "minus one".
std::string record(const std::string& sdbBytes, int question) {
    return sdbBytes.substr(2048 * static_cast<std::size_t>(question), 2048);
}

// Chooses the merge source in the file dialog; `then` runs once the choice is made.
void chooseSource(forms::TestHost& host, const std::string& folder, const std::string& name,
                  std::function<void()> then = {}) {
    // The handler runs later, inside the menu call, when this function has long returned, so
    // folder, name and `then` are captured by value.
    host.onModal<core::formOpenfile>([folder, name, then](core::formOpenfile& f) {
        EXPECT_EQ(f.caption(), "Merge a Survey");
        // The dialog is confirmed twice: first with a pattern that carries the folder, then with
        // the bare file name. `then` runs after the second click but before the merge goes on,
        // which lets a test change the disk or arm a failure at exactly that point.
        f.TextBox.setText(folder + "/*.sdb");
        f.DlgButton.at(0).click();
        f.TextBox.setText(name);
        f.DlgButton.at(0).click();
        if (then) then();
    });
}

// Fixture for a target survey "Poll" and a merge source "Source" in the same test folder. The two
// paths are set by makeSurveys, or by a test that builds its own surveys, and openTarget relies on
// target being set.
struct MergeTest : StoreFixture {
    std::string target, source;

    // Writes both surveys afresh: a target of five questions without skip targets and a source of
    // three questions. The names are the same on each call, so a test that loops closes the
    // designer's files first. changeSource can alter the source just before it is written.
    void makeSurveys(int respondents, const std::function<void(survey_testing::SurveyBuilder&)>& changeSource = {}) {
        survey_testing::SurveyBuilder t;
        for (int q = 1; q <= 5; ++q)
            t.addQuestion(survey_testing::FixtureQuestion::singleChoice("T" + std::to_string(q), "Target " + std::to_string(q),
                                                                        {{"Yes", 0}, {"No", 0}}));
        for (int r = 1; r <= respondents; ++r) {
            survey_testing::FixtureRespondent resp;
            for (int q = 1; q <= 5; ++q) {
                // Value and text reference encode respondent and question, so an answer that lands
                // in the wrong place shows up: respondent 2, question 3 holds 203 and 2003.
                resp.rawValues[q] = 100 * r + q;
                resp.rawTextRefs[q] = 1000 * r + q;
            }
            t.addRespondent(resp);
        }
        target = t.write(dir.path(), "Poll");
        survey_testing::SurveyBuilder s;
        // Only answer A of S1 has a skip target, source question 2. S2 and S3 have none, so their
        // records can be compared byte for byte after a merge.
        s.addQuestion(survey_testing::FixtureQuestion::singleChoice("S1", "Source 1", {{"A", 2}, {"B", 0}}));
        s.addQuestion(survey_testing::FixtureQuestion::openEnded("S2", "Source 2", 80));
        s.addQuestion(survey_testing::FixtureQuestion::info("S3", "Thanks"));
        // Runs after the three standard questions are in, so a question added here is number 4 of
        // the source, and header values set here are the last word before writing.
        if (changeSource) changeSource(s);
        source = s.write(dir.path(), "Source");
    }
    // Opens the target in the designer and requires it to be open, which sdbOpen shows as -1. The
    // function must return void, because a failing ASSERT macro returns from it without a value.
    void openTarget() {
        designer.sdbPath = target;
        openSurveyForEditing(designer);
        ASSERT_EQ(designer.sdbOpen, -1);
    }
    // Joins the extensions of the work files still lying beside Poll, such as ".tmp.rbk". An empty
    // string means that none is left, and a failed comparison names the leftovers.
    std::string workFiles() const {
        std::string found;
        for (const char* ext : {".tmp", ".rmp", ".rbk"})
            if (fileExists(dir.file(std::string("Poll") + ext))) found += ext;
        return found;
    }
    // The stored survey within its question count, and its responses.
    std::string visible() const {
        // The question count is the 16-bit number at byte 6 of the header. With five questions the
        // first 2048 * 6 = 12288 bytes are compared; records past the count do not matter, so an
        // interrupted merge may leave some there. A missing response file counts as empty.
        const std::string bytes = readFileBytes(target);
        const auto count = static_cast<std::size_t>(survey_testing::int16At(bytes, 6));
        return bytes.substr(0, 2048 * (count + 1)) + "|" +
               (fileExists(dir.file("Poll.rdb")) ? readFileBytes(dir.file("Poll.rdb")) : std::string());
    }
};

TEST_F(MergeTest, AppendsTheSourceQuestionsAndGivesStoredResponsesEmptyAnswers) {
    // Both with and without stored responses, since only the former has answers to be widened for
    // the new questions.
    for (int respondents : {0, 2}) {
        SCOPED_TRACE(std::to_string(respondents) + " respondents");
        // The previous pass left Poll open in the designer, and makeSurveys is about to write it
        // again.
        designer.files.close();
        makeSurveys(respondents);
        const std::string before = readFileBytes(target), sourceBefore = readFileBytes(source);
        openTarget();
        chooseSource(host, dir.path(), "Source.sdb");
        menuMergeSurvey_Click(designer);

        const std::string after = readFileBytes(target);
        std::string header = record(before, 0);
        // Byte 6 is the low byte of the question count: 5 + 3 = 8, and the high byte stays 0. The
        // rest of the header must be unchanged.
        header[6] = 8;
        EXPECT_EQ(record(after, 0), header);
        for (int q = 1; q <= 5; ++q) EXPECT_EQ(record(after, q), record(before, q));
        // The questions without skip targets come over byte for byte.
        for (int k = 2; k <= 3; ++k) EXPECT_EQ(record(after, 5 + k), record(sourceBefore, k));
        EXPECT_EQ(readFileBytes(source), sourceBefore);
        EXPECT_EQ(designer.sdbOpen, -1);
        EXPECT_EQ(designer.surveyHeader.questionCount, 8);
        // The keyword list in memory must have grown along with the file. It counts from 0, so the
        // first appended question, number 6, is entry 5.
        ASSERT_EQ(designer.keywordList.size(), 8u);
        EXPECT_EQ(designer.keywordList[5], "S1");
        EXPECT_EQ(designer.keywordList[7], "S3");
        const auto s = survey_testing::readSurvey(target);
        if (respondents > 0) {
            // A respondent takes 26 bytes plus 8 per question, 4 for the value and 4 for the text
            // reference: 2 * (26 + 64) = 180 bytes.
            EXPECT_EQ(s.rdb.size(), 2u * (26u + 8u * 8u));
            for (int r = 1; r <= 2; ++r) {
                const auto resp = s.response(r);
                for (int q = 1; q <= 8; ++q) {
                    // The first five answers keep their numbers, and the three appended ones must
                    // read as 0 rather than as bytes of the next respondent.
                    EXPECT_EQ(resp.values[static_cast<std::size_t>(q)], q <= 5 ? 100 * r + q : 0);
                    EXPECT_EQ(resp.textRefs[static_cast<std::size_t>(q)], q <= 5 ? 1000 * r + q : 0);
                }
            }
        }
        // The appended question's target follows the source question it named: source question 2
        // is question 7 of the combined survey.
        EXPECT_EQ(s.questions[6].segments.at(1).substr(0, 3), "7  ");
        EXPECT_EQ(s.questions[6].segments.at(1).substr(3), "A");
        EXPECT_EQ(workFiles(), "");
        files::RecordFile other;
        // A second handle can open the file shared only if the merge has given up its exclusive
        // hold.
        EXPECT_NO_THROW(other.open(target, 2048, files::Share::Shared));
    }
}

// Every skip target of a merged question is renumbered as the question is appended: one to a
// source question takes that question's new number (also a question's own mark of a required
// answer), one that names no question of the source becomes 0, and a number past 999 is cleared
// with a warning that counts the cleared targets. Texts and the rest of the record stay.
TEST_F(MergeTest, TheMergedQuestionsSkipTargetsFollowTheirSourceQuestions) {
    struct Case {
        int behind;                 // questions of the open survey
        std::vector<int> required;  // slot 0 of each source question after the merge
        std::vector<int> answerA;   // the first answer's target of each
        int cleared;
    };
    // Source: Q1 required (slot 0 names itself), A -> 3, B -> 9 (no such question in the source);
    // Q2 slot 0 -> 1, A -> 2; Q3 without targets.
    const Case cases[] = {
        {5, {6, 6, 0}, {8, 7, 0}, 0},
        {30, {31, 31, 0}, {33, 32, 0}, 0},
        {997, {998, 998, 0}, {0, 999, 0}, 1},
        {999, {0, 0, 0}, {0, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.behind) + " questions before");
        designer.files.close();
        survey_testing::SurveyBuilder t;
        for (int q = 1; q <= c.behind; ++q)
            t.addQuestion(survey_testing::FixtureQuestion::singleChoice("T" + std::to_string(q), "Target", {{"Yes", 0}}));
        target = t.write(dir.path(), "Poll");
        survey_testing::SurveyBuilder s;
        auto q1 = survey_testing::FixtureQuestion::singleChoice("S1", "Own", {{"A", 3}, {"B", 9}});
        q1.skipTarget0 = 1;
        auto q2 = survey_testing::FixtureQuestion::multipleChoice("S2", "Back", {{"A", 2}, {"B", 0}});
        q2.skipTarget0 = 1;
        s.addQuestion(q1);
        s.addQuestion(q2);
        s.addQuestion(survey_testing::FixtureQuestion::info("S3", "Thanks"));
        source = s.write(dir.path(), "Source");
        const auto sourceSurvey = survey_testing::readSurvey(source);
        openTarget();
        chooseSource(host, dir.path(), "Source.sdb");
        // The warning is expected only where something was cleared; in the other cases the merge
        // has to finish without it.
        if (c.cleared > 0)
            host.expectMsgBox("Question Merge Warning",
                              std::to_string(c.cleared) +
                                  " skip targets pointed past question 999 and were cleared;\r\nthose answers now go "
                                  "on to the next question.",
                              forms::MsgResult::OK);
        menuMergeSurvey_Click(designer);
        const auto merged = survey_testing::readSurvey(target);
        ASSERT_EQ(merged.header.questionCount, c.behind + 3);
        // Reads the three-character field that opens a segment; a blank field counts as 0, as
        // std::stoi would throw on it. Segment 0 belongs to the question itself, segment 1 to its
        // first answer.
        auto targetOf = [](const survey_testing::StoredQuestion& q, std::size_t segment) {
            const std::string field = q.segments.at(segment).substr(0, 3);
            return field.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(field);
        };
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE("source question " + std::to_string(k));
            // Index 0 of questions is not a question, so source question k is found at behind + k.
            const auto& q = merged.questions[static_cast<std::size_t>(c.behind + k)];
            const auto& from = sourceSurvey.questions[static_cast<std::size_t>(k)];
            EXPECT_EQ(targetOf(q, 0), c.required[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(targetOf(q, 1), c.answerA[static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(targetOf(q, 2), 0);
            EXPECT_EQ(q.keyword, from.keyword);
            EXPECT_EQ(q.type, from.type);
            ASSERT_EQ(q.segments.size(), from.segments.size());
            // Past the three-character field the text of each segment must be the source's own.
            for (std::size_t i = 0; i < q.segments.size(); ++i)
                EXPECT_EQ(q.segments[i].substr(3), from.segments[i].substr(3));
        }
        EXPECT_EQ(record(readFileBytes(target), c.behind + 3), record(readFileBytes(source), 3));
        EXPECT_EQ(workFiles(), "");
    }
}

TEST_F(MergeTest, RefusesSourcesThatCannotBeMergedAndLeavesTheSurveyAsItWas) {
    struct Case {
        const char* name;
        std::function<void(survey_testing::SurveyBuilder&)> change;
        std::string message;   // after the source path
    };
    // The standard source has three questions, so an added one is reported as question 4. The
    // limit case adds up 32765 + 5 = 32770, one 16-bit count too far. In the last case the header
    // counts 9 questions where three were added. The @ stands for the source path, which is known
    // only once the surveys are written.
    const Case cases[] = {
        {"question of unknown type",
         [](survey_testing::SurveyBuilder& s) {
             auto q = survey_testing::FixtureQuestion::info("BAD", "x");
             q.type = 12;
             s.addQuestion(q);
         },
         "Question 4 of @ is damaged (type 12, 0 answers)."},
        {"too many answers",
         [](survey_testing::SurveyBuilder& s) {
             auto q = survey_testing::FixtureQuestion::info("BAD", "x");
             q.type = core::singleChoice;
             q.answerCount = 500;
             s.addQuestion(q);
         },
         "Question 4 of @ is damaged (type 1, 500 answers)."},
        {"more than 32767 questions", [](survey_testing::SurveyBuilder& s) { s.header().questionCount = 32765; },
         "The merged survey would have 32770 questions; a survey holds at most 32767."},
        {"fewer records than counted", [](survey_testing::SurveyBuilder& s) { s.header().questionCount = 9; },
         "@ is damaged: it holds fewer questions than its header counts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        designer.files.close();
        makeSurveys(1, c.change);
        // One respondent is stored, so there is a response file whose bytes can be compared too.
        const std::string before = readFileBytes(target), rdbBefore = readFileBytes(dir.file("Poll.rdb"));
        openTarget();
        std::string text = c.message;
        if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, source);
        chooseSource(host, dir.path(), "Source.sdb");
        host.expectMsgBox(MergeError, text + "\r\nNo questions were merged.", forms::MsgResult::OK);
        menuMergeSurvey_Click(designer);
        EXPECT_EQ(readFileBytes(target), before);
        EXPECT_EQ(readFileBytes(dir.file("Poll.rdb")), rdbBefore);
        EXPECT_EQ(workFiles(), "");
        EXPECT_EQ(designer.sdbOpen, -1);
    }
}

// A source whose name is also that of its own change list, beside a survey under the name of its
// work definition: refused with the reason, and neither file nor the open survey changes.
TEST_F(MergeTest, ASourceNamedAsItsOwnChangeListIsRefusedAndNothingChanges) {
    makeSurveys(1);
    const std::string named = dir.file("Source.jnl.sdb"), other = dir.file("Source.tmp.sdb");
    // The source moves to the new name, and a copy of the target takes the other name, which is
    // why that file is compared with the target's bytes at the end.
    std::filesystem::rename(source, named);
    std::filesystem::copy_file(target, other);
    const std::string before = readFileBytes(target), namedBefore = readFileBytes(named);
    openTarget();
    chooseSource(host, dir.path(), "Source.jnl.sdb");
    std::string shown;
    // The box is answered by a script instead of an exact expectation, so that only two parts of
    // its text are fixed: the reason, and the path followed by the closing sentence.
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        EXPECT_EQ(box.title, MergeError);
        shown = box.text;
        return forms::MsgResult::OK;
    });
    menuMergeSurvey_Click(designer);
    EXPECT_NE(shown.find("its own change list"), std::string::npos) << shown;
    EXPECT_NE(shown.find(named + "\r\nNo questions were merged."), std::string::npos) << shown;
    EXPECT_EQ(readFileBytes(target), before);
    EXPECT_EQ(readFileBytes(named), namedBefore);
    EXPECT_EQ(readFileBytes(other), before);
    EXPECT_EQ(designer.sdbOpen, -1);
}

TEST_F(MergeTest, AnOldFormatSourceIsOfferedForConversionAndNoLeavesTheSurvey) {
    // A header mark of 1029 is what makes the source count as old format here; its questions are
    // left as they are.
    makeSurveys(0, [](survey_testing::SurveyBuilder& s) { s.header().fileMark = 1029; });
    const std::string before = readFileBytes(target);
    openTarget();
    chooseSource(host, dir.path(), "Source.sdb");
    host.expectMsgBox("Convert File to New Orvaliscope Format?",
                      "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to "
                      "convert it now?",
                      forms::MsgResult::No);
    menuMergeSurvey_Click(designer);
    EXPECT_EQ(readFileBytes(target), before);
    EXPECT_EQ(designer.sdbOpen, -1);
}

TEST_F(MergeTest, ExclusiveHoldRefusedOrFileDialogCancelledLeavesTheSurveyOpenShared) {
    makeSurveys(0);
    openTarget();
    {
        // A second shared handle stands for another user and keeps the designer from getting the
        // file exclusively. No file choice is queued, as the refusal is expected before the
        // dialog. The handle goes at the end of the block, so the next attempt gets as far as the
        // dialog.
        files::RecordFile other;
        other.open(target, 2048, files::Share::Shared);
        host.expectMsgBox(MergeError, "File opened by another user!\r\nCan not perform Merge now!", forms::MsgResult::OK);
        menuMergeSurvey_Click(designer);
        EXPECT_EQ(designer.surveyHeader.questionCount, 5);
    }
    // Button 1 cancels the dialog, where button 0 confirms it. After that the survey must be open
    // shared again, which the second handle at the end proves.
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton.at(1).click(); });
    menuMergeSurvey_Click(designer);
    EXPECT_EQ(designer.sdbOpen, -1);
    files::RecordFile other;
    EXPECT_NO_THROW(other.open(target, 2048, files::Share::Shared));
}

// The source's folder removed once the source was chosen: the file-error dialog says that the path
// does not exist, and nothing is merged; the survey stays open.
TEST_F(MergeTest, ASourceWhoseFolderIsGoneIsToldAsAMissingPath) {
    makeSurveys(0);
    const std::string sources = dir.folder("S");
    // The source gets a folder of its own, so that removing it leaves Poll untouched. Companion
    // files are copied only where the builder wrote them.
    for (const char* name : {"Source.sdb", "Source.rdb", "Source.tdb"})
        if (fileExists(dir.file(name))) std::filesystem::copy_file(dir.file(name), sources + "/" + name);
    const std::string before = readFileBytes(target);
    openTarget();
    // Removal has to wait until the dialog has accepted the file, since the folder must still be
    // there to be chosen from.
    chooseSource(host, sources, "Source.sdb", [&] { std::filesystem::remove_all(sources); });
    host.expectMsgBox("Error Message", "Path does not exist!", forms::MsgResult::Cancel);
    menuMergeSurvey_Click(designer);
    host.verifyExpectations();
    EXPECT_EQ(readFileBytes(target), before);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(designer.surveyHeader.questionCount, 5);
    EXPECT_EQ(workFiles(), "");
}

// The program was started in a folder that has been removed since: File > Merge a Survey shows
// its dialog in the nearest folder above it, and the survey chosen there is merged.
TEST_F(MergeTest, MergeASurveyAfterTheStartingFolderWasRemoved) {
    makeSurveys(0);
    openTarget();
    // The dialog's paths are compared as text, so the test folder is taken in canonical form, with
    // symbolic links resolved.
    const std::string here = std::filesystem::canonical(dir.path()).string();
    survey_testing::InRemovedFolder gone(here + "/start/here", here + "/start");
    bool shown = false;
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        shown = true;
        EXPECT_EQ(f.caption(), "Merge a Survey");
        EXPECT_EQ(f.DirsBox.path(), here);
        EXPECT_EQ(f.FileListBox.path(), here);
        // The bare name is enough, as the dialog already stands in the folder that holds the
        // source.
        f.TextBox.setText("Source.sdb");
        f.DlgButton.at(0).click();
    });
    menuMergeSurvey_Click(designer);
    // The checks in the handler count for nothing if the dialog does not appear, so its appearance
    // is checked separately.
    EXPECT_TRUE(shown);
    EXPECT_EQ(designer.surveyHeader.questionCount, 8);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(MergeTest, AFailureAtAnyStepLeavesTheSurveyAsItWasOrCompletesTheMerge) {
    std::string original, merged;
    // Runs one complete merge on fresh files, with the k-th file operation failing, or none for k
    // = 0, and answers how many operations the merge took. Host and designer are new each time, so
    // nothing from a failed run reaches the next.
    auto run = [&](int k) {
        files::clearInjectedFailures();
        designer.files.close();
        makeSurveys(2);
        forms::TestHost h;
        // Any box may come up after a failure. Questions are answered No and retries Cancel, so
        // that a run ends instead of trying the same step again.
        h.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::No;
            if (box.buttons == forms::MsgButtons::RetryCancel) return forms::MsgResult::Cancel;
            return forms::MsgResult::OK;
        });
        Designer d{h};
        d.sdbPath = target;
        openSurveyForEditing(d);
        long start = 0;
        // Counting and failure both start when the source has been chosen, so k = 1 is the first
        // operation after the dialog and opening the target is not disturbed.
        chooseSource(h, dir.path(), "Source.sdb", [&] {
            start = files::operationCount();
            if (k > 0) files::injectFailure(k, 61);
        });
        menuMergeSurvey_Click(d);
        const long operations = files::operationCount() - start;
        files::clearInjectedFailures();
        return operations;
    };
    makeSurveys(2);
    original = visible();
    const long operations = run(0);
    merged = visible();
    // If a plain merge did not change the visible bytes, the two permitted outcomes below would be
    // the same and prove nothing.
    ASSERT_NE(merged, original);
    int unchanged = 0;
    for (int k = 1; k <= operations; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        run(k);
        const std::string now = visible();
        // There is no third outcome: a survey with only some questions added, or with questions
        // and responses out of step, fails here.
        EXPECT_TRUE(now == original || now == merged);
        EXPECT_EQ(workFiles(), "");
        if (now == original) ++unchanged;
    }
    // Guards against injected failures that have no effect: then all runs would end merged and the
    // loop would still pass.
    EXPECT_GT(unchanged, 3);
}

}  // namespace
