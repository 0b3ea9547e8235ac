/*
 * Drives one window over working answers that live in the shared ReviewState, not in the window.
 * Moving to another respondent follows a fixed order: pending changes are offered for storing,
 * reviewRespondent is set, and showRespondentDetails loads that record over the working answers
 * and fills the controls. Three shared flags steer this: respondentModified makes saveIfModified
 * act, editArmed lets a change of the comment box count as an edit, and fillingControls mutes the
 * scroll bar's change event. The commands for review, validation and export each protect unsaved
 * changes before something else loads into the same working answers.
 */
#include "tabulon/respondent-data/answers.h"

#include "core/file_error.h"
#include "core/respondent_store.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/questions.h"

namespace tabulon {

namespace {

// The size follows from the layout with a margin of 120: the third button column ends at 4800 +
// 2280 = 7080 and the comment box at 1890 + 1215 = 3105. Changing a control's position or size
// means adjusting these too.
constexpr double ClientWidth = 7200;
constexpr double ClientHeight = 3225;   // with the comment box; the caller may cut it off

std::string respondentCaption(int value) { return "Respondent " + std::to_string(value); }

}  // namespace

// The controls are members built with this form as parent, and review is kept by reference, so it
// must outlive the window.
Answers::Answers(forms::Host& host, ReviewState& review)
    : forms::Form(host, "Answers"),
      labelCurrentRespondent(*this, "labelCurrentRespondent"),
      scrollBarRespondent(*this, "scrollBarRespondent"),
      Label2(*this, "Label2"),
      labelDate(*this, "labelDate"),
      labelShowDate(*this, "labelShowDate"),
      labelTime(*this, "labelTime"),
      labelShowTime(*this, "labelShowTime"),
      buttonReviewAnswers(*this, "buttonReviewAnswers"),
      buttonPrintAnswers(*this, "buttonPrintAnswers"),
      buttonVoidResponse(*this, "buttonVoidResponse"),
      buttonValidateAnswers(*this, "buttonValidateAnswers"),
      buttonExportAnswers(*this, "buttonExportAnswers"),
      buttonClose(*this, "buttonClose"),
      Label1(*this, "Label1"),
      textBoxCommentField(*this, "textBoxCommentField"),
      review_(review) {
    setCaption("Edit Respondent's Answers");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(ClientWidth, ClientHeight);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    layoutRespondentBar();
    layoutButtons();
    layoutComments();
    // Connected last, so that the captions, ranges and values set by the layout steps reach no
    // handler while the window is still being built.
    connectEvents();
}

// The respondent's number and scroll bar, and the date and time the respondent was stored.
void Answers::layoutRespondentBar() {
    labelCurrentRespondent.setCaption("Respondent 1");
    labelCurrentRespondent.setAlignment(forms::Alignment::Center);
    labelCurrentRespondent.setBorderStyle(forms::ControlBorder::FixedSingle);
    labelCurrentRespondent.move(120, 90, 3360, 255);
    // A range of 1 to 1 is valid even with no respondents stored; Form_Load widens it once the
    // number is known.
    scrollBarRespondent.setMin(1);
    scrollBarRespondent.setMax(1);
    scrollBarRespondent.setValue(1);
    scrollBarRespondent.setLargeChange(10);
    scrollBarRespondent.move(120, 405, 3360, 255);

    // The date and the time stand over an empty bordered label.
    Label2.setBorderStyle(forms::ControlBorder::FixedSingle);
    // The frame ends level with the scroll bar beside it: 90 + 570 = 660 and 405 + 255 = 660.
    Label2.move(3600, 90, 3480, 570);
    labelDate.setCaption("Date:");
    labelDate.move(3720, 240, 540, 255);
    labelShowDate.move(4260, 240, 1200, 255);
    labelTime.setCaption("Time:");
    labelTime.move(5460, 240, 540, 255);
    labelShowTime.move(6000, 240, 1020, 255);
}

// The two rows of command buttons.
void Answers::layoutButtons() {
    const double buttonWidth = 2280, buttonHeight = 315;
    buttonReviewAnswers.setCaption("&Review Answers");
    // The columns start at 120, 2460 and 4800: each button is 2280 wide and a gap of 60 follows,
    // as in 120 + 2280 + 60 = 2460. The second row uses the same columns.
    buttonReviewAnswers.move(120, 780, buttonWidth, buttonHeight);
    buttonPrintAnswers.setCaption("&Print Answers");
    buttonPrintAnswers.move(2460, 780, buttonWidth, buttonHeight);
    buttonVoidResponse.setCaption("&Void Response");
    buttonVoidResponse.move(4800, 780, buttonWidth, buttonHeight);
    buttonValidateAnswers.setCaption("V&alidate Answers");
    buttonValidateAnswers.move(120, 1155, buttonWidth, buttonHeight);
    buttonExportAnswers.setCaption("&Export Answers");
    buttonExportAnswers.move(2460, 1155, buttonWidth, buttonHeight);
    buttonClose.setCaption("&Close");
    buttonClose.setCancel(true);   // Escape presses it
    buttonClose.move(4800, 1155, buttonWidth, buttonHeight);
}

// The respondent's comments.
void Answers::layoutComments() {
    Label1.setCaption("Respondent's Comments");
    Label1.move(120, 1620, 3000, 255);
    textBoxCommentField.setMultiLine(true);
    textBoxCommentField.setScrollBars(forms::ScrollBars::Vertical);
    // A comment's length is stored in 16 bits.
    textBoxCommentField.setMaxLength(32767);
    textBoxCommentField.move(120, 1890, 6960, 1215);
}

// The window's and its controls' events.
void Answers::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    scrollBarRespondent.onScroll = [this] { scrollBarRespondent_Scroll(); };
    scrollBarRespondent.onChange = [this] { scrollBarRespondent_Change(); };
    textBoxCommentField.onClick = [this] { textBoxCommentField_Click(); };
    // A key typed into the box is the user's edit as much as a click into it: without this, a
    // comment typed after reaching the box with Tab showed but was never stored.
    textBoxCommentField.onKeyDown = [this](int&, int) { textBoxCommentField_Click(); };
    textBoxCommentField.onChange = [this] { textBoxCommentField_Change(); };
    buttonVoidResponse.onClick = [this] { buttonVoidResponse_Click(); };
    buttonValidateAnswers.onClick = [this] { buttonValidateAnswers_Click(); };
    buttonReviewAnswers.onClick = [this] { buttonReviewAnswers_Click(); };
    buttonExportAnswers.onClick = [this] { buttonExportAnswers_Click(); };
    buttonPrintAnswers.onClick = [this] { buttonPrintAnswers_Click(); };
    buttonClose.onClick = [this] { buttonClose_Click(); };
}

