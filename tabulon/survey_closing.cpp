#include "tabulon/survey_closing.h"

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

namespace {


void showResetRefused(forms::Host& host) {
    host.msgBox("The Survey Database cannot be reset! \r\nSurvey possibly open by another user.",
                forms::MsgButtons::OK, forms::MsgIcon::Critical, "Survey Reset Error");
}

// The analysis windows count and show the survey's responses: they go with the survey. The
// analysis in force ends first, so that no output window hands over to the output chooser as it
// closes; a keyword build still running stops as its window unloads.
void closeAnalysisWindows(Session& s) {
    // A run still on its way to its output (in an event pass it left to the user) shows nothing.
    ++s.surveyGeneration;
    s.analysis.finishAnalysis();
    s.analysis.analysisKind = 0;
    s.keywordChart.GraphWIN.unload();
    s.analysisWindows.DispFreq.unload();
    s.analysisWindows.DispAnal.unload();
    s.keywordChart.AnalOpen.unload();
    s.analysisWindows.Analysis.unload();
}

}  // namespace

void closeSurvey(Session& s) {
    closeAnalysisWindows(s);
    // The review windows go with the survey they show.
    s.review.Questions.unload();
    s.review.Answers.unload();
    s.files.close();
    s.closeSourceFiles();

    s.surveyHeader.questionCount = 0;
    s.surveyHeader.respondentCount = 0;

    // The tables keep entries 0 and 1 only.
    s.tables.resize(1);
    s.answers.reset(1);
    s.sizeWorkTables(1);
    s.analysis.selectedQuestions.assign(2, 0);
    s.analysis.keywords.assign(2, std::string());
    s.sourceQuestionTypes.assign(2, 0);
    s.sourceAnswerCounts.assign(2, 0);

    s.currentQuestion = 1;
    s.analysis.keywordCount = 0;
    s.surveyPictureShown = 0;

    if (formMain* window = s.formMain.ifLoaded()) {
        window->setCaption("Tabulon Enterprise Edition");
        window->labelRespondentCount.setCaption("");
        window->labelQuestionCount.setCaption("");
        window->showNoSurveyMenus();
        window->showProgramPicture();
    }
}

