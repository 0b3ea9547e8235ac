#include "tabulon/survey_closing.h"

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"
#include "core/respondent_store.h"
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
                    forms::MsgButtons::OKCancel, forms::MsgIcon::Exclamation, "Reset Survey") != forms::MsgResult::OK)
        return false;
    return host.msgBox("Confirm deleting all respondents\r\nanswers by clicking OK button!", forms::MsgButtons::OKCancel,
                       forms::MsgIcon::Exclamation, "Reset Survey") == forms::MsgResult::OK;
}

// Deletes the response file and the text store (those the survey had open; this program's own
// handles are closed already). Another program that has either file open would go on writing
// into a deleted file: then nothing is deleted and the answer is false. A text store opened by
// another program in the meantime stays (tdbKept): its texts stay, unreferenced once the count
// is 0, so the survey stays consistent.
bool deleteAnswerFiles(Session& s, bool hadRdb, bool hadTdb, bool& tdbKept) {
    bool held = false;
    try {
        held = (hadRdb && files::isHeldOpen(s.rdbPath)) || (hadTdb && files::isHeldOpen(s.tdbPath));
    } catch (const basic::BasicError&) {
        held = true;
    }
    if (held) return false;
    if (hadRdb) {
        try {
            files::kill(s.rdbPath);
        } catch (const basic::BasicError&) {
            return false;
        }
    }
    if (hadTdb) {
        try {
            files::kill(s.tdbPath);
        } catch (const basic::BasicError&) {
            tdbKept = true;
        }
    }
    return true;
}

// Sets the count in the header, as other users left it, to 0: the responses are gone. The header
// is written before the files are opened again, so that a survey whose reopen is given up still
// counts no responses. False when the user gave up on a step.
bool clearRespondentCount(Session& s, core::RetryScope& retry) {
    core::SurveyFiles& f = s.files;
    std::string record;
    if (!retry.run([&] { record = f.sdb.get(1); })) return false;
    record.resize(core::SurveyRecordLength, '\0');
    core::bytes::put<int32_t>(record, core::headerOffset::RespondentCount, 0);
    if (!retry.run([&] { f.sdb.put(1, record); })) return false;
    s.surveyHeader = core::SurveyHeader::decode(record);
    return true;
}

// Opens the emptied files again (a new text store gets its banner). False when the user gave up
// on a step.
bool reopenEmptied(Session& s, core::RetryScope& retry, bool hadRdb, bool hadTdb, bool tdbKept) {
    core::SurveyFiles& f = s.files;
    if (hadRdb && !retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) return false;
    if (hadTdb) {
        if (!retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return false;
        if (!tdbKept && !retry.run([&] {
                if (f.tdb.length() == 0) f.tdb.write(1, s.tdbBanner);
            }))
            return false;
    }
    return true;
}

}  // namespace

void resetSurvey(Session& s) {
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.files;
    if (!f.sdb.isOpen()) return;
    if (!resetConfirmed(host)) return;
    closeAnalysisWindows(s);

    core::RetryScope retry(host, 50, core::Program::Tabulon, &s.reshowDialog);
    // No program can store a respondent while record 1 is locked.
    if (!retry.run([&] { f.sdb.lockRecord(1); })) return;
    auto release = [&] {
        if (!retry.run([&] { f.sdb.unlockRecord(1); })) core::releaseRecordOneLock(s);
    };

    const bool hadRdb = f.rdb.isOpen();
    const bool hadTdb = f.tdb.isOpen();
    // Our own handles go first, so that the share check sees only other programs' handles.
    f.rdb.close();
    f.tdb.close();
    bool tdbKept = false;
    // A survey whose files the user gave up opening again is closed: the window never shows a
    // survey without its files.
    if (!deleteAnswerFiles(s, hadRdb, hadTdb, tdbKept)) {
        const bool reopened =
            (!hadRdb || retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) &&
            (!hadTdb || retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); }));
        release();
        showResetRefused(host);
        if (!reopened) closeSurveyNotReopened(s.data);
        return;
    }
    const bool counted = clearRespondentCount(s, retry);
    if (!reopenEmptied(s, retry, hadRdb, hadTdb, tdbKept)) {
        release();
        return closeSurveyNotReopened(s.data);
    }
    release();
    if (!counted) return;

    s.lastRespondent() = 0;
    if (formMain* window = s.formMain.ifLoaded()) window->refreshSurveyCounts();
    s.editArmed = 0;
    s.answers.respondentModified = 0;
    s.answers.commentModified = 0;
    if (tdbKept) showResetRefused(host);
}

}  // namespace tabulon
