#include "interview/survey_opening.h"

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "interview/display_engine.h"
#include "interview/form_comments.h"
#include "interview/form_main.h"
#include "interview/form_resp_id.h"
#include "interview/navigation.h"
#include "interview/numeric_answers.h"
#include "interview/question_pictures.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace vantrel {

namespace {

constexpr const char* CrLf = "\r\n";

// Closes whatever the opening had opened; nothing stays open.
void closeSurveyFiles(Interview& s) {
    s.session.files.close();
    s.sdbOpen = false;
}

// The answer-mark font: a symbol font when the survey shows marks and the screen has one.
void chooseSymbolFont(Interview& s, formMain& m) {
    if (s.options().useLetterLabels != 0) {
        s.symbolFontName = "MS Sans Serif";
        return;
    }
    for (const char* name : {"Wingdings", "Monotype Sorts"}) {
        if (forms::tryFont([&] { m.button(1).setFontName(name); })) {
            s.symbolFontName = name;
            forms::tryFont([&] { m.button(1).setFontName("MS Sans Serif"); });
            return;
        }
    }
    s.symbolFontName = "MS Sans Serif";
}

// Leaves an opening that failed part way: the survey is closed and the session ended.
void giveUpOpening(Interview& s) {
    s.host.setPointer(forms::Pointer::Default);
    s.keepSurveyOpen = false;
    endSession(s);
    closeSurveyFiles(s);
}

// Opens the survey definition shared and reads its header under a passing lock on record 1.
bool openDefinition(Interview& s, core::RetryScope& retry, const std::string& sdbPath, bool& sdbOpened,
                    long long& length) {
    core::SurveyFiles& f = s.session.files;
    f.close();
    f.surveyPath = sdbPath;
    if (!retry.run([&] { core::openSurveyDefinition(f.sdb, sdbPath); })) return false;
    sdbOpened = true;
    s.sdbOpen = true;
    if (!retry.run([&] {
            f.sdb.lockRecord(1);
            f.sdb.unlockRecord(1);
        }))
        return false;
    s.currentQuestion = 1;
    std::string record;
    if (!retry.run([&] {
            record = f.sdb.get(1);
            length = f.sdb.length();
        }))
        return false;
    s.header() = core::SurveyHeader::decode(record);
    return true;
}

// Refuses a definition of the old format, of another kind, or with counts the file cannot hold
// (they would overrun the tables sized from them).
bool headerAccepted(Interview& s, long long length) {
    forms::Host& host = s.host;
    if (core::isOldFormat(s.header())) {
        host.msgBox(std::string("This Orvaliscope file needs to be") + CrLf + "converted to the new 99 format!" + CrLf +
                        "Open it with the Vellumdesk" + CrLf + "and perform the 99 conversion.",
                    forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Old Orvaliscope file format!");
        return false;
    }
    if (!core::isAcceptedFormat(s.header())) {
        host.msgBox(s.sdbPath, forms::MsgButtons::OK, forms::MsgIcon::Information, "Not a Valid Survey File!");
        return false;
    }
    if (const std::string problem = core::checkSurveyHeader(s.header(), length); !problem.empty()) {
        host.msgBox(s.sdbPath + CrLf + problem, forms::MsgButtons::OK, forms::MsgIcon::Information,
                    "Not a Valid Survey File!");
        return false;
    }
    return true;
}

// Sets the window up for the survey and sizes the tables for its questions; answers their count.
int prepareForSurvey(Interview& s, formMain& m) {
    chooseSymbolFont(s, m);
    m.labelQstatus3.setCaption(std::to_string(s.questionCount()));
    m.setCaption(basic::trim(s.header().surveyTitle));
    m.setQuestionFont();
    s.formRespID.unload();
    s.formComments.unload();

    const int n = s.questionCount();
    s.responseRecordLength = core::responseRecordLength(n);
    s.session.prepareForQuestions();
    s.hasPicture.assign(static_cast<std::size_t>(n) + 1, 0);
    return n;
}

enum class Opened { Yes, Declined, Failed };

// Opens the response file. A survey with respondents but no response file opens without previous
// answers only when the user agrees; its count is then set to 0 under the lock on record 1, as
// every store of a respondent is. A file that does not fit the survey's layout is refused.
Opened openResponseFile(Interview& s, core::RetryScope& retry, const std::string& sdbPath, int n) {
    forms::Host& host = s.host;
    core::SurveyFiles& f = s.session.files;
    s.rdbPath = core::siblingPath(sdbPath, ".rdb");
    // A folder or a pipe in the file's place is refused, never taken for a missing file.
    bool rdbFound = false;
    if (!retry.run([&] {
            files::checkPlainFile(s.rdbPath);
            rdbFound = files::exists(s.rdbPath);
        }))
        return Opened::Failed;
    if (!rdbFound && s.header().respondentCount != 0) {
        const std::string warning = s.rdbPath + " file not found..." + CrLf +
                                    "Opening survey without previous answers." + CrLf +
                                    "If you continue, any previous answers" + CrLf +
                                    "will probably be lost. Shall I Continue?" + CrLf;
        if (host.msgBox(warning, forms::MsgButtons::YesNo, forms::MsgIcon::None, "Open File Warning",
                        forms::MsgDefault::Second) !=
            forms::MsgResult::Yes)
            return Opened::Declined;
        bool locked = false;
        if (!retry.run([&] {
                f.sdb.lockRecord(1);
                locked = true;
                std::string header = f.sdb.get(1);
                s.header() = core::SurveyHeader::decode(header);
                s.header().respondentCount = 0;
                s.currentQuestion = 1;
                f.sdb.put(1, s.header().encode());
                f.sdb.unlockRecord(1);
                locked = false;
            })) {
            if (locked) core::releaseRecordOneLock(s.session);
            return Opened::Failed;
        }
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

// Opens the text store, creating a missing one.
bool openTextStore(Interview& s, core::RetryScope& retry, const std::string& sdbPath) {
    core::SurveyFiles& f = s.session.files;
    s.tdbPath = core::siblingPath(sdbPath, ".tdb");
    bool tdbFound = false;
    if (!retry.run([&] {
            files::checkPlainFile(s.tdbPath);
            tdbFound = files::exists(s.tdbPath);
        }))
        return false;
    if (!tdbFound) {
        s.host.msgBox(s.tdbPath + " file not found..." + CrLf + "Creating the file for textual responses.",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "File Information");
        if (!retry.run([&] { core::createTextStore(s.tdbPath, core::Program::Vantrel); })) return false;
    }
    return retry.run([&] { f.tdb.open(files::resolveCase(s.tdbPath), files::Share::Shared); });
}

// Reads every question once into the tables; a question that cannot be read, holds impossible
// values or cannot be asked is never shown, and stops the opening.
bool loadAllQuestions(Interview& s, int n) {
    forms::Host& host = s.host;
    for (int q = 1; q <= n; ++q) {
        s.currentQuestion = q;
        if (core::loadQuestion(s.session, q) != core::ReadStatus::Read) {
            host.setPointer(forms::Pointer::Default);
            host.msgBox(s.session.lastProblem.empty() ? "Question " + std::to_string(q) + " could not be read."
                                                       : s.session.lastProblem,
                        forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Damaged Question");
            return false;
        }
        const core::QuestionRecord& r = s.question().questionRecord;
        if (const std::string problem = unaskableQuestionProblem(r, q); !problem.empty()) {
            host.setPointer(forms::Pointer::Default);
            host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Damaged Question");
            return false;
        }
        const auto i = static_cast<std::size_t>(q);
        s.session.tables.questionTypes[i] = r.questionType;
        s.session.tables.answerCounts[i] = r.answerCount;
        s.session.tables.fieldLengths[i] = r.fieldLength;
        s.session.tables.fieldTypes[i] = r.fieldType;
        findQuestionPicture(s, q);
    }
    if (n == 0) s.currentQuestion = 1;
    return true;
}

// The survey's options shown in the window: the question box of its alignment, review, status.
void applySurveyOptions(Interview& s, formMain& m) {
    const int16_t alignment = s.options().textAlignment;
    const int shownBox = alignment == 1 ? 1 : alignment == 2 ? 2 : 0;
    for (int i = 0; i <= 2; ++i) m.textBoxQuestion(i).setVisible(i == shownBox);
    m.buttonPreviousQuestion.setEnabled(s.options().allowReview == 1);
    const bool status = s.options().showQuestionStatus == 1;
    m.labelQstatus1.setVisible(status);
    m.labelQstatus2.setVisible(status);
    m.labelQstatus3.setVisible(status);
}

}  // namespace


void selectSurvey(Interview& s) {
    if (s.hooks.chooseSurveyFile) {
        s.hooks.chooseSurveyFile();
    } else {
        core::formOpenfile& dialog = *s.formOpenfile;
        dialog.setCaption("Select a Survey");
        dialog.FileListBox.setPattern("*.sdb");
        dialog.TextBox.setText("*.sdb");
        dialog.TextBox.selectAll();
        s.openFileChoice.fileChosen = 0;   // closed by its close box: nothing chosen
        s.formOpenfile->showModal();
        s.formOpenfile.unload();
        s.fileChosen = s.openFileChoice.fileChosen == -1;
        if (s.fileChosen) {
            s.chosenFolder = s.openFileChoice.chosenFolder;
            s.chosenFileName = s.openFileChoice.chosenFileName;
        }
    }
    openSurveyForInterview(s);
    if (!s.sdbOpen) return;
    formMain& m = *s.formMain;
    m.buttonStartSurvey.setEnabled(true);
    m.frameStart.setVisible(true);
    m.frameSelect.setVisible(true);
    m.buttonFinishSurvey.setVisible(false);
    m.buttonSelectSurvey.setVisible(true);
    m.buttonExitSurvey.setVisible(true);
    if (!s.surveyPictureShown && !s.programPictureShown) m.buttonStartSurvey_Click();
}

void openSurveyForInterview(Interview& s) {
    if (!s.fileChosen) return;
    forms::Host& host = s.host;
    formMain& m = *s.formMain;
    core::SurveyFiles& f = s.session.files;
    core::RetryScope retry(host, 50, core::Program::Vantrel);
    // Error 75 may come from a survey definition handle that went bad (a lost share, a file
    // replaced underneath): after the user's Retry the handle is closed and opened anew before
    // the failed step runs again. Before the open step has succeeded, that step is the open.
    bool sdbOpened = false;   // the open step has succeeded once
    retry.setBeforeRetry([&f, &sdbOpened](const basic::BasicError& error) {
        if (error.number() != basic::err::PathFileAccess || !sdbOpened) return;
        f.sdb.close();
        f.sdb.open(f.surveyPath, core::SurveyRecordLength, files::Share::Shared);
    });

    s.sdbPath = s.chosenFolder + s.chosenFileName;
    // A file whose name is also one of its own files' is no survey: refused before anything
    // could settle or write under those names.
    if (const std::string problem = core::surveyNameProblem(s.sdbPath); !problem.empty()) {
        host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::None, "File Error");
        return giveUpOpening(s);
    }
    bool found = false;
    if (!retry.run([&] {
            files::checkPlainFile(s.sdbPath);
            found = core::surveyExists(s.sdbPath);
        }))
        return giveUpOpening(s);
    if (!found) {
        host.msgBox("File " + s.sdbPath + " does not exist!", forms::MsgButtons::OKCancel, forms::MsgIcon::None,
                    "File Error");
        return;
    }
    const std::string sdbPath = files::resolveCase(s.sdbPath);
    long long length = 0;
    if (!openDefinition(s, retry, sdbPath, sdbOpened, length)) return giveUpOpening(s);
    if (!headerAccepted(s, length)) return closeSurveyFiles(s);
    const int n = prepareForSurvey(s, m);
    switch (openResponseFile(s, retry, sdbPath, n)) {
    case Opened::Yes: break;
    case Opened::Declined: return closeSurveyFiles(s);
    case Opened::Failed: return giveUpOpening(s);
    }
    if (!openTextStore(s, retry, sdbPath)) return giveUpOpening(s);

    host.doEvents();
    host.setPointer(forms::Pointer::Hourglass);
    m.displaySurveyPicture();
    s.sdbOpen = true;
    s.fileChosen = false;
    m.showStartScreen();
    if (!loadAllQuestions(s, n)) return giveUpOpening(s);
    applySurveyOptions(s, m);
    host.setPointer(forms::Pointer::Default);
}

void findQuestionPicture(Interview& s, int q) {
    s.host.setPointer(forms::Pointer::Hourglass);
    // A file under a survey's name (core::pictureProblem) is no picture of the question.
    if (q >= 0 && q < static_cast<int>(s.hasPicture.size()))
        s.hasPicture[static_cast<std::size_t>(q)] =
            core::pictureProblem(s.sdbPath, q).empty() && files::exists(core::questionPicturePath(s.sdbPath, q)) ? 1 : 0;
    s.host.setPointer(forms::Pointer::Default);
}

void endSession(Interview& s) {
    if (s.saving) return;   // the files stay open until the response is written
    ++s.interviewGeneration;
    formMain& m = *s.formMain;
    core::SurveyFiles& f = s.session.files;
    if (!s.keepSurveyOpen) {
        closeSurveyFiles(s);
        m.setCaption(ProgramCaption);
        s.surveyPictureShown = false;
        if (s.programPictureShown) m.showProgramPicture();
    } else if (s.sdbOpen) {
        core::RetryScope retry(s.host, 50, core::Program::Vantrel);
        const std::string sdbPath = f.sdb.path(), rdbPath = f.rdb.path(), tdbPath = f.tdb.path();
        const bool rdbWasOpen = f.rdb.isOpen(), tdbWasOpen = f.tdb.isOpen();
        f.close();
        const bool reopened =
            retry.run([&] { f.sdb.open(sdbPath, core::SurveyRecordLength, files::Share::Shared); }) &&
            (!rdbWasOpen || retry.run([&] { f.rdb.open(rdbPath, files::Share::Shared); })) &&
            (!tdbWasOpen || retry.run([&] { f.tdb.open(tdbPath, files::Share::Shared); }));
        if (!reopened) {
            // Without its files the survey cannot take the next respondent.
            closeSurveyFiles(s);
            m.setCaption(ProgramCaption);
            m.buttonSelectSurvey.setEnabled(true);
        }
    }
    // Select Survey is offered again after every interview and every closed survey, whether the
    // program started with a survey or without; a survey with an idle time-out keeps the station
    // to itself once an interview has begun.
    if (s.options().timerEnabled == 0) m.buttonSelectSurvey.setEnabled(true);
    // A picture still shown goes with the interview; the next one starts with its control bar.
    leavePictureView(s);
    m.buttonViewImageTop.setVisible(false);
    m.buttonViewImageBot.setVisible(false);
    s.questionFrameShown = false;
    hideAnswerControls(s);
    m.showStartScreen();
    clearQuestionTexts(s);
    s.fillingControls = true;
    m.scrollBarAnswerOption.setValue(m.scrollBarAnswerOption.min());
    s.fillingControls = false;
}

}  // namespace vantrel
