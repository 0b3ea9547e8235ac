#include "quillmark/store/survey_creation.h"

#include <cmath>
#include <filesystem>

#include "core/file_error.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/store/converter.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

// Runs one file step with the file-error dialog at its first error: Retry runs it again, except
// for an illegal file name (the step ends so that the name can be asked again); Cancel ends it.
bool runStep(Designer& d, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const basic::BasicError& e) {
            d.host.setPointer(forms::Pointer::Default);
            const int16_t answer = core::showFileError(d.host, e, core::Program::Quillmark, &d.reshowDialog);
            if (answer == core::FileErrorUnknown)
                d.host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                              "Error Message");
            if (e.number() == basic::err::BadFileName || answer != core::FileErrorRetry) return false;
        }
    }
}

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A target that is the survey open here, or a file another program holds open, is never
// replaced: its responses and texts would be lost under the other program. The targets are the
// files of the survey of that name, found as every program finds them (files::resolveCase).
bool targetInUse(Designer& d) {
    for (const std::string* path : {&d.workPath, &d.responsePath, &d.tdbPath}) {
        bool present = false;
        try {
            present = files::exists(*path);
        } catch (const basic::BasicError&) {
            // A path that cannot be examined is not known to be held; writing it reports its own error.
        }
        if (!present) continue;
        if (d.sdbOpen && (files::sameFile(*path, d.sdbPath) ||
                          files::sameFile(*path, core::siblingPath(d.sdbPath, ".rdb")) ||
                          files::sameFile(*path, core::siblingPath(d.sdbPath, ".tdb"))))
            return true;
        try {
            if (files::isHeldOpen(*path)) return true;
        } catch (const basic::BasicError&) {
        }
    }
    return false;
}

int16_t flag(int16_t word) { return word == 1 ? 1 : 0; }

bool confirmOverwrite(Designer& d, const std::string& existing) {
    return d.host.msgBox("File Already Exists : " + existing + " Overwrite it?", forms::MsgButtons::YesNo,
                         forms::MsgIcon::None, "File Information", forms::MsgDefault::Second) == forms::MsgResult::Yes;
}

// The paths take the spelling of the survey of that name found there.
void takeSpelling(Designer& d, const std::string& existing) {
    if (existing.empty() || existing == fileNamePart(d.workPath)) return;
    const std::string typed = d.workPath;
    d.workPath = typed.substr(0, typed.size() - fileNamePart(typed).size()) + existing;
    d.responsePath = creationPath(d.workPath, ".rdb");
    d.tdbPath = creationPath(d.workPath, ".tdb");
}

int32_t leadingNumber(const std::string& line) {
    double v = 0;
    try {
        v = basic::val(line);
    } catch (const basic::BasicError&) {
        return 0;
    }
    if (!(v > 0) || v > 2147483647.0) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

std::string creationPath(const std::string& name, const std::string& extension) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', start);
    if (dot == std::string::npos) return name + extension;
    std::string path = name + "   ";
    path.replace(dot, 4, extension);
    return basic::rtrim(path);
}

void setSurveyCreationPaths(Designer& d, const std::string& name) {
    d.workPath = creationPath(name, ".sdb");
    d.responsePath = creationPath(name, ".rdb");
    d.tdbPath = creationPath(name, ".tdb");
}

void setDefaultOptionValues(SurveyOptionValues& v) {
    v.title = "Orvaliscope for Windows and the WEB";
    v.accessCode.clear();
    v.skipPatternsEnabled = 0;
    v.useLetterLabels = 0;
    v.autoAdvance = 0;
    v.timerEnabled = 0;
    v.commentsEnabled = 0;
    v.allowPrintAnswers = 1;
    v.allowReview = 1;
    v.showQuestionStatus = 1;
}

SurveyOptionValues optionValuesFromHeader(const core::SurveyHeader& h) {
    SurveyOptionValues v;
    const core::SurveyOptions& o = h.surveyOptions;
    v.title = basic::rtrim(h.surveyTitle);
    v.accessCode = core::decodeAccessCode(h.accessCode);
    v.skipPatternsEnabled = flag(o.skipPatternsEnabled);
    v.useLetterLabels = flag(o.useLetterLabels);
    v.autoAdvance = flag(o.autoAdvance);
    v.timerEnabled = flag(o.timerEnabled);
    v.commentsEnabled = flag(o.commentsEnabled);
    v.allowPrintAnswers = flag(o.allowPrintAnswers);
    v.allowReview = flag(o.allowReview);
    v.showQuestionStatus = flag(o.showQuestionStatus);
    v.timerDuration = (o.timerDuration >= 1 && o.timerDuration <= 60) ? o.timerDuration : 2;
    return v;
}