// ---- the shown respondent --------------------------------------------------------------------

void Answers::showRespondentDetails() {
    // Replaces the working answers with the record of reviewRespondent, so callers store pending
    // changes and set reviewRespondent first.
    core::WorkingAnswers& w = review_.survey.answers;
    const int32_t respondent = w.reviewRespondent;
    const core::ReadStatus status = review_.loadRespondent(respondent);
    const std::string& stamp = w.responseRecord.stamp;
    // The stamp is cut by position, counted from 1: characters 1 to 10 are the date, character 11
    // is skipped, and the time is taken from character 12 on.
    labelShowDate.setCaption(basic::mid(stamp, 1, 10));
    labelShowTime.setCaption(basic::mid(stamp, 12, 9));
    textBoxCommentField.setText(basic::trim(w.respondentComment));
    // A respondent that cannot be read is shown empty; reading never writes anything back.
    if (status != core::ReadStatus::Read && !validating_) review_.reportUnreadable(respondent, status);
    // Kept for buttonValidateAnswers_Click, which judges a respondent only after a complete read
    // and collects the numbers of the others for one message at the end.
    lastStatus_ = status;
}

// While fillingControls is set, scrollBarRespondent_Change returns at once, so the new value
// neither saves nor loads anything. The caption has to be set here because that handler is
// skipped.
void Answers::moveScrollBarQuietly(int value) {
    review_.fillingControls = -1;
    scrollBarRespondent.setValue(value);
    review_.fillingControls = 0;
    labelCurrentRespondent.setCaption(respondentCaption(value));
}

// Called before anything that loads another respondent or closes the window, since loading
// overwrites the working answers that hold the change.
void Answers::saveIfModified() {
    if (review_.survey.answers.respondentModified) core::saveEditedRespondent(review_.survey);
}

// Guard shared by the commands: with an empty survey it shows the caller's message and returns
// false, and the command ends without touching the working answers.
bool Answers::hasRespondents(const char* message, const char* title) {
    if (review_.survey.surveyHeader.respondentCount > 0) return true;
    host().msgBox(message, forms::MsgButtons::OK, forms::MsgIcon::Information, title);
    return false;
}

// ---- window -----------------------------------------------------------------------------------

