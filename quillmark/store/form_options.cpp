/*
 * Carries the survey options between a SurveyOptionValues and the dialog's controls. fill() writes
 * the controls and values() reads them; neither touches the Designer. The buttons only leave -1 or
 * 0 in optionsAccepted and hide the form, so that flag tells whether the values count. The minutes
 * travel through the caption of labelDurationValue: the scroll bar writes it, while Form_Load and
 * values() read it, so caption and bar must be kept in step.
 */
#include "quillmark/store/form_options.h"

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "quillmark/store/designer.h"

namespace quillmark {

namespace {
// A field of 2 or -1 shows as a clear box and flagOf then reads it back as 0, so passing values
// through the dialog reduces every switch to 0 or 1.
int tick(int16_t field) { return field == 1 ? forms::CheckBox::Checked : forms::CheckBox::Unchecked; }
int16_t flagOf(const forms::CheckBox& box) { return box.value() != forms::CheckBox::Unchecked ? 1 : 0; }
}  // namespace

formOptions::formOptions(forms::Host& host, Designer& state) : Form(host, "formOptions"), state_(state) {
    setCaption("Survey Options");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7440, 6360);
    frameTitle.move(120, 120, 7080, 735);
    frameTitle.setCaption("Survey Title");
    textBoxSurveyTitle.move(120, 300, 6840, 315);
    textBoxSurveyTitle.setMaxLength(60);
    frameSkip.move(120, 960, 1695, 615);
    frameSkip.setCaption("Skip Patterns");
    checkBoxSkip.move(120, 270, 1335, 255);
    checkBoxSkip.setCaption("Enabled");
    frameAuto.move(1920, 960, 1695, 615);
    frameAuto.setCaption("Auto Advance");
    checkBoxAuto.move(120, 270, 1335, 255);
    checkBoxAuto.setCaption("Enabled");
    frameTimer.move(3720, 960, 3480, 1215);
    frameTimer.setCaption("Kiosk Timer                Duration");
    checkBoxTimer.move(120, 270, 1335, 255);
    checkBoxTimer.setCaption("Enabled");
    scrollBarDuration.move(1680, 240, 255, 855);
    // The top end is 60 and the bottom end 1, so the upper arrow adds a minute.
    scrollBarDuration.setMin(60);
    scrollBarDuration.setMax(1);
    scrollBarDuration.setSmallChange(1);
    scrollBarDuration.setLargeChange(5);
    labelDurationValue.move(2040, 270, 615, 495);
    // This is the duration Form_Load finds when fill() has not run; it equals the default of
    // timerDuration.
    labelDurationValue.setCaption("2");
    labelMinutes.move(2040, 780, 1215, 255);
    labelMinutes.setCaption("Minutes");
    frameComments.move(120, 2280, 7080, 855);
    frameComments.setCaption("General Comments");
    checkBoxComments.move(120, 300, 1335, 255);
    checkBoxComments.setCaption("Enabled");
    labelComments.move(1560, 240, 5400, 495);
    labelComments.setCaption("Allow the respondent to enter comments. Comments are not linked with questions.");
    checkBoxUseABC.move(240, 3240, 6960, 255);
    checkBoxUseABC.setCaption("Label Single, Multiple and Dual Scale buttons with A, B, C...");
    checkBoxAllowPrint.move(240, 3540, 6960, 255);
    checkBoxAllowPrint.setCaption("Allow Respondent to print answers upon survey completion");
    // This box and the next two start ticked, matching the fields of SurveyOptionValues that
    // default to 1.
    checkBoxAllowPrint.setValue(forms::CheckBox::Checked);
    checkBoxAllowBackup.move(240, 3840, 6960, 255);
    checkBoxAllowBackup.setCaption("Allow Respondent to review previously answered questions");
    checkBoxAllowBackup.setValue(forms::CheckBox::Checked);
    checkBoxQuestionStatus.move(240, 4140, 6960, 255);
    checkBoxQuestionStatus.setCaption("Display \"Current/Number of Questions\" during survey");
    checkBoxQuestionStatus.setValue(forms::CheckBox::Checked);
    labelAccess.move(240, 4560, 3615, 255);
    labelAccess.setCaption("Survey Access Code (up to 10 characters)");
    labelAccessNote.move(240, 4860, 3615, 255);
    labelAccessNote.setCaption("If defined, respondent must enter to answer.");
    textBoxSurveyAccess.move(3960, 4560, 1935, 315);
    textBoxSurveyAccess.setMaxLength(10);
    buttonOK.move(1680, 5400, 1215, 375);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);
    buttonCancel.move(4440, 5400, 1215, 375);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it
    connectEvents();
}

