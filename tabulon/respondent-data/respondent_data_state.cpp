/*
 * Closes and reopens files around an import or a merge. Each reopen runs under a RetryScope; the
 * first one given up stops the rest and hands over to closeSurveyNotReopened, which closes the
 * survey and then tells the user. closeImportFiles stands apart: it touches just the import's own
 * source and work file.
 */
#include "tabulon/respondent-data/respondent_data_state.h"

#include "core/file_error.h"
#include "platform/basic/harmless_errors.h"

namespace tabulon {

void RespondentDataState::closeImportFiles() {
    basic::tidyUp([&] { if (sourceFile.isOpen()) sourceFile.close(); });
    basic::tidyUp([&] { if (workFile.isOpen()) workFile.close(); });
    sourceOpen = 0;
}

bool reopenSurveyFiles(RespondentDataState& data) {
    core::SurveySession& s = data.survey;
    core::SurveyFiles& f = s.files;
    core::RetryScope retry(s.host, 50, core::Program::Tabulon);
    bool reopened = true;
    if (f.sdb.isOpen()) {
        const std::string path = f.sdb.path();
        f.sdb.close();
        reopened = retry.run([&] { f.sdb.open(path, core::SurveyRecordLength, files::Share::Shared); });
    }
    for (files::ByteFile* file : {&f.rdb, &f.tdb}) {
        // After a failure the remaining files are left as they are, and a file that was not open
        // is not opened here.
        if (!reopened || !file->isOpen()) continue;
        const std::string path = file->path();
        file->close();
        reopened = retry.run([&] { file->open(path, files::Share::Shared); });
    }
    if (reopened) return true;
    closeSurveyNotReopened(data);
    return false;
}

void closeSurveyNotReopened(RespondentDataState& data) {
    core::SurveySession& s = data.survey;
    core::SurveyFiles& f = s.files;
    // Taken before the close, because the message below still needs the path.
    const std::string path = f.surveyPath;
    if (data.windows.closeSurvey)
        data.windows.closeSurvey();
    else
        f.close();
    s.host.pointerDefault();
    s.host.msgBox(path + " could not be opened again, so the survey was closed.\r\n"
                         "Everything stored before is kept: open the survey again when its files can be reached.",
                  forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Survey Closed");
}

}  // namespace tabulon
