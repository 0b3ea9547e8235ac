/*
 * Lets the user edit two groups of header fields of the open survey, the options and the return
 * address, each through a modal dialog. Options travel from the freshly read header into
 * d.surveyOptions, through the dialog and back, and takeOptionsIntoHeader turns them into stored
 * form inside updateHeaderFields. Both dialogs report OK through a flag in Designer that is
 * cleared before the showing and holds -1 afterwards. Storing the options also makes the text
 * store when none lies beside the survey.
 */
#include "quillmark/store/survey_options.h"

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/survey_creation.h"

namespace quillmark {

namespace {

int16_t oneOrZero(int16_t v) { return v != 0 ? 1 : 0; }

// One file step with the file-error dialog at its first error: Retry runs it again, except for
// an illegal file name; Cancel ends it.
bool runWithFileErrorDialog(Designer& d, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const basic::BasicError& e) {
            const int16_t answer = core::showFileError(d.host, e, core::Program::Quillmark, &d.reshowDialog);
            if (answer == core::FileErrorUnknown)
                d.host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                              "Error Message");
            if (e.number() == basic::err::BadFileName || answer != core::FileErrorRetry) return false;
        }
    }
}

// Takes the question number from the scroll bar, not from the old currentQuestion; a survey
// without questions has nothing to show.
void showCurrentAgain(Designer& d) {
    if (d.surveyHeader.questionCount <= 0) return;
    d.currentQuestion = d.view().questionScrollValue();
    d.applyNow = 0;
    d.view().showCurrentQuestion();
}

}  // namespace

bool showOptionsForm(Designer& d, SurveyOptionValues& values) {
    d.formOptions->fill(values);
    // Cleared before the showing, or the -1 of an earlier OK would make a Cancel count as
    // accepted.
    d.optionsAccepted = 0;
    d.formOptions->showModal();
    // Only an OK of this showing counts; the close box unloads the dialog and counts as Cancel.
    if (d.optionsAccepted != -1 || !d.formOptions.isLoaded()) {
        d.optionsAccepted = 0;
        return false;
    }
    values = d.formOptions->values();
    return true;
}

// Touches only the title, access code and options, so the counts and address lines in h stay as
// they were read.
void takeOptionsIntoHeader(const SurveyOptionValues& v, core::SurveyHeader& h) {
    h.surveyTitle = basic::fixedField(basic::rtrim(v.title), 60);
    h.accessCode = core::encodeAccessCode(v.accessCode);
    core::SurveyOptions& o = h.surveyOptions;
    o.commentsEnabled = oneOrZero(v.commentsEnabled);
    o.skipPatternsEnabled = oneOrZero(v.skipPatternsEnabled);
    o.autoAdvance = oneOrZero(v.autoAdvance);
    o.useLetterLabels = oneOrZero(v.useLetterLabels);
    o.allowPrintAnswers = oneOrZero(v.allowPrintAnswers);
    o.allowReview = oneOrZero(v.allowReview);
    o.showQuestionStatus = oneOrZero(v.showQuestionStatus);
    o.timerEnabled = oneOrZero(v.timerEnabled);
    // Minutes outside 1 to 60 become 2: 60 is kept, while 0 and 61 are both stored as 2.
    o.timerDuration = (v.timerDuration >= 1 && v.timerDuration <= 60) ? v.timerDuration : 2;
}

void menuSurveyOptions_Click(Designer& d) {
    if (getSurveyRecord(d, 0) == core::ReadStatus::Read) {
        d.view().unloadOptionsDialog();
        d.surveyOptions = optionValuesFromHeader(d.surveyHeader);
        const bool accepted = d.view().showOptionsDialog(d.surveyOptions);
        if (accepted) saveSurveyOptions(d);
    }
    // Runs after Cancel or a failed read as well.
    showCurrentAgain(d);
}

bool saveSurveyOptions(Designer& d) {
    d.optionsAccepted = 0;
    const SurveyOptionValues values = d.surveyOptions;
    if (!updateHeaderFields(d, [&](core::SurveyHeader& h) { takeOptionsIntoHeader(values, h); })) return false;

    d.tdbPath = core::siblingPath(d.sdbPath, ".tdb");
    bool present = false;
    // The header is already stored here, so trouble with the text store still returns true.
    if (!runWithFileErrorDialog(d, [&] { present = files::exists(d.tdbPath); })) return true;
    if (!present)
        runWithFileErrorDialog(d, [&] {
            // Closing first lets a Retry start over cleanly when the open worked but writing the
            // banner failed.
            d.files.tdb.close();
            d.files.tdb.open(d.tdbPath, files::Share::Shared);
            d.files.tdb.write(1, d.tdbBanner);
        });
    return true;
}

void menuChangeAddress_Click(Designer& d) {
    {
        formAddress& f = d.formAddress.get();
        const auto& lines = d.surveyHeader.addressLines;
        f.textboxName.setText(basic::rtrim(lines[0]));
        f.textboxAdd1.setText(basic::rtrim(lines[1]));
        f.textboxAdd2.setText(basic::rtrim(lines[2]));
        f.textboxAdd3.setText(basic::rtrim(lines[3]));
    }
    d.addressAccepted = 0;
    d.formAddress->showModal();
    if (d.addressAccepted == -1 && d.formAddress.isLoaded()) {
        formAddress& f = d.formAddress.get();
        // The texts are copied out before the header update, which then works on these copies
        // alone.
        const std::array<std::string, 4> typed{f.textboxName.text(), f.textboxAdd1.text(), f.textboxAdd2.text(),
                                               f.textboxAdd3.text()};
        updateHeaderFields(d, [&](core::SurveyHeader& h) {
            for (std::size_t i = 0; i < 4; ++i) h.addressLines[i] = basic::fixedField(basic::rtrim(typed[i]), 40);
        });
    }
    // Done on OK and Cancel alike, so the next call starts with a cleared flag and fills the boxes
    // from the header again.
    d.addressAccepted = 0;
    d.formAddress.unload();
}

}  // namespace quillmark