void loadExistingSurveyOptions(Designer& d, bool afterConversion) {
    d.reopenRequested = 0;
    core::RetryScope retry(d.host, 50, core::Program::Quillmark, &d.reshowDialog);
    // Read only: a read never makes a file. A survey that another program removed since the user
    // was asked about it is not there; nothing was agreed to be replaced, and the new survey is
    // made as under a free name (asking again should one appear meanwhile).
    files::ByteFile existing;
    bool gone = false;
    if (!retry.run([&] {
            try {
                existing.open(d.workPath, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
            } catch (const basic::BasicError& e) {
                if (e.number() != basic::err::FileNotFound && e.number() != basic::err::PathNotFound) throw;
                gone = true;
            }
        }))
        return;
    if (gone) {
        d.replaceAgreed = {};
        return;
    }
    if (!retry.run([&] { d.creationHeader = core::SurveyHeader::decode(existing.read(1, core::SurveyRecordLength)); }))
        return;
    existing.close();
    if (core::isAcceptedFormat(d.creationHeader)) {
        d.surveyOptions = optionValuesFromHeader(d.creationHeader);
        return;
    }
    // The user said the converter had finished, and it had not: the conversion is not offered
    // again (the same answers would ask the same questions for ever).
    if (afterConversion) {
        d.host.msgBox("The file " + d.workPath +
                          " is still not in the current format.\r\nIts options cannot be retrieved: the new survey "
                          "starts from the default options.",
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "File Conversion Error");
        return;
    }
    const auto convert = d.host.msgBox(
        "The existing Orvaliscope file must be\r\nconverted to the new format in order\r\nto retrieve existing survey "
        "options.\r\n\r\nWould you like use existing options?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Critical, "Convert File to New Orvaliscope Format?");
    if (convert != forms::MsgResult::Yes) return;
    if (!startConverter(d, d.workPath)) return;
    const auto again = d.host.msgBox(
        "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nSelect Yes to retrieve "
        "them now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Question, "Retrieve the Existing Survey Options?");
    if (again == forms::MsgResult::Yes) d.reopenRequested = -1;
}

void prepareSurveyCreation(Designer& d) {
    d.optionsAccepted = 0;
    setDefaultOptionValues(d.surveyOptions);

    // Names are taken literally: "*" and "?" are characters of the name, never a pattern. A survey
    // whose name differs only in case is the survey of that name: it is made again, under its own
    // spelling, and every file of it is replaced.
    // What is there now is what the user is asked about; the writer replaces nothing else.
    std::string existing;
    d.replaceAgreed = {};
    if (!runStep(d, [&] {
            // A survey committed under the name and not yet in place is finished first: it is
            // the survey of that name, asked about like any other. One whose maker still holds it
            // is being made, which the hold on the name tells once the options are given.
            try {
                core::surveyExists(d.workPath);
            } catch (const basic::BasicError& e) {
                if (e.number() != basic::err::PathFileAccess) throw;
            }
            existing = files::dir(d.workPath);
            if (!existing.empty()) d.replaceAgreed = files::identityOf(d.workPath);
        }))
        return;
    takeSpelling(d, existing);
    if (targetInUse(d)) {
        d.host.msgBox("The survey " + d.workPath + " is open in this or another program." +
                          "\r\nIt cannot be replaced; please choose another name.",
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "File Information");
        return;
    }

    // Nothing of the survey there is deleted here: the new survey replaces it, its response file
    // and its text store only once it has been written in full (createSurveyFromSelection).
    if (!existing.empty()) {
        if (!confirmOverwrite(d, existing)) return;
        d.host.doEvents();
        // Read once more after the user says the converter has finished, and no more.
        loadExistingSurveyOptions(d);
        if (d.reopenRequested == -1) loadExistingSurveyOptions(d, true);
    }

    d.creationHeader.fileMark = core::SurveyFileMark;
    d.creationHeader.formatVersion = 9.0f;
    d.creationHeader.respondentCount = 0;
    d.creationHeader.surveyOptions.optionReserved = 0;
    d.creationHeader.surveyOptions.maxRespondents = 0;
    d.creationHeader.surveyOptions.textSizeMode = d.surveyHeader.surveyOptions.textSizeMode;
    d.creationHeader.surveyOptions.textAlignment = d.surveyHeader.surveyOptions.textAlignment;
    d.optionsAccepted = -1;
}

namespace {

// Record `record` of the new definition, written through the work definition's handle.
void putRecord(files::ByteFile& work, long record, const std::string& bytes) {
    work.write(static_cast<long long>(record - 1) * core::SurveyRecordLength + 1, bytes);
}

// The selected questions, in list order, into the new definition's records 2, 3, ... A question
// that could not be read is never copied as the blank placeholder. The skip targets are renumbered
// as a reorder does it: a target follows its question to its number in the new survey, a target
// to a question left out is cleared, and a required answer stays required.
bool copySelectedQuestions(Designer& d, files::ByteFile& work) {
    core::SurveyHeader& h = d.creationHeader;
    h.questionCount = 0;
    d.questionMap.assign(1, 0);
    for (const std::string& line : d.keywordSelections) {
        const int32_t n = leadingNumber(line);
        if (n > 0 && n <= d.surveyHeader.questionCount) d.questionMap.push_back(static_cast<int16_t>(n));
    }
    const std::vector<int16_t> order = d.questionMap;
    auto refuse = [&](const std::string& why) {
        d.questionMap.assign(1, 0);
        d.host.msgBox(why + "\r\nThe survey " + d.workPath + " was not created.", forms::MsgButtons::OK,
                      forms::MsgIcon::Critical, "Survey Creation");
        return false;
    };
    int cleared = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int32_t n = order[i];
        if (getSurveyRecord(d, n) != core::ReadStatus::Read)
            return refuse("Question " + std::to_string(n) + " could not be read.");
        const auto stored = d.skipTargets();
        cleared += remapSkipTargets(d, static_cast<int>(i));
        // A question whose targets stay as they were is copied byte for byte.
        if (d.skipTargets() != stored) {
            if (const PackResult packed = packQuestionText(d); packed.status != PackResult::Packed)
                return refuse("Question " + std::to_string(n) + ": " + packed.message);
        }
        ++h.questionCount;
        const std::string bytes = d.questionRecord().encode();
        if (!runStep(d, [&] { putRecord(work, h.questionCount + 1, bytes); })) {
            d.questionMap.assign(1, 0);
            return false;
        }
    }
    d.questionMap.assign(1, 0);
    if (cleared > 0) warnOfClearedTargets(d.host, cleared, "Create Survey Warning");
    return true;
}

// The new survey's header from what the options dialog holds.
void takeOptionsIntoCreationHeader(Designer& d) {
    core::SurveyHeader& h = d.creationHeader;
    const SurveyOptionValues& v = d.surveyOptions;
    core::SurveyOptions& o = h.surveyOptions;
    h.fileMark = core::SurveyFileMark;
    h.formatVersion = 9.0f;
    h.respondentCount = 0;
    h.surveyTitle = basic::fixedField(basic::rtrim(v.title), 60);
    o.optionReserved = 0;
    o.maxRespondents = 0;
    o.commentsEnabled = v.commentsEnabled != 0 ? 1 : 0;
    o.skipPatternsEnabled = v.skipPatternsEnabled != 0 ? 1 : 0;
    o.autoAdvance = v.autoAdvance != 0 ? 1 : 0;
    o.useLetterLabels = v.useLetterLabels != 0 ? 1 : 0;
    o.allowPrintAnswers = v.allowPrintAnswers != 0 ? 1 : 0;
    o.allowReview = v.allowReview != 0 ? 1 : 0;
    o.showQuestionStatus = v.showQuestionStatus != 0 ? 1 : 0;
    o.timerEnabled = v.timerEnabled != 0 ? 1 : 0;
    o.timerDuration = (v.timerDuration >= 1 && v.timerDuration <= 60) ? v.timerDuration : 2;
    h.accessCode = core::encodeAccessCode(v.accessCode);
    for (auto& line : h.addressLines) line = std::string(40, ' ');
}

// The new survey's path as the creation message shows it: with its folder, also when the name was
// typed without one (it then lies in the current folder, which the user need not know).
std::string pathWithFolder(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string folder;
    try {
        folder = files::currentFolder();
    } catch (const basic::BasicError&) {
        return path;
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return std::filesystem::path(folder + path).lexically_normal().string();
}

}  // namespace

void createSurveyFromSelection(Designer& d) {
    d.optionsAccepted = 0;
    files::RecordFile replaced;   // a survey of that name, held until the new one takes its place
    files::ByteFile work;         // the work definition, held from its creation to the commit
    auto abandon = [&] {
        core::discardNewSurvey(d.workPath, work);
        replaced.close();
    };
    auto refuse = [&](const std::string& problem) {
        d.host.setPointer(forms::Pointer::Default);
        d.host.msgBox(problem + "\r\nThe survey " + d.workPath + " was not created.", forms::MsgButtons::OK,
                      forms::MsgIcon::Critical, "Survey Creation");
    };

    // Not held: the work files there may be another program's change under way, and stay.
    // Held: it must be what the user agreed to replace (nothing, or the survey the question named);
    // a survey another program made or replaced meanwhile is asked about again.
    core::SurveyHold hold;
    for (;;) {
        if (!runStep(d, [&] { hold = core::holdSurveyToReplace(d.workPath, replaced); })) return replaced.close();
        if (hold.beingMade) return refuse(core::SurveyBeingMade);
        if (!hold.survey.present || hold.survey == d.replaceAgreed) break;
        replaced.close();
        std::string existing;
        if (!runStep(d, [&] { existing = files::dir(d.workPath); })) return;
        if (existing.empty()) continue;
        d.host.setPointer(forms::Pointer::Default);
        if (!confirmOverwrite(d, existing)) return;
        takeSpelling(d, existing);
        d.replaceAgreed = hold.survey;
    }
    std::string problem;
    if (!runStep(d, [&] { problem = core::beginNewSurvey(d.workPath, work); })) return abandon();
    if (!problem.empty()) {
        abandon();
        return refuse(problem);
    }
    if (!copySelectedQuestions(d, work)) return abandon();
    takeOptionsIntoCreationHeader(d);
    const std::string headerBytes = d.creationHeader.encode();
    if (!runStep(d, [&] { putRecord(work, 1, headerBytes); })) return abandon();
    if (!runStep(d, [&] { core::writeNewSurveyTextStore(d.workPath, d.tdbBanner); })) return abandon();
    // The commit: the old survey's response file goes, the text store and then the definition are
    // replaced; a kill from here on is finished by the next open of the survey.
    const core::ChangeResult result =
        core::commitNewSurvey(d.workPath, work, [&] { replaced.close(); }, hold.survey);
    replaced.close();
    if (result.outcome == core::ChangeOutcome::NotCommitted || result.outcome == core::ChangeOutcome::Superseded)
        return refuse(result.problem);
    // One message: a survey whose last step is left to the next open is not reported finished.
    if (result.outcome == core::ChangeOutcome::Pending)
        d.host.msgBox(pathWithFolder(d.workPath) + " was created, but not completely:\r\n" + result.problem,
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Survey Creation");
    else
        d.host.msgBox(pathWithFolder(d.workPath) + " Successfully Created!", forms::MsgButtons::OK,
                      forms::MsgIcon::Information, "Survey Created");
    d.optionsAccepted = -1;
    d.keywordSelections.clear();
}

void menuCreateSurvey_Click(Designer& d) {
    // Both dialogs start from their design values.
    d.formCreateSurvey.unload();
    d.view().unloadOptionsDialog();
    d.surveyOptions = SurveyOptionValues{};
    for (;;) {
        d.reshowDialog = 0;
        d.optionsAccepted = 0;
        d.formCreateSurvey->textBoxFilename.setText("");
        d.formCreateSurvey->labelQuestionCount.setVisible(false);
        d.formCreateSurvey->showModal();
        // Only an OK given in this showing counts; the close box leaves optionsAccepted at 0.
        if (d.optionsAccepted != -1) break;

        d.keywordSelections.clear();
        d.reshowDialog = 0;
        const bool accepted = d.view().showOptionsDialog(d.surveyOptions);
        d.optionsAccepted = accepted ? -1 : 0;
        if (accepted) createSurveyFromSelection(d);
        d.questionFrameShown = -1;
        d.view().hideEditorAnswerControls();
        if (d.reshowDialog == -1) continue;
        if (d.optionsAccepted == -1) {
            d.sdbPath = d.workPath;
            openSurveyForEditing(d);
        }
        break;
    }
    d.formCreateSurvey.unload();
}

}  // namespace quillmark
