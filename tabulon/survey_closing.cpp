#include "tabulon/survey_closing.h"

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"
#include "core/respondent_store.h"
#include "platform/files/files.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"

namespace tabulon {

namespace {


void showResetRefused(forms::Host& host) {
    host.msgBox("The Survey Database cannot be reset! \r\nSurvey possibly open by another user.",
                forms::MsgButtons::OK, forms::MsgIcon::Critical, "Survey Reset Error");
}

}  // namespace

void closeSurvey(Session& s) {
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

void resetSurvey(Session& s) {
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.files;
    if (!f.sdb.isOpen()) return;

    if (host.msgBox("Click on OK to delete all\r\nrespondents answers in\r\nthis Orvaliscope Survey.\r\n\r\n"
                    "A r e     y o u    s u r e ?",
                    forms::MsgButtons::OKCancel, forms::MsgIcon::Exclamation, "Reset Survey") != forms::MsgResult::OK)
        return;
    if (host.msgBox("Confirm deleting all respondents\r\nanswers by clicking OK button!", forms::MsgButtons::OKCancel,
                    forms::MsgIcon::Exclamation, "Reset Survey") != forms::MsgResult::OK)
        return;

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
    auto reopen = [&] {
        if (hadRdb && !f.rdb.isOpen()) retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); });
        if (hadTdb && !f.tdb.isOpen()) retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); });
    };
    auto refuse = [&] {
        reopen();
        release();
        showResetRefused(host);
    };

    // Another program that has either file open would go on writing into a deleted file: the
    // reset is refused before anything is deleted.
    bool held = false;
    try {
        held = (hadRdb && files::isHeldOpen(s.rdbPath)) || (hadTdb && files::isHeldOpen(s.tdbPath));
    } catch (const basic::BasicError&) {
        held = true;
    }
    if (held) return refuse();
    if (hadRdb) {
        try {
            files::kill(s.rdbPath);
        } catch (const basic::BasicError&) {
            return refuse();
        }
    }
    bool tdbKept = false;
    if (hadTdb) {
        try {
            files::kill(s.tdbPath);
        } catch (const basic::BasicError&) {
            // Opened by another program in the meantime: its texts stay, unreferenced once the
            // count below is 0, so the survey stays consistent.
            tdbKept = true;
        }
    }

    if (hadRdb && !retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) return release();
    if (hadTdb) {
        if (!retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return release();
        if (!tdbKept && !retry.run([&] {
                if (f.tdb.length() == 0) f.tdb.write(1, s.tdbBanner);
            }))
            return release();
    }

    // The header as other users left it, with the count set to 0.
    std::string record;
    if (!retry.run([&] { record = f.sdb.get(1); })) return release();
    record.resize(core::SurveyRecordLength, '\0');
    core::bytes::put<int32_t>(record, core::headerOffset::RespondentCount, 0);
    if (!retry.run([&] { f.sdb.put(1, record); })) return release();
    s.surveyHeader = core::SurveyHeader::decode(record);
    release();

    s.lastRespondent() = 0;
    if (formMain* window = s.formMain.ifLoaded()) window->refreshSurveyCounts();
    s.editArmed = 0;
    s.answers.respondentModified = 0;
    s.answers.commentModified = 0;
    if (tdbKept) showResetRefused(host);
}

}  // namespace tabulon