void Answers::Form_Load() {
    core::SurveySession& s = review_.survey;
    core::WorkingAnswers& w = s.answers;
    if (s.surveyHeader.respondentCount > 0) {
        scrollBarRespondent.setEnabled(true);
        // The maximum is kept at 1 or more so that it cannot fall below the bar's minimum when no
        // respondent can be reached.
        scrollBarRespondent.setMax(std::max<int32_t>(review_.reachableRespondents(), 1));
        w.reviewRespondent = 1;
        showRespondentDetails();
    } else {
        scrollBarRespondent.setEnabled(false);
    }
    // Cleared after the first respondent is shown, so that filling the controls does not leave the
    // freshly loaded record marked as changed.
    w.respondentModified = 0;
    w.commentModified = 0;
    std::fill(w.answerModified.begin(), w.answerModified.end(), int16_t{0});
    core::placeOverMainWindow(*this, review_.owner);
    setTop(top() + 250);
    // Comes last because the shift down by 250 could push the lower edge off the screen.
    moveOntoScreen();
}

void Answers::Form_Paint() { host().setPointer(forms::Pointer::Default); }

// Runs however the window is closed, so a pending change is offered for storing here too; closing
// is not refused. The edit flag is shared state that outlives the window and is therefore reset.
void Answers::Form_Unload(bool& /*cancel*/) {
    saveIfModified();
    review_.editArmed = 0;
    if (review_.progress.setMainMenus) review_.progress.setMainMenus(-1);
}

// While the thumb is dragged only the number follows; the record is read in
// scrollBarRespondent_Change, which spares a file read for each position passed.
void Answers::scrollBarRespondent_Scroll() {
    labelCurrentRespondent.setCaption(respondentCaption(scrollBarRespondent.value()));
}

void Answers::scrollBarRespondent_Change() {
    if (review_.fillingControls) return;
    // Must precede the new reviewRespondent: the working answers still belong to the respondent
    // being left.
    saveIfModified();
    review_.survey.answers.reviewRespondent = scrollBarRespondent.value();
    labelCurrentRespondent.setCaption(respondentCaption(scrollBarRespondent.value()));
    showRespondentDetails();
}

// ---- the comment -------------------------------------------------------------------------------

void Answers::textBoxCommentField_Click() { review_.editArmed = -1; }

void Answers::textBoxCommentField_Change() {
    core::SurveySession& s = review_.survey;
    // Text set by the program also arrives here. It counts as an edit only once a click or key has
    // armed editing, and only while the survey's file is open.
    if (review_.editArmed != -1 || !s.files.tdbOpen()) return;
    s.answers.respondentModified = -1;
    s.answers.commentModified = -1;
    s.answers.respondentComment = basic::trim(textBoxCommentField.text());
}

// ---- commands ----------------------------------------------------------------------------------

void Answers::buttonVoidResponse_Click() {
    if (!hasRespondents("There are no responses to void. ", "Void Answer Message")) return;
    core::WorkingAnswers& w = review_.survey.answers;
    // Marks the record as changed, so the next saveIfModified, on scrolling, closing or another
    // command, offers to store the emptied respondent.
    w.respondentModified = -1;
    // Every answer and the comment go; the stamp stays. Written when the user agrees to store it.
    w.clearAnswers();
    w.commentModified = -1;
    textBoxCommentField.setText("");
}

void Answers::validateRespondentAnswers() {
    core::SurveySession& s = review_.survey;
    if (!respondentFailsValidation(s)) return;
    core::WorkingAnswers& w = s.answers;
    w.clearAnswers();
    textBoxCommentField.setText("");
    // Reset after the box is emptied, because that can raise the change event and mark the comment
    // as edited. Only respondentModified is then set for the save.
    w.commentModified = 0;
    std::fill(w.answerModified.begin(), w.answerModified.end(), int16_t{0});
    w.respondentModified = -1;
    core::saveEditedRespondent(s);
}

