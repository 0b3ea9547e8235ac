#include "quillmark/store/survey_opening.h"

#include <new>
#include <stdexcept>

#include "core/file_error.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "core/survey_session.h"
#include "platform/files/files.h"
#include "quillmark/store/converter.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// An old or foreign format: offer the converter, and once it ran, to open the file again.
void offerConversion(Designer& d) {
    const auto convert = d.host.msgBox(
        "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Critical, "Convert File to New Orvaliscope Format?");
    if (convert != forms::MsgResult::Yes) return;
    if (!startConverter(d, d.sdbPath)) return;
    const auto reopen = d.host.msgBox(
        "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nWould you like to open it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Question, "Open File with Orvaliscope 99 Format?");
    if (reopen == forms::MsgResult::Yes) d.reopenRequested = -1;
}

// The response file must hold whole records of the survey's layout; anything else means that a
// restructuring was interrupted or the file was damaged, and the user should know before editing.
void checkResponseFileSize(Designer& d) {
    const std::string rdbPath = core::siblingPath(d.sdbPath, ".rdb");
    long long size = 0;
    try {
        if (!files::exists(rdbPath)) return;
        files::ByteFile rdb;
        rdb.open(rdbPath, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        size = rdb.length();
    } catch (const basic::BasicError&) {
        return;
    }
    const long long recordLength = 26LL + 8LL * d.surveyHeader.questionCount;
    if (size % recordLength == 0 && size / recordLength >= d.surveyHeader.respondentCount) return;
    d.lastWarning = "The response file " + rdbPath + " does not match this survey:\r\n" + std::to_string(size) +
                    " bytes are not whole responses of " + std::to_string(recordLength) + " bytes for " +
                    std::to_string(d.surveyHeader.respondentCount) + " respondents.";
    d.host.msgBox(d.lastWarning, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Response File Warning");
}

}  // namespace

EditorLists editorListEntries() {
    EditorLists l;
    l.ratingTypes = {"Informational Text Instructions", "Select One of Multiple Answers",
                     "Select Any of Multiple Answers",  "Rating Choice - 1 to Interval",
                     "Scroll Bar - Relative Feeling",   "Ranking Choice - Importance",
                     "Multi-Field (Numeric - Verbatim)", "Open Ended - Verbatim Answer",
                     "Dual Scale - Comparative Input"};
    l.displayAnswers = {"Display as labels when Possible", "Display as listBox when Possible"};
    l.numbering = {"Label Buttons starting at 1", "Label Buttons starting at 0", "Label Buttons 0 center -to+",
                   "Label Buttons 0 center +to-", "Label Buttons ending at 0",   "Label Buttons ending at 1"};
    l.possibleAnswers.push_back("Choose from 1 possible answer");
    for (int n = 2; n <= 115; ++n) l.possibleAnswers.push_back("Choose from " + std::to_string(n) + " possible answers");
    l.possibleLength.push_back("Up to 1 character maximum");
    for (int n = 2; n <= 114; ++n) l.possibleLength.push_back("Up to " + std::to_string(n) + " characters maximum");
    l.possibleLength.push_back("Up To 30,000 characters max.");
    l.possible2Scales.push_back("1 possible answer each column");
    for (int n = 2; n <= 10; ++n) l.possible2Scales.push_back(std::to_string(n) + " possible answers each column");
    l.possibleIsNone = {"No Possible Answers"};
    return l;
}

void resetMainCaption(Designer& d) { d.mainCaption = "Quillmark Enterprise Edition"; }

namespace {

// The shared open would create a missing file: test first that a survey file is there and holds
// at least one record. `size` is its length.
bool findSurveyFile(Designer& d, core::RetryScope& retry, long long& size) {
    forms::Host& host = d.host;
    // A file whose name is also one of its own files' is no survey: refused before anything
    // could settle or write under those names.
    if (const std::string problem = core::surveyNameProblem(d.sdbPath); !problem.empty()) {
        host.msgBox(problem, forms::MsgButtons::OK, forms::MsgIcon::Information, "Open File Error");
        d.openFile.fileChosen = 0;
        return false;
    }
    bool found = false;
    if (!retry.run([&] {
            // A folder or a pipe in the place of one of the survey's files is refused, never
            // taken for a missing file.
            files::checkPlainFile(d.sdbPath);
            files::checkPlainFile(core::siblingPath(d.sdbPath, ".rdb"));
            found = core::surveyExists(d.sdbPath);
            if (found) {
                d.sdbPath = files::resolveCase(d.sdbPath);
                files::ByteFile probe;
                probe.open(d.sdbPath, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
                size = probe.length();
            }
        }))
        return false;
    if (!found) {
        host.msgBox(d.sdbPath + " file not found.\r\nCan not open the survey!", forms::MsgButtons::OK,
                    forms::MsgIcon::Information, "Open File Error");
        d.openFile.fileChosen = 0;
        return false;
    }
    if (size < core::SurveyRecordLength) {
        host.msgBox(d.sdbPath + " is not a survey file:\r\nit is shorter than one record.", forms::MsgButtons::OK,
                    forms::MsgIcon::Information, "Open File Error");
        d.openFile.fileChosen = 0;
        return false;
    }
    return true;
}

// Opens the survey definition shared and reads its header; an old format is offered the
// converter, a damaged one refused. False leaves the files closed.
bool openDefinition(Designer& d, core::RetryScope& retry, long long size) {
    core::SurveyFiles& f = d.files;
    auto giveUp = [&f] {
        f.close();
        return false;
    };
    f.close();
    f.surveyPath = d.sdbPath;
    if (!retry.run([&] { core::openSurveyDefinition(f.sdb, d.sdbPath); })) return giveUp();
    // Fails while another program stores a respondent; tried again under the retry contract.
    if (!retry.run([&] {
            f.sdb.lockRecord(1);
            f.sdb.unlockRecord(1);
        }))
        return giveUp();
    if (getSurveyRecord(d, 0) != core::ReadStatus::Read) return giveUp();

    if (!core::isAcceptedFormat(d.surveyHeader)) {
        f.close();
        d.openFile.fileChosen = 0;
        offerConversion(d);
        return false;
    }
    // A damaged definition (counts that do not fit the file) is refused as the other programs
    // refuse it, before anything is shown or written.
    long long length = size;
    retry.run([&] { length = f.sdb.length(); });
    if (const std::string problem = core::checkSurveyHeader(d.surveyHeader, length); !problem.empty()) {
        f.close();
        d.openFile.fileChosen = 0;
        d.host.msgBox("The survey file " + d.sdbPath + " cannot be opened:\r\n" + problem, forms::MsgButtons::OK,
                      forms::MsgIcon::Critical, "Open File Error");
        return false;
    }
    return true;
}

// The survey is open: the windows show it with its stored text look.
void showOpenedSurvey(Designer& d) {
    d.mainCaption = "Survey file name> " + d.sdbPath;
    d.openFile.fileChosen = 0;
    d.sdbOpen = -1;
    d.questionFrameShown = -1;
    d.view().hideEditorAnswerControls();

    // Display settings outside their range are stored as 0, under the header lock so that a
    // respondent count raised meanwhile by another program survives.
    const core::SurveyOptions& o = d.surveyHeader.surveyOptions;
    const int16_t size0 = o.textSizeMode >= 1 && o.textSizeMode <= 3 ? o.textSizeMode : 0;
    const int16_t align0 = o.textAlignment == 1 || o.textAlignment == 2 ? o.textAlignment : 0;
    if (size0 != o.textSizeMode || align0 != o.textAlignment)
        updateHeaderFields(d, [&](core::SurveyHeader& h) {
            h.surveyOptions.textSizeMode = size0;
            h.surveyOptions.textAlignment = align0;
        });
    d.view().applyTextSize(size0);
    d.view().applyTextAlignment(align0);
    d.view().showSurveyOpened();
    d.view().fillEditorLists(editorListEntries());
}

// Opens the text store beside the definition. A survey without respondents gets a new one when it
// has none (the store holds only respondents' texts, so nothing is missing from it: a survey moved
// to another folder without the store opens as in the other programs); a survey with respondents
// whose store is missing is refused, as their texts are gone. False when it cannot be opened (the
// survey is then closed by the caller).
bool openTextStore(Designer& d, core::RetryScope& retry) {
    core::SurveyFiles& f = d.files;
    d.tdbPath = core::siblingPath(d.sdbPath, ".tdb");
    bool tdbFound = false;
    if (!retry.run([&] {
            files::checkPlainFile(d.tdbPath);
            tdbFound = files::exists(d.tdbPath);
        }))
        return false;
    if (tdbFound) return retry.run([&] { f.tdb.open(files::resolveCase(d.tdbPath), files::Share::Shared); });
    if (d.surveyHeader.questionCount > 0 && d.surveyHeader.respondentCount > 0) {
        d.host.msgBox(d.tdbPath + " file not found.\r\nCan not open the survey without this file!",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Open File Error");
        d.openFile.fileChosen = 0;
        return false;
    }
    return retry.run([&] {
        f.tdb.open(d.tdbPath, files::Share::Shared);
        f.tdb.write(1, d.tdbBanner);
    });
}

}  // namespace

void openSurveyForEditing(Designer& d) {
    d.reopenRequested = 0;
    d.lastWarning.clear();
    core::RetryScope retry(d.host, 50, core::Program::Quillmark, &d.reshowDialog);
    long long size = 0;
    if (!findSurveyFile(d, retry, size) || !openDefinition(d, retry, size)) return;
    showOpenedSurvey(d);
    if (!openTextStore(d, retry)) return menuCloseSurvey_Click(d);

    checkResponseFileSize(d);

    if (d.surveyHeader.questionCount > 0) {
        loadAllKeywords(d);
        d.currentQuestion = 1;
        d.applyNow = 0;
        d.view().showCurrentQuestion();
    }
}

void loadAllKeywords(Designer& d) {
    // The menus stay inert while the questions are read (Close Survey would close the file
    // under the loop).
    forms::Host::BusyScope busy(d.host);
    const int32_t count = d.surveyHeader.questionCount;
    int32_t q = 1;
    try {
        d.keywordList.reserve(static_cast<std::size_t>(count));
        for (; q <= count; ++q) {
            d.view().showKeywordProgress(q);
            d.host.doEvents();
            getSurveyRecord(d, q);
        }
    } catch (const std::bad_alloc&) {
        d.keywordListIncomplete = -1;
    } catch (const std::length_error&) {
        d.keywordListIncomplete = -1;
    }
    d.view().showKeywordProgress(0);
    if (d.keywordListIncomplete == -1) {
        d.view().disableAddButtons();
        d.host.msgBox("Insufficient memory to load all Keywords.\r\nKeyword Listbox contains " + std::to_string(q - 1) +
                          " keywords.",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Keyword Information");
    }
}

void menuOpenSurvey_Click(Designer& d) {
    auto& dialog = d.formOpenfile.get();
    dialog.setCaption("Select a Survey to Open");
    dialog.FileListBox.setPattern("*.sdb");
    dialog.TextBox.setText("*.sdb");
    dialog.TextBox.selectAll();
    d.formOpenfile->showModal();
    d.formOpenfile.unload();
    if (d.openFile.fileChosen != -1) return;
    d.sdbPath = d.openFile.chosenPath();
    do {
        openSurveyForEditing(d);
    } while (d.reopenRequested == -1);
    if (d.sdbOpen && d.surveyHeader.questionCount > 0) d.view().focusQuestionScroll();
}

void menuCloseSurvey_Click(Designer& d) {
    d.view().showSurveyClosed();
    d.files.close();
    d.sdbOpen = 0;
    d.editing = 0;
    d.editorReady = 0;
    d.view().clearQuestionEditor();
    resetMainCaption(d);
    d.questionFrameShown = 0;
    d.view().hideEditorAnswerControls();
    d.currentQuestion = 1;
    d.keywordList.clear();
    d.keywordListIncomplete = 0;
    d.keywordSelections.clear();
    d.view().unloadOptionsDialog();
}

namespace {

// Closes the survey definition and opens it again for this station alone, in one attempt: the
// error that refused it, 0 when it is held. A definition gone meanwhile is never made again empty.
int reopenExclusively(Designer& d) {
    d.files.sdb.close();
    try {
        d.files.sdb.openExisting(d.sdbPath, core::SurveyRecordLength, files::Share::Exclusive);
        return 0;
    } catch (const basic::BasicError& e) {
        d.files.sdb.close();
        return e.number();
    }
}

// Opens the survey definition shared again under the retry contract: the error the user gave up
// on, 0 when it is open.
int reopenShared(Designer& d) {
    int last = 0;
    core::RetryScope retry(d.host, 50, core::Program::Quillmark, &d.reshowDialog);
    const bool opened = retry.run([&] {
        try {
            d.files.sdb.openExisting(d.sdbPath, core::SurveyRecordLength, files::Share::Shared);
        } catch (const basic::BasicError& e) {
            last = e.number();
            throw;
        }
    });
    if (opened) return 0;
    d.files.sdb.close();
    return last == 0 ? basic::err::DeviceIO : last;
}

bool isGone(int error) { return error == basic::err::PathNotFound || error == basic::err::FileNotFound; }


// What is not there of a survey whose definition could not be opened again (error 76 or 53): its
// folder, removed or renamed, or the file itself.
std::string whatIsGone(const Designer& d, int error) {
    if (error == basic::err::PathNotFound) {
        // A survey named without its folder lies in the current folder, named by the path it had
        // once that is gone.
        const std::string whole = files::wholePath(d.sdbPath);
        const std::string folder =
            whole.find('/') == std::string::npos ? "the folder the program was started in" : files::folderPart(whole);
        return "The survey's folder is not there any more:\r\n" + folder;
    }
    return "The survey file is not there any more:\r\n" + d.sdbPath;
}

}  // namespace

bool reopenSurveyFile(Designer& d, files::Share share) {
    if (share == files::Share::Exclusive) return reopenExclusively(d) == 0;
    d.files.sdb.close();
    return reopenShared(d) == 0;
}

bool holdSurveyExclusively(Designer& d, const std::string& what, const std::string& title) {
    // A survey file gone from a folder that is there does not come back by trying again; a folder
    // that is gone may (a drive or a share back), so its open is offered Retry.
    auto openShared = [&](int refused) { return refused == basic::err::FileNotFound ? refused : reopenShared(d); };
    int refused = reopenExclusively(d);
    if (refused == 0) return true;
    int shared = openShared(refused);
    // Gone, and back by the time the user answered Retry: the hold is tried once more.
    if (shared == 0 && isGone(refused)) {
        refused = reopenExclusively(d);
        if (refused == 0) return true;
        shared = openShared(refused);
    }
    const int last = shared != 0 ? shared : refused;
    if (!isGone(last)) {
        d.host.msgBox("File opened by another user!\r\n" + what, forms::MsgButtons::OK, forms::MsgIcon::Information,
                      title);
        return false;
    }
    // Nobody holds the survey: it is not there, so it cannot stay open either.
    const std::string why = whatIsGone(d, last);
    menuCloseSurvey_Click(d);
    d.lastWarning = why;
    d.host.msgBox(why + "\r\n" + what + "\r\nThe survey was closed.", forms::MsgButtons::OK,
                  forms::MsgIcon::Exclamation, title);
    return false;
}

}  // namespace quillmark
