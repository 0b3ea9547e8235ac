#include "tabulon/survey_opening.h"

#include "core/file_error.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "platform/files/files.h"
#include "tabulon/form_main.h"
#include "tabulon/survey_closing.h"

namespace tabulon {

namespace {

// The old-format (or foreign) file: offer to have the converter rewrite it, and after it ran,
// to open the file again.
void offerConversion(Session& s) {
    forms::Host& host = s.host;
    const auto convert = host.msgBox(
        "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Critical, "Convert to new file format?");
    if (convert != forms::MsgResult::Yes) return;

    std::string folder = s.programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string converter = (folder == "/" ? "" : folder) + "/zentconv";
    // No shell: the survey's path reaches the converter as one argument, whatever it contains.
    bool started = false;
    try {
        started = host.startProgram(converter, {s.sdbPath});
    } catch (...) {
        started = false;
    }
    if (!started) {
        host.msgBox("The converter " + converter + " could not be started.\r\nThe file " + s.sdbPath +
                        " was not converted.",
                    forms::MsgButtons::OK, forms::MsgIcon::Critical, "File Conversion Error");
        return;
    }
    const auto reopen = host.msgBox(
        "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nWould you like to open it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Question, "Convert to new file format!");
    if (reopen == forms::MsgResult::Yes) s.reopenRequested = -1;
}

}  // namespace

void openSurveyForAnalysis(Session& s) {
    s.reopenRequested = 0;
    if (s.sdbOpen()) return;
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.files;
    formMain* window = s.formMain.ifLoaded();

    s.sdbPath = s.openFile.chosenFolder + s.openFile.chosenFileName;
    core::RetryScope retry(host, 50, core::Program::Tabulon, &s.reshowDialog);
    // Giving up closes whatever this open has opened; once the window shows the survey, it goes
    // back to the no-survey state as well.
    bool windowChanged = false;
    auto giveUp = [&] {
        f.close();
        if (windowChanged) closeSurvey(s);
    };

    bool found = false;
    if (!retry.run([&] { found = files::exists(s.sdbPath); })) return giveUp();
    if (!found) {
        host.msgBox("File " + s.sdbPath + " does not exist!", forms::MsgButtons::OKCancel, forms::MsgIcon::None,
                    "File Error");
        return;
    }
    // The file as it is spelled on disk, so that nothing beside it gets created under another case.
    s.sdbPath = files::resolveCase(s.sdbPath);

    if (!retry.run([&] { core::openSurveyDefinition(f.sdb, s.sdbPath); })) return giveUp();
    f.surveyPath = s.sdbPath;
    // While another user holds the header lock (storing a respondent, resetting), this fails and
    // is tried again.
    if (!retry.run([&] {
            f.sdb.lockRecord(1);
            f.sdb.unlockRecord(1);
        }))
        return giveUp();
    std::string record;
    long long length = 0;
    if (!retry.run([&] {
            record = f.sdb.get(1);
            length = f.sdb.length();
        }))
        return giveUp();
    const core::SurveyHeader header = core::SurveyHeader::decode(record);

    if (!core::isAcceptedFormat(header)) {
        f.sdb.close();
        offerConversion(s);
        return;
    }
    if (const std::string problem = core::checkSurveyHeader(header, length); !problem.empty()) {
        f.sdb.close();
        host.msgBox("The survey file " + s.sdbPath + " cannot be opened:\r\n" + problem, forms::MsgButtons::OK,
                    forms::MsgIcon::Critical, "Open File Error");
        return;
    }
    s.surveyHeader = header;

    if (window) window->refreshSurveyCounts();
    windowChanged = true;

    const int n = s.surveyHeader.questionCount;
    s.prepareForQuestions();
    s.sizeWorkTables(n);
    if (const core::ReadStatus status = core::loadQuestionTables(s); status != core::ReadStatus::Read) {
        if (status == core::ReadStatus::Damaged)
            host.msgBox("The survey " + s.sdbPath + " cannot be opened:\r\n" + s.lastProblem,
                        forms::MsgButtons::OK, forms::MsgIcon::Critical, "Open File Error");
        return giveUp();
    }

    s.rdbPath = core::siblingPath(s.sdbPath, ".rdb");
    bool rdbFound = false;
    if (!retry.run([&] { rdbFound = files::exists(s.rdbPath); })) return giveUp();
    if (rdbFound) s.rdbPath = files::resolveCase(s.rdbPath);
    if (!rdbFound && s.surveyHeader.respondentCount != 0) {
        const auto answer = host.msgBox(s.rdbPath + " file not found.\r\n"
                                                    "Opening survey without any answers.\r\n"
                                                    "If you continue, any previous answers\r\n"
                                                    "will be lost --------> Shall I Continue?\r\n",
                                        forms::MsgButtons::YesNo, forms::MsgIcon::None, "Open File Warning");
        if (answer != forms::MsgResult::Yes) {
            closeSurvey(s);
            return;
        }
        // The count goes to 0 under the header lock, from the header as it is now on disk.
        if (!core::updateSurveyHeader(s, retry, [](core::SurveyHeader& h) { h.respondentCount = 0; }))
            return giveUp();
        if (window) window->labelRespondentCount.setCaption(std::to_string(s.surveyHeader.respondentCount) + " Respondents");
    }
    if (!retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) return giveUp();
    // Responses are read and stored only in whole records of this survey's layout.
    long long rdbSize = 0;
    if (!retry.run([&] { rdbSize = f.rdb.length(); })) return giveUp();
    if (const std::string problem = core::responseFileMismatch(s.rdbPath, rdbSize, n); !problem.empty()) {
        host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Critical, "Open File Error");
        return giveUp();
    }

    s.tdbPath = core::siblingPath(s.sdbPath, ".tdb");
    bool tdbFound = false;
    if (!retry.run([&] { tdbFound = files::exists(s.tdbPath); })) return giveUp();
    if (tdbFound) {
        s.tdbPath = files::resolveCase(s.tdbPath);
        if (!retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return giveUp();
    } else if (s.surveyHeader.respondentCount > 0) {
        host.msgBox(s.tdbPath + " file not found...\r\nSome answers may not be available!", forms::MsgButtons::OK,
                    forms::MsgIcon::Information, "Open File Error");
    } else {
        if (!retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return giveUp();
        if (!retry.run([&] {
                if (f.tdb.length() == 0) f.tdb.write(1, s.tdbBanner);
            }))
            return giveUp();
    }

    s.openFile.fileChosen = 0;
    window = s.formMain.ifLoaded();
    if (window) {
        window->showSurveyOpenMenus();
        window->displaySurveyPicture();
    }
    s.lastRespondent() = s.surveyHeader.respondentCount;
}

void runSurveyOpen(Session& s) {
    do {
        s.host.doEvents();
        openSurveyForAnalysis(s);
    } while (s.reopenRequested != 0);
    s.host.setPointer(forms::Pointer::Default);
}

}  // namespace tabulon