void Answers::buttonValidateAnswers_Click() {
    if (!hasRespondents("There are no responses to validate. ", "Validate Information Message")) return;
    host().setPointer(forms::Pointer::Hourglass);
    // The loop loads every reachable respondent into the working answers, so a change to the shown
    // one is offered for storing before it starts.
    saveIfModified();
    const int remembered = scrollBarRespondent.value();
    const int32_t last = review_.reachableRespondents();
    std::vector<int32_t> unreadable;
    // Silences the message for each unreadable record in showRespondentDetails; the numbers are
    // listed together at the end.
    validating_ = true;
    for (int32_t i = 1; i <= last; ++i) {
        host().doEvents();
        if (!isLoaded()) return;   // the window was closed meanwhile
        host().setPointer(forms::Pointer::Hourglass);
        // doEvents lets the user type or scroll between two respondents; such an edit is offered
        // for storing before respondent i replaces it.
        saveIfModified();
        moveScrollBarQuietly(static_cast<int>(i));
        review_.survey.answers.reviewRespondent = i;
        showRespondentDetails();
        // A respondent that cannot be read is not judged (nothing is written over it).
        if (lastStatus_ == core::ReadStatus::Read) {
            validateRespondentAnswers();
        } else {
            unreadable.push_back(i);
        }
        host().setPointer(forms::Pointer::Default);
    }
    validating_ = false;
    // Back to the respondent shown before the check. The quiet move loads nothing, so
    // reviewRespondent is set and the record read explicitly.
    moveScrollBarQuietly(remembered);
    review_.survey.answers.reviewRespondent = remembered;
    showRespondentDetails();
    if (!unreadable.empty()) {
        std::string list;
        // At most ten numbers are listed: 3 and 8 give "3, 8", while twelve numbers give the first
        // ten followed by ", ...".
        for (std::size_t k = 0; k < unreadable.size() && k < 10; ++k)
            list += (k ? ", " : "") + std::to_string(unreadable[k]);
        if (unreadable.size() > 10) list += ", ...";
        host().msgBox("These response records could not be read completely and were not checked:\r\n" + list,
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Validate Information Message");
    }
}

void Answers::buttonReviewAnswers_Click() {
    if (!hasRespondents("There are no responses to display. ", "Review Answers Message")) return;
    // The review window reads the respondent again: changes made here are offered for storing
    // first, so that they are neither lost nor stored later over the reviewed answers.
    saveIfModified();
    host().setPointer(forms::Pointer::Hourglass);
    core::SurveySession& s = review_.survey;
    review_.reviewMode = -1;
    review_.currentQuestion = 1;
    review_.editArmed = -1;
    // A review window left loaded is dropped first, so that get() below sets up a new one with the
    // mode and question just chosen.
    review_.Questions.unload();
    {
        Questions& window = review_.Questions.get();
        // The maximum goes first, so that the value set next lies within the bar's range; the
        // clamp uses that same maximum.
        window.scrollBarRespondent.setMax(std::max<int32_t>(review_.reachableRespondents(), 1));
        window.scrollBarRespondent.setValue(static_cast<int>(
            std::clamp<int32_t>(s.answers.reviewRespondent, 1, window.scrollBarRespondent.max())));
        window.setHeight(6945);
        window.frameRespondent.setVisible(true);
    }
    review_.Questions->showModal();
    review_.Questions.unload();
    // The window may have been closed during the modal review; its controls are then left alone.
    if (!isLoaded()) return;
    // The window follows the respondent the review ended on.
    const int reviewed = static_cast<int>(std::clamp<int32_t>(s.answers.reviewRespondent, 1, scrollBarRespondent.max()));
    if (reviewed != scrollBarRespondent.value()) {
        // A different value raises the change event, which loads that respondent. With the same
        // value only the caption needs setting.
        scrollBarRespondent.setValue(reviewed);
    } else {
        labelCurrentRespondent.setCaption(respondentCaption(reviewed));
    }
    host().setPointer(forms::Pointer::Default);
}

void Answers::buttonExportAnswers_Click() {
    if (!hasRespondents("There are no responses to export. ", "Review Answers Message")) return;
    host().setPointer(forms::Pointer::Hourglass);
    // The export reads the respondent as stored into the same working answers: the shown
    // respondent, with any change not yet saved, is kept aside and put back afterwards.
    const core::WorkingAnswers shown = review_.survey.answers;
    if (review_.windows.exportRespondent) review_.windows.exportRespondent();
    review_.survey.answers = shown;
    host().setPointer(forms::Pointer::Default);
}

void Answers::buttonPrintAnswers_Click() {
    if (!hasRespondents("There are no responses to print. ", "Print Answers Message")) return;
    // Respondents can exist while the survey has no questions, so this is checked separately
    // before the printout is started.
    if (review_.survey.surveyHeader.questionCount <= 0) {
        host().msgBox("There are No Questions to Print", forms::MsgButtons::OK, forms::MsgIcon::None,
                      "Print Question Information Message");
        return;
    }
    host().setPointer(forms::Pointer::Hourglass);
    if (review_.windows.printRespondent) review_.windows.printRespondent();
    host().setPointer(forms::Pointer::Default);
}

void Answers::buttonClose_Click() {
    saveIfModified();
    unload();
}

}  // namespace tabulon
