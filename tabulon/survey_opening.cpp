#include "tabulon/survey_opening.h"

#include "core/file_error.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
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
        // Whatever stopped the start, the converter did not run: the message below says so.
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

// Opens the survey definition shared and reads its header and length. While another user holds
// the header lock (storing a respondent, resetting), the lock step fails and is tried again.
bool readDefinitionHeader(Session& s, core::RetryScope& retry, std::string& record, long long& length) {
    core::SurveyFiles& f = s.files;
    if (!retry.run([&] { core::openSurveyDefinition(f.sdb, s.sdbPath); })) return false;
    f.surveyPath = s.sdbPath;
    if (!retry.run([&] {
            f.sdb.lockRecord(1);
            f.sdb.unlockRecord(1);
        }))
        return false;
    return retry.run([&] {
        record = f.sdb.get(1);
        length = f.sdb.length();
    });
}

// A definition of another format is offered to the converter; one whose counts the file cannot
// hold is refused. Either way the definition is closed again.
bool headerUsable(Session& s, const core::SurveyHeader& header, long long length) {
    if (!core::isAcceptedFormat(header)) {
        s.files.sdb.close();
        offerConversion(s);
        return false;
    }
    if (const std::string problem = core::checkSurveyHeader(header, length); !problem.empty()) {
        s.files.sdb.close();
        s.host.msgBox("The survey file " + s.sdbPath + " cannot be opened:\r\n" + problem, forms::MsgButtons::OK,
                      forms::MsgIcon::Critical, "Open File Error");
        return false;
    }
    return true;
}

// Reads every question into the tables; a damaged question is reported.
bool loadSurveyQuestions(Session& s, int n) {
    s.prepareForQuestions();
    s.sizeWorkTables(n);
    if (const core::ReadStatus status = core::loadQuestionTables(s); status != core::ReadStatus::Read) {
        if (status == core::ReadStatus::Damaged)
            s.host.msgBox("The survey " + s.sdbPath + " cannot be opened:\r\n" + s.lastProblem,
                          forms::MsgButtons::OK, forms::MsgIcon::Critical, "Open File Error");
        return false;
    }
    return true;
}

enum class Opened { Yes, Declined, Failed };

// Opens the response file. A survey with respondents but no response file opens without answers
// only when the user agrees; its count then goes to 0 under the header lock, from the header as
// it is now on disk. Responses are read and stored only in whole records of this survey's layout.
Opened openResponseFile(Session& s, core::RetryScope& retry, formMain* window, int n) {
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.files;
    s.rdbPath = core::siblingPath(s.sdbPath, ".rdb");
    bool rdbFound = false;
    // A folder or a pipe in the file's place is refused, never taken for a missing file.
    if (!retry.run([&] {
            files::checkPlainFile(s.rdbPath);
            rdbFound = files::exists(s.rdbPath);
        }))
        return Opened::Failed;
    if (rdbFound) s.rdbPath = files::resolveCase(s.rdbPath);
    if (!rdbFound && s.surveyHeader.respondentCount != 0) {
        const auto answer = host.msgBox(s.rdbPath + " file not found.\r\n"
                                                    "Opening survey without any answers.\r\n"
                                                    "If you continue, any previous answers\r\n"
                                                    "will be lost --------> Shall I Continue?\r\n",
                                        forms::MsgButtons::YesNo, forms::MsgIcon::None, "Open File Warning",
                                        forms::MsgDefault::Second);
        if (answer != forms::MsgResult::Yes) return Opened::Declined;
        if (!core::updateSurveyHeader(s, retry, [](core::SurveyHeader& h) { h.respondentCount = 0; }))
            return Opened::Failed;
        if (window) window->labelRespondentCount.setCaption(std::to_string(s.surveyHeader.respondentCount) + " Respondents");
    }
    if (!retry.run([&] { f.rdb.open(s.rdbPath, files::Share::Shared); })) return Opened::Failed;
    long long rdbSize = 0;
    if (!retry.run([&] { rdbSize = f.rdb.length(); })) return Opened::Failed;
    if (const std::string problem = core::responseFileMismatch(s.rdbPath, rdbSize, n); !problem.empty()) {
        host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Critical, "Open File Error");
        return Opened::Failed;
    }
    return Opened::Yes;
}

// Opens the text store. A survey with respondents and no text store opens without it (some
// answers are then missing); one without respondents gets a new store with its banner.
bool openTextStore(Session& s, core::RetryScope& retry) {
    core::SurveyFiles& f = s.files;
    s.tdbPath = core::siblingPath(s.sdbPath, ".tdb");
    bool tdbFound = false;
    if (!retry.run([&] {
            files::checkPlainFile(s.tdbPath);
            tdbFound = files::exists(s.tdbPath);
        }))
        return false;
    if (tdbFound) {
        s.tdbPath = files::resolveCase(s.tdbPath);
        return retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); });
    }
    if (s.surveyHeader.respondentCount > 0) {
        s.host.msgBox(s.tdbPath + " file not found...\r\nSome answers may not be available!", forms::MsgButtons::OK,
                      forms::MsgIcon::Information, "Open File Error");
        return true;
    }
    if (!retry.run([&] { f.tdb.open(s.tdbPath, files::Share::Shared); })) return false;
    return retry.run([&] {
        if (f.tdb.length() == 0) f.tdb.write(1, s.tdbBanner);
    });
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

    // A file whose name is also one of its own files' is no survey: refused before anything
    // could settle or write under those names.
    if (const std::string problem = core::surveyNameProblem(s.sdbPath); !problem.empty()) {
        host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::None, "File Error");
        return giveUp();
    }
    bool found = false;
    if (!retry.run([&] {
            files::checkPlainFile(s.sdbPath);
            found = core::surveyExists(s.sdbPath);
        }))
        return giveUp();
    if (!found) {
        host.msgBox("File " + s.sdbPath + " does not exist!", forms::MsgButtons::OKCancel, forms::MsgIcon::None,
                    "File Error");
        return;
    }
    // The file as it is spelled on disk, so that nothing beside it gets created under another case.
    s.sdbPath = files::resolveCase(s.sdbPath);

    std::string record;
    long long length = 0;
    if (!readDefinitionHeader(s, retry, record, length)) return giveUp();
    const core::SurveyHeader header = core::SurveyHeader::decode(record);
    if (!headerUsable(s, header, length)) return;
    s.surveyHeader = header;

    if (window) window->refreshSurveyCounts();
    windowChanged = true;

    const int n = s.surveyHeader.questionCount;
    if (!loadSurveyQuestions(s, n)) return giveUp();
    switch (openResponseFile(s, retry, window, n)) {
    case Opened::Yes: break;
    case Opened::Declined: return closeSurvey(s);
    case Opened::Failed: return giveUp();
    }
    if (!openTextStore(s, retry)) return giveUp();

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