// The dialog's events; F1 from every control.
void formOptions::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
    scrollBarDuration.onChange = [this] { scrollBarDuration_Change(); };
}

void formOptions::Form_Load() {
    // Reading the caption keeps the minutes that fill() put there before loading. A caption
    // without a number gives 0, which the range check turns into 2.
    int minutes = static_cast<int>(basic::val(labelDurationValue.caption()));
    if (minutes < 1 || minutes > 60) minutes = 2;
    scrollBarDuration.setValue(minutes);
    // Called directly so that the caption is written even if setting the bar to the value it
    // already has raises no change event.
    scrollBarDuration_Change();
    core::placeOverMainWindow(*this, state_.owner);
}

void formOptions::Form_Paint() {
    // Stands before the guard, so every painting ends a busy pointer, not just the first.
    host().setPointer(forms::Pointer::Default);
    if (painted_) return;
    painted_ = true;
    // Places the caret without taking the focus, ready for when the user moves to this box.
    textBoxSurveyAccess.setSelStart(static_cast<int>(textBoxSurveyAccess.text().size()));
    textBoxSurveyTitle.setFocus();
    textBoxSurveyTitle.setSelStart(static_cast<int>(textBoxSurveyTitle.text().size()));
}

void formOptions::buttonOK_Click() {
    state_.optionsAccepted = -1;
    hide();
}

void formOptions::buttonCancel_Click() {
    state_.optionsAccepted = 0;
    hide();
}

void formOptions::scrollBarDuration_Change() {
    // Pending events may move the bar again. The value is read only after they have run, so the
    // caption gets the latest position; the second call lets the label repaint before the handler
    // returns.
    host().doEvents();
    labelDurationValue.setCaption(std::to_string(scrollBarDuration.value()));
    host().doEvents();
}

void formOptions::fill(const SurveyOptionValues& v) {
    // Trailing blanks must go, or Form_Paint would place the caret behind them. Leading blanks of
    // a title are kept, while the access code loses both.
    textBoxSurveyTitle.setText(basic::rtrim(v.title));
    textBoxSurveyAccess.setText(basic::trim(v.accessCode));
    checkBoxSkip.setValue(tick(v.skipPatternsEnabled));
    checkBoxAuto.setValue(tick(v.autoAdvance));
    checkBoxTimer.setValue(tick(v.timerEnabled));
    checkBoxComments.setValue(tick(v.commentsEnabled));
    checkBoxUseABC.setValue(tick(v.useLetterLabels));
    checkBoxAllowPrint.setValue(tick(v.allowPrintAnswers));
    checkBoxAllowBackup.setValue(tick(v.allowReview));
    checkBoxQuestionStatus.setValue(tick(v.showQuestionStatus));
    scrollBarDuration.setValue(v.timerDuration >= 1 && v.timerDuration <= 60 ? v.timerDuration : 2);
    // Written here as well because values() takes the minutes from the caption, not from the bar.
    // A duration of 75, for example, sets the bar to 2 and the caption to "2".
    labelDurationValue.setCaption(std::to_string(scrollBarDuration.value()));
}

// Starts from the defaults and overwrites each field. Title and access code are returned as typed,
// without the trimming that fill() does.
SurveyOptionValues formOptions::values() const {
    SurveyOptionValues v;
    v.title = textBoxSurveyTitle.text();
    v.accessCode = textBoxSurveyAccess.text();
    v.skipPatternsEnabled = flagOf(checkBoxSkip);
    v.autoAdvance = flagOf(checkBoxAuto);
    v.timerEnabled = flagOf(checkBoxTimer);
    v.commentsEnabled = flagOf(checkBoxComments);
    v.useLetterLabels = flagOf(checkBoxUseABC);
    v.allowPrintAnswers = flagOf(checkBoxAllowPrint);
    v.allowReview = flagOf(checkBoxAllowBackup);
    v.showQuestionStatus = flagOf(checkBoxQuestionStatus);
    // The caption starts at "2" and is afterwards written from a bar whose ends are 60 and 1, so
    // the number fits the 16-bit field.
    v.timerDuration = static_cast<int16_t>(basic::val(labelDurationValue.caption()));
    return v;
}

}  // namespace quillmark