namespace {

// The reset deletes every answer: it asks twice.
bool resetConfirmed(forms::Host& host) {
    if (host.msgBox("Click on OK to delete all\r\nrespondents answers in\r\nthis Orvaliscope Survey.\r\n\r\n"
                    "A r e     y o u    s u r e ?",
                    forms::MsgButtons::OKCancel, forms::MsgIcon::Exclamation, "Reset Survey",
                    forms::MsgDefault::Second) != forms::MsgResult::OK)
        return false;
    return host.msgBox("Confirm deleting all respondents\r\nanswers by clicking OK button!", forms::MsgButtons::OKCancel,
                       forms::MsgIcon::Exclamation, "Reset Survey", forms::MsgDefault::Second) == forms::MsgResult::OK;
}

// The response file and the text store, held exclusively while the survey is reset: no other
// program has them open meanwhile, and none can open them until the reset lets them go.
struct ResetHolds {
    files::ByteFile rdb;
    files::ByteFile tdb;
    void release() {
        rdb.close();
        tdb.close();
    }
};

enum class Held { ByReset, Elsewhere, GaveUp };

// Takes the files the survey had open exclusively (this program's own handles are closed by then,
// so that only other programs' handles count). This comes before the lock on record 1, the order
// of every program (file holds first, record 1 after them): a program that holds record 1 never
// waits for these files, and the reset never waits for a file while it holds record 1. Another
// program that has a file open would go on using a file the reset empties: the reset is then
// refused at once.
Held holdAnswerFiles(Session& s, core::RetryScope& retry, bool hadRdb, bool hadTdb, ResetHolds& holds) {
    bool elsewhere = false;
    auto take = [&](files::ByteFile& file, const std::string& path) {
        return retry.run([&] {
            try {
                file.open(path, files::Share::Exclusive);
            } catch (const basic::BasicError& e) {
                // Held by another program; anything else (not a plain file) is a file error.
                if (e.number() != basic::err::PathFileAccess || !files::isHeldOpen(path)) throw;
                elsewhere = true;
            }
        });
    };
    if (hadRdb && !take(holds.rdb, s.rdbPath)) return Held::GaveUp;
    if (!elsewhere && hadTdb && !take(holds.tdb, s.tdbPath)) return Held::GaveUp;
    return elsewhere ? Held::Elsewhere : Held::ByReset;
}

// The new text store, holding only its header text, written completely and synced under its work
// name before the count changes. Left there, it is what says that a reset is under way: whoever
// opens the survey next while no other program uses it finishes a reset whose count 0 reached the
// header (empties the response file, and the work file takes the store's name), and removes it
// otherwise (core::settleInterruptedChange).
bool writeNewTextStore(Session& s, core::RetryScope& retry, const std::string& work) {
    return retry.run([&] {
        files::ByteFile out;
        out.open(work, files::Share::Exclusive);
        out.truncate(0);   // what an earlier attempt left
        out.write(1, s.tdbBanner);
        out.sync();
    });
}

// Removes the new text store of a reset that did not reach the count 0. Never throws: what is
// left the next open removes, as the count is not 0 or was 0 before.
void dropNewTextStore(const std::string& work) {
    basic::tidyUp([&] {
        if (files::exists(work)) files::kill(work);
    });
}

// The reset itself: the header, read again so that other users' changes to it survive, gets the
// respondent count 0. From this write on the survey holds no respondents, whatever the response
// file and the text store still hold: every program reads and stores respondents by the count,
// and a store after it takes respondent number 1. False when the user gave up before the count
// was written: then nothing has changed.
bool writeZeroCount(Session& s, core::RetryScope& retry) {
    core::SurveyFiles& f = s.files;
    std::string record;
    if (!retry.run([&] { record = f.sdb.get(1); })) return false;
    record.resize(core::SurveyRecordLength, '\0');
    core::bytes::put<int32_t>(record, core::headerOffset::RespondentCount, 0);
    if (!retry.run([&] { f.sdb.put(1, record); })) return false;
    s.surveyHeader = core::SurveyHeader::decode(record);
    return true;
}

// What became of the files once the count was 0.
struct Emptied {
    bool countOnDisk = false;   // the header with the count 0 reached the disk
    bool rdb = false;           // the response file was emptied
    bool tdb = false;           // the text store holds only its header text
};

// Empties the files the survey had open. Each step runs only while the ones before it succeeded:
// a step the user gave up leaves the rest as it is (the count already says the survey holds no
// respondents, and the new text store left under its work name has the next open finish them).
Emptied emptyAnswerFiles(Session& s, core::RetryScope& retry, bool hadRdb, bool hadTdb, ResetHolds& holds,
                         const std::string& work) {
    Emptied e;
    // The count reaches the disk before any file is emptied.
    e.countOnDisk = retry.run([&] { s.files.sdb.sync(); });
    if (!e.countOnDisk) return e;
    // The response file is emptied where it is: it stays the file at its name.
    e.rdb = !hadRdb || retry.run([&] { holds.rdb.truncate(0); });
    if (!e.rdb) return e;
    // The new store takes the place of the one the reset holds in one step: whenever the work
    // stops, the store is the old one or the new one, never one without its header text. The
    // handle closes with the rename: a failure after it was the folder sync that makes the
    // rename last, and a retry repeats only that (the work file has the store's name by then).
    e.tdb = !hadTdb || retry.run([&] {
        if (holds.tdb.isOpen())
            holds.tdb.replaceBy(work);
        else
            files::syncFolderOf(s.tdbPath);
    });
    return e;
}

// What the survey's files hold once the reset's steps ran or were given up, judged by looking at
// them: a step given up may have done its work before it failed (the new store has the name when
// only the folder sync after the rename failed). A file that cannot be examined counts as still
// holding its old answers; a step that succeeded needs no look.
struct AnswersLeft {
    bool rdb = false;         // the response file still holds records
    bool tdb = false;         // the text store holds answer texts after its header text
    bool workStore = false;   // the new text store still waits under its work name
};

AnswersLeft answersLeftOnDisk(Session& s, const Emptied& e, bool hadRdb, bool hadTdb, const std::string& work) {
    AnswersLeft left;
    if (hadRdb && !(e.countOnDisk && e.rdb)) {
        const files::FileIdentity rdb = files::identityOf(s.rdbPath);
        left.rdb = !(rdb.present && rdb.size == 0);
    }
    if (hadTdb && !(e.countOnDisk && e.rdb && e.tdb)) {
        // The answer texts follow the header text: a store no longer than it holds none.
        const files::FileIdentity tdb = files::identityOf(s.tdbPath);
        left.tdb = !(tdb.present && tdb.size <= static_cast<long long>(s.tdbBanner.size()));
        left.workStore = files::identityOf(work).present;
    }
    return left;
}

// Opens the survey's files again (after the lock on record 1 is let go); a missing response file
// is made anew, empty. False when the user gave up.
bool reopenAnswerFiles(Session& s, core::RetryScope& retry, bool hadRdb, bool hadTdb) {
    core::SurveyFiles& f = s.files;
    if (hadRdb && !retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) return false;
    if (hadTdb && !retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return false;
    return true;
}

const char* const ResetDone = "All respondents answers in this Orvaliscope Survey were deleted.";

// What the reset did: every answer deleted, or the count 0 with the files that still hold old
// answers named. What they hold lies beyond the count, and every program treats it as nothing;
// while the new text store waits under its work name the next open finishes the emptying (see
// writeNewTextStore), but not once a respondent was stored, whose answers those files then hold
// as well.
std::string resetOutcome(Session& s, const AnswersLeft& left) {
    if (!left.rdb && !left.tdb) return ResetDone;
    std::string text =
        "The respondent count of this Orvaliscope Survey is now 0,\r\nbut not every answer could be deleted:";
    if (left.rdb) text += "\r\n" + s.rdbPath + " still holds the old answers.";
    if (left.tdb) text += "\r\n" + s.tdbPath + " still holds the old answer texts.";
    text += "\r\nThey are no longer counted.";
    if (left.workStore)
        text += "\r\nThey are deleted when the survey is next opened while no other program uses it,"
                "\r\nunless a respondent has been stored by then.";
    return text;
}

// A reset that was done but could not empty every file says so.
void showResetLeftFiles(Session& s, const AnswersLeft& left) {
    s.host.pointerDefault();
    s.host.msgBox(resetOutcome(s, left), forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Survey Reset");
}

// A reset that was done but whose files could not be opened again: the survey is closed as Close
// Survey closes it, and the message says what became of its respondents.
void closeResetSurvey(Session& s, const AnswersLeft& left) {
    const std::string path = s.files.surveyPath;
    const std::string outcome = resetOutcome(s, left);
    if (s.data.windows.closeSurvey)
        s.data.windows.closeSurvey();
    else
        closeSurvey(s);
    s.host.pointerDefault();
    s.host.msgBox(path + " could not be opened again, so the survey was closed.\r\n" + outcome +
                      "\r\nOpen the survey again when its files can be reached.",
                  forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Survey Closed");
}

}  // namespace

void resetSurvey(Session& s) {
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.files;
    if (!f.sdb.isOpen()) return;
    if (!resetConfirmed(host)) return;
    closeAnalysisWindows(s);

    core::RetryScope retry(host, 50, core::Program::Tabulon, &s.reshowDialog);
    const bool hadRdb = f.rdb.isOpen();
    const bool hadTdb = f.tdb.isOpen();
    f.rdb.close();
    f.tdb.close();
    ResetHolds holds;
    // Up to the count 0 in the header nothing is changed: a refusal or a give-up leaves the
    // survey as it was, with its files open again.
    auto refuse = [&] {
        holds.release();
        const bool reopened = reopenAnswerFiles(s, retry, hadRdb, hadTdb);
        showResetRefused(host);
        if (!reopened) closeSurveyNotReopened(s.data);
    };
    if (holdAnswerFiles(s, retry, hadRdb, hadTdb, holds) != Held::ByReset) return refuse();
    const std::string work = core::SurveyChangeFiles(s.files.surveyPath).textStoreWork;
    // The new text store is written under a work name: a file there whose name is a survey
    // definition's ("Poll.tdw.sdb" beside "Poll.sdb.sdb") may be another survey, and is never
    // written over.
    bool workNameTaken = false;
    if (hadTdb && files::isDefinitionName(files::namePart(work)) &&
        !retry.run([&] { workNameTaken = files::exists(work); }))
        return refuse();
    if (workNameTaken) {
        holds.release();
        const bool reopened = reopenAnswerFiles(s, retry, hadRdb, hadTdb);
        host.msgBox("The file " + files::resolveCase(work) +
                        " has the name the reset writes the new text store under, and may be another survey; it is "
                        "left as it is. Nothing was changed. Move or rename it to reset this survey.",
                    forms::MsgButtons::OK, forms::MsgIcon::Critical, "Survey Reset Error");
        if (!reopened) closeSurveyNotReopened(s.data);
        return;
    }
    auto notReset = [&] {
        if (hadTdb) dropNewTextStore(work);
        refuse();
    };
    if (hadTdb && !writeNewTextStore(s, retry, work)) return notReset();
    // No program can store a respondent while record 1 is locked.
    if (!retry.run([&] { f.sdb.lockRecord(1); })) return notReset();
    auto release = [&] {
        if (!retry.run([&] { f.sdb.unlockRecord(1); })) core::releaseRecordOneLock(s);
    };
    if (!writeZeroCount(s, retry)) {
        release();
        return notReset();
    }

    // The reset is done: the window counts no respondents, whatever happens to the files.
    s.lastRespondent() = 0;
    if (formMain* window = s.formMain.ifLoaded()) window->refreshSurveyCounts();
    s.editArmed = 0;
    s.answers.respondentModified = 0;
    s.answers.commentModified = 0;

    const Emptied emptied = emptyAnswerFiles(s, retry, hadRdb, hadTdb, holds, work);
    // Looked at while the files are still held, so that only the reset's own work shows.
    const AnswersLeft left = answersLeftOnDisk(s, emptied, hadRdb, hadTdb, work);
    holds.release();
    release();
    if (!reopenAnswerFiles(s, retry, hadRdb, hadTdb)) return closeResetSurvey(s, left);
    if (left.rdb || left.tdb) showResetLeftFiles(s, left);
}

}  // namespace tabulon
