/*
 * Builds the main window of the survey design program and turns its menus, buttons and start
 * picture into calls on the shared DesignProgram. The constructor lays out the controls and
 * connects the events; loading then sets the program's defaults and opens a survey named on the
 * command line. The window switches between a state without a survey and one with a survey open,
 * drawing captions, counts and lists from DesignProgram, which must therefore be up to date before
 * a show method is called. Most menu commands pass on only while a survey is open. Closing the
 * window or choosing Exit closes the files, ends the other forms and then calls the program's end
 * callback.
 */
#include "quillmark/form_main.h"

#include <exception>
#include <vector>

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "quillmark/form_open_what.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/survey_creation.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

// Clears first, so that filling a list a second time replaces its entries instead of adding them
// again.
void fillList(forms::ComboBox& box, const std::vector<std::string>& entries) {
    box.clear();
    for (const std::string& e : entries) box.addItem(e);
}

}  // namespace

// The window keeps a reference to the program, which must outlive it. Events are connected last,
// so that moves, captions and checks made while building do not reach handlers that expect a
// finished window.
formMain::formMain(forms::Host& host, DesignProgram& program)
    : forms::Form(host, "formMain"),
      program_(program) {
    setCaption("Quillmark Enterprise Edition");
    core::useHelpPage(*this, core::Program::Quillmark);
    // A fixed border: no Maximize button, and the user cannot drag the size (see Form_Resize).
    setBorderStyle(forms::BorderStyle::FixedSingle);
    move(0, 0, MainWidth, MainHeight);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    layoutStartFrame();
    layoutSurveyControls();
    layoutSelectionList();
    captionFileAndEditMenus();
    captionOtherMenus();
    showNoSurveyState();
    connectEvents();
}

// The start frame with its welcome and the start picture.
void formMain::layoutStartFrame() {
    frameStart.setCaption("");
    frameStart.move(0, 0, 11880, 7770);
    forms::Font welcome;
    welcome.name = "MS Sans Serif";
    welcome.size = 13.5;
    welcome.bold = true;
    labelWelcome.setFont(welcome);
    labelWelcome.setAlignment(forms::Alignment::Center);
    labelWelcome.setBackStyleTransparent(true);
    labelWelcome.setCaption("Welcome to the Quillmark by Bellquistavernion");
    labelWelcome.move(600, 480, 10695, 420);
    pictureGlobal.move(3900, 1800, 4095, 2625);
    pictureGlobal.setVisible(false);
}

// The survey controls: the keyword and type lists, the read progress, the question number and its scroll bar.
void formMain::layoutSurveyControls() {
    framePullDown.setCaption("");
    framePullDown.move(0, 0, 11895, 1095);
    framePullDown.setVisible(false);
    comboBoxKeyword.move(120, 240, 3615, 315);
    comboBoxRatingType.setStyle(forms::ComboStyle::DropDownList);
    comboBoxRatingType.move(3855, 240, 3855, 315);
    comboBoxDisplayAnswers.setStyle(forms::ComboStyle::DropDownList);
    comboBoxDisplayAnswers.move(7830, 240, 3945, 315);
    // These four lists lie on the same spot, so at most one may be visible at a time. All are
    // hidden here, and then the list of possible answers is shown as the first.
    for (forms::ComboBox* box : {&comboBoxPossibleAnswers, &comboBoxPossibleLength, &comboBoxPossible2Scales,
                                 &comboBoxPossibleIsNone}) {
        box->setStyle(forms::ComboStyle::DropDownList);
        box->move(3855, 660, 3855, 315);
        box->setVisible(false);
    }
    comboBoxPossibleAnswers.setVisible(true);
    comboBoxNumeric.setStyle(forms::ComboStyle::DropDownList);
    comboBoxNumeric.move(4575, 4350, 3135, 315);
    comboBoxNumeric.setVisible(false);

    frameReadQuestionStatus.setCaption("Reading Question Keywords");
    frameReadQuestionStatus.move(3900, 3300, 4095, 855);
    frameReadQuestionStatus.setVisible(false);
    labelReadQuestionNumber.setAlignment(forms::Alignment::Center);
    labelReadQuestionNumber.move(120, 360, 3855, 315);

    labelQNumberShow.setCaption("0");
    labelQNumberShow.setAlignment(forms::Alignment::Center);
    labelQNumberShow.move(120, 7380, 1200, 255);
    labelQNumberTotal.setCaption("0");
    labelQNumberTotal.setAlignment(forms::Alignment::Center);
    labelQNumberTotal.move(10575, 7380, 1200, 255);
    scrollBarQuestion.move(1440, 7380, 9015, 255);
    // The bar has no question range yet. showSurveyOpenState gives it one and enables it, and
    // showQuestionNumber leaves a disabled bar alone.
    scrollBarQuestion.setEnabled(false);
    scrollBarQuestion.setVisible(false);
    labelQNumberShow.setVisible(false);
    labelQNumberTotal.setVisible(false);
    // While a survey is open the question editor stands over these with controls of its own: Tab
    // never moves the focus to one of them, out of sight.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &comboBoxKeyword, &comboBoxRatingType, &comboBoxDisplayAnswers, &comboBoxNumeric, &comboBoxPossibleAnswers,
             &comboBoxPossibleLength, &comboBoxPossible2Scales, &comboBoxPossibleIsNone, &scrollBarQuestion})
        c->setTabStop(false);
}

// The selection list of a reorder or clone, with its five buttons.
void formMain::layoutSelectionList() {
    frameKeywordSelections.setCaption("Selected Questions For The Survey !");
    // A starting place only: showSelectionList moves the frame to the right of the editor whenever
    // it opens or closes the list.
    frameKeywordSelections.move(7950, 1215, 3825, 6045);
    frameKeywordSelections.setVisible(false);
    listBoxKeywordSelections.move(120, 300, 3585, 4020);
    buttonAddToList.setCaption("Add Question");
    buttonAddToList.move(120, 4440, 1740, 405);
    buttonInsertList.setCaption("Insert Question");
    buttonInsertList.move(1965, 4440, 1740, 405);
    buttonRemoveList.setCaption("Remove Question");
    buttonRemoveList.move(120, 4920, 3585, 405);
    // The caption for a reorder. showSelectionList replaces it when the program supplies a confirm
    // caption of its own.
    buttonDoListboxYes.setCaption("ReOrder");
    buttonDoListboxYes.move(120, 5520, 1740, 405);
    buttonDoListboxCancel.setCaption("Cancel");
    buttonDoListboxCancel.move(1965, 5520, 1740, 405);
}

// The File and Edit menus.
void formMain::captionFileAndEditMenus() {
    menuFile.setCaption("&File");
    menuCreateSurvey.setCaption("&New Survey");
    menuOpenSurvey.setCaption("&Open Survey");
    menuCloseSurvey.setCaption("&Close Survey");
    separatorFile1.setCaption("-");
    menuSurveyDetails.setCaption("Survey &Details");
    separatorFile2.setCaption("-");
    menuPrintQuestions.setCaption("&Print Survey Form");
    menuExportQuestions.setCaption("Export &Questions");
    menuPrinterSelection.setCaption("Printer &Setup");
    separatorFile3.setCaption("-");
    menuExitProgram.setCaption("E&xit Quillmark");

    menuEdit.setCaption("&Edit");
    menuSurveyOptions.setCaption("&Options");
    menuChangeAddress.setCaption("&Address");
    separatorEdit1.setCaption("-");
    menuQuestionText.setCaption("Question &Text");
    menuFontSize.setCaption("&Size");
    menuFontWinNormal.setCaption("&Default Text Size");
    menuFontWinSmall.setCaption("&Small Text Size");
    menuFontWinLarge.setCaption("&Large Text Size");
    menuFontDosMode.setCaption("DOS &Compatibility");
    menuAlignText.setCaption("&Align");
    menuAlignLeft.setCaption("Align Text &Left");
    menuAlignRight.setCaption("Align Text &Right");
    menuAlignCenter.setCaption("Align Text &Center");
    // These two marks stand for size 0 and alignment 0. Once Question Text is clicked, the marks
    // follow the survey's header instead.
    menuFontWinNormal.setChecked(true);
    menuAlignLeft.setChecked(true);
    menuSearchQuestion.setCaption("&Find");
    separatorEdit2.setCaption("-");
    menuSkipPatterns.setCaption("&Skip Patterns");
    menuSetMatrix.setCaption("Define &Matrix");
}

// The ReOrder, Clone, Merge, Distribute, Internet and Help menus.
void formMain::captionOtherMenus() {
    menuReOrder.setCaption("&ReOrder");
    menuReOrderQuestions.setCaption("&ReOrder Questions");
    // menuCreateTopBar is the Clone entry of the menu bar; the command itself is
    // menuCloneToSurvey.
    menuCreateTopBar.setCaption("&Clone");
    menuCloneToSurvey.setCaption("A New &Survey using these Questions");
    menuMerge.setCaption("&Merge");
    menuMergeSurvey.setCaption("Merge Questions from a &Survey");

    menuDistribute.setCaption("&Distribute");
    menuStandalone.setCaption("&Standalone / Kiosk");
    // The index is handed on unchanged to copyToDrive, so 0 must stay drive A and 1 drive B. The
    // mail entries below use the same numbering for copyToMailDisk.
    menuDiskDrive(0).setCaption("To Drive &A");
    menuDiskDrive(1).setCaption("To Drive &B");
    menuNetwork.setCaption("&Network Thistlegate");
    menuMailDiskette.setCaption("&MAIL Diskette Survey");
    menuMailDrive(0).setCaption("On Drive &A");
    menuMailDrive(1).setCaption("On Drive &B");

    menuInternet.setCaption("&Internet");
    menuGenerateHTML.setCaption("&Single Screen HTML Survey");
    menuComplexHTML.setCaption("&Multi - Screen HTML Survey");
    menuGenerateJAVA.setCaption("Generate &Java Applet Survey");

    menuHelp.setCaption("&Help");
    menuHelpHelp.setCaption("&Help - On Quillmark");
}

// The window's, the menus' and the selection list's events.
void formMain::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    pictureGlobal.onClick = [this] { pictureGlobal_Click(); };
    menuCreateSurvey.onClick = [this] { menuCreateSurvey_Click(); };
    menuOpenSurvey.onClick = [this] { menuOpenSurvey_Click(); };
    menuCloseSurvey.onClick = [this] { menuCloseSurvey_Click(); };
    menuSurveyDetails.onClick = [this] { menuSurveyDetails_Click(); };
    menuPrintQuestions.onClick = [this] { menuPrintQuestions_Click(); };
    menuExportQuestions.onClick = [this] { menuExportQuestions_Click(); };
    menuPrinterSelection.onClick = [this] { menuPrinterSelection_Click(); };
    menuExitProgram.onClick = [this] { menuExitProgram_Click(); };
    menuSurveyOptions.onClick = [this] { menuSurveyOptions_Click(); };
    menuChangeAddress.onClick = [this] { menuChangeAddress_Click(); };
    menuQuestionText.onClick = [this] { menuQuestionText_Click(); };
    menuFontWinNormal.onClick = [this] { menuFontWinNormal_Click(); };
    menuFontWinSmall.onClick = [this] { menuFontWinSmall_Click(); };
    menuFontWinLarge.onClick = [this] { menuFontWinLarge_Click(); };
    menuFontDosMode.onClick = [this] { menuFontDosMode_Click(); };
    menuAlignLeft.onClick = [this] { menuAlignLeft_Click(); };
    menuAlignRight.onClick = [this] { menuAlignRight_Click(); };
    menuAlignCenter.onClick = [this] { menuAlignCenter_Click(); };
    menuSearchQuestion.onClick = [this] { menuSearchQuestion_Click(); };
    menuSkipPatterns.onClick = [this] { menuSkipPatterns_Click(); };
    menuSetMatrix.onClick = [this] { menuSetMatrix_Click(); };
    menuReOrderQuestions.onClick = [this] { menuReOrderQuestions_Click(); };
    menuCloneToSurvey.onClick = [this] { menuCloneToSurvey_Click(); };
    menuMergeSurvey.onClick = [this] { menuMergeSurvey_Click(); };
    menuDiskDrive.onClick = [this](int index) { menuDiskDrive_Click(index); };
    menuNetwork.onClick = [this] { menuNetwork_Click(); };
    menuMailDrive.onClick = [this](int index) { menuMailDrive_Click(index); };
    menuGenerateHTML.onClick = [this] { menuGenerateHTML_Click(); };
    menuComplexHTML.onClick = [this] { menuComplexHTML_Click(); };
    menuGenerateJAVA.onClick = [this] { menuGenerateJAVA_Click(); };
    menuHelpHelp.onClick = [this] { menuHelpHelp_Click(); };
    listBoxKeywordSelections.onClick = [this] { listBoxKeywordSelections_Click(); };
    // The list's buttons go straight to free functions that receive the program and not this
    // window. They learn the selected entry from program_.selectionIndex, which
    // listBoxKeywordSelections_Click keeps current.
    buttonAddToList.onClick = [this] { quillmark::buttonAddToList_Click(program_); };
    buttonInsertList.onClick = [this] { quillmark::buttonInsertList_Click(program_); };
    buttonRemoveList.onClick = [this] { quillmark::buttonRemoveList_Click(program_); };
    buttonDoListboxYes.onClick = [this] { quillmark::buttonDoListboxYes_Click(program_); };
    buttonDoListboxCancel.onClick = [this] { quillmark::buttonDoListboxCancel_Click(program_); };
}

// ---- start-up, window, end ------------------------------------------------------------------

void formMain::Form_Load() {
    // Fonts, answer counts and defaults are set up before the command line is looked at, because a
    // survey named there is opened at once and needs them in place.
    DesignProgram& p = program_;
    showProgramPicture();
    p.probeVerbatimAndSymbolFonts();
    p.setDefaultAnswerCounts();
    p.setStartupDefaults();
    p.disableFieldOptions();

    // Centred across the screen and placed at its top. On a screen 15360 twips wide, a window of
    // 12000 would start at 1680.
    move((host().screenWidth() - width()) / 2, 0);
    frameStart.move(0, 0);
    frameStart.setVisible(true);
    framePullDown.setVisible(false);

    // No other window of the program is loaded at start.
    p.formOpenfile.unload();
    p.formOpenWhat.unload();
    p.formCreateSurvey.unload();
    p.view().unloadOptionsDialog();
    p.unloadOtherForms();

    // Without a command line the window stays as the constructor left it, with no survey open.
    if (!p.commandLine.empty()) {
        // The whole command line is the survey's path, taken as it stands.
        p.sdbPath = p.commandLine;
        // Opens at least once and repeats as long as an opening leaves reopenRequested at -1. The
        // opening has to end with another value there, or the loop would not finish.
        do {
            openSurveyForEditing(p);
        } while (p.reopenRequested == -1);
    }
    host().setPointer(forms::Pointer::Default);
}

// The width depends on whether the selection frame is visible at this moment. Code that shows or
// hides the frame must do so before asking for the width, as showSelectionList and
// showNoSurveyState do.
double formMain::designWidth() const {
    return frameKeywordSelections.visible() ? MainWidth + SelectionFrameWidth + SelectionMargin : MainWidth;
}

// Puts a changed size back to the designed one while keeping the position. A minimized or
// maximized window is left alone. The comparison also ends a resize raised by this very move,
// since the size is right by then.
void formMain::Form_Resize() {
    if (windowState() != forms::WindowState::Normal) return;
    if (width() != designWidth() || height() != MainHeight) move(left(), top(), designWidth(), MainHeight);
}

// Runs when the window itself is being unloaded, so it ends the other forms but not its own
// instance; endProgram does both. The cancel argument is not used: closing is not refused.
void formMain::Form_Unload(bool& /*cancel*/) {
    // Every change was written when it was made: closing the files is all that is left.
    program_.closeAllFiles();
    // The flags are set before the forms end, so that code running during their end finds no
    // survey open and the program marked as ended.
    program_.sdbOpen = 0;
    program_.programEnded = true;
    // Loops over a copy of the host's list, because ending a form can change the list while it is
    // being walked.
    for (forms::Form* f : std::vector<forms::Form*>(host().loadedForms()))
        if (f != this) f->endInstance();
    // The callback is optional and comes last, when files and forms are already done with.
    if (program_.endProgram) program_.endProgram();
}

void formMain::endProgram() {
    // Ending this window's instance destroys it: nothing of `this` is used after that.
    DesignProgram& program = program_;
    // The same steps as in Form_Unload, in the same order, but made through the local reference so
    // that they can go on after the window has ended itself.
    program.closeAllFiles();
    program.sdbOpen = 0;
    program.programEnded = true;
    for (forms::Form* f : std::vector<forms::Form*>(host().loadedForms()))
        if (f != this) f->endInstance();
    // Comes after the loop, which needs `this` to leave the window out. From here on only the
    // local `program` may be used.
    endInstance();
    if (program.endProgram) program.endProgram();
}

void formMain::menuExitProgram_Click() { endProgram(); }

void formMain::menuHelpHelp_Click() { core::showHelp(host(), core::Program::Quillmark); }

void formMain::menuPrinterSelection_Click() {
    // The chosen printer becomes the default printer; whatever happens in the dialog (no printer,
    // Cancel), the next print set-up starts from the default margins of the page.
    try {
        host().printerDialog();
    } catch (...) {
        // No printer, or a dialog that failed: nothing was chosen, and the margins are reset below.
    }
    program_.resetPrintMargins = -1;
}

// ---- the start picture ----------------------------------------------------------------------

void formMain::placePicture() {
    // The picture's size is in pixels and the frame's in twips. At 15 twips per pixel, a picture
    // of 273 by 175 pixels measures 4095 by 2625, and in a frame of 11880 by 7770 it lands at
    // 3892.5, 2572.5.
    const forms::Picture& pic = pictureGlobal.picture();
    const double w = pic.widthPx * host().twipsPerPixel();
    const double h = pic.heightPx * host().twipsPerPixel();
    double left = (frameStart.width() - w) / 2;
    double top = (frameStart.height() - h) / 2;
    // A picture larger than the frame would get a negative position. Starting at 0 keeps its upper
    // left corner in view.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    pictureGlobal.move(left, top);
}

void formMain::showProgramPicture() {
    // Flag and picture are both reset first and set again only at the very end, so each early
    // return below leaves the picture hidden and programPictureShown at 0.
    program_.programPictureShown = 0;
    pictureGlobal.setVisible(false);
    std::string folder = program_.programFolder;
    if (folder.empty()) return;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes have been removed, except that a lone "/" is kept. Thus "/opt/q//" gives
    // "/opt/q/Quillmark.bmp", and "/" gives "/Quillmark.bmp" without a doubled slash.
    const std::string path = (folder == "/" ? "" : folder) + "/Quillmark.bmp";
    try {
        if (!files::exists(path)) return;
        pictureGlobal.loadPicture(files::resolveCase(path));
    } catch (const std::exception&) {
        // A damaged or unreadable picture is not shown; the window works without it.
        pictureGlobal.clearPicture();
        return;
    }
    placePicture();
    pictureGlobal.setVisible(true);
    program_.programPictureShown = -1;
}

void formMain::pictureGlobal_Click() {
    DesignProgram& p = program_;
    // The picture offers the choice of a new or existing survey, which makes sense only before a
    // file is chosen and while no survey is open. Otherwise the click does nothing.
    if (p.openFile.fileChosen != 0 || p.sdbOpen != 0) return;
    // Reset before the dialog is shown, so that an earlier choice is not carried out again when
    // the dialog closes without a new one. A result of 1 creates a survey, 2 opens one, and other
    // values do nothing.
    p.openWhatChoice = 0;
    p.formOpenWhat->showModal();
    // The dialog is unloaded before the chosen command starts, since that command can bring up
    // windows of its own.
    p.formOpenWhat.unload();
    if (p.openWhatChoice == 1)
        menuCreateSurvey_Click();
    else if (p.openWhatChoice == 2)
        menuOpenSurvey_Click();
}

// ---- the two states of the window -----------------------------------------------------------

void formMain::showNoSurveyState() {
    // The counterpart of showSurveyOpenState, also used by the constructor for the first
    // appearance. What one of the two shows, hides or enables, the other has to reverse, so a
    // control added to one belongs in the other too.
    setCaption("Quillmark Enterprise Edition");
    labelQNumberShow.setCaption("0");
    labelQNumberTotal.setCaption("0");
    framePullDown.setVisible(false);
    frameStart.setVisible(true);
    frameReadQuestionStatus.setVisible(false);
    // The frame is hidden before the move because designWidth looks at its visibility; in the
    // other order the window would keep the extra width. A window that is not in its normal state
    // keeps its size.
    if (frameKeywordSelections.visible()) {
        frameKeywordSelections.setVisible(false);
        if (windowState() == forms::WindowState::Normal) move(left(), top(), designWidth(), MainHeight);
    }
    listBoxKeywordSelections.clear();
    comboBoxKeyword.clear();
    comboBoxKeyword.setVisible(true);
    // Lists left out here keep their entries until fillEditorLists replaces them.
    for (forms::ComboBox* box : {&comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                                 &comboBoxPossibleIsNone})
        box->clear();
    for (forms::ComboBox* box : {&comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                                 &comboBoxPossible2Scales, &comboBoxDisplayAnswers})
        box->setEnabled(false);
    scrollBarQuestion.setEnabled(false);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&scrollBarQuestion, &labelQNumberShow, &labelQNumberTotal})
        c->setVisible(false);

    // New and Open are available exactly when Close is not, so the menu leads from one survey to
    // the next only through closing.
    menuCreateSurvey.setEnabled(true);
    menuOpenSurvey.setEnabled(true);
    menuCloseSurvey.setEnabled(false);
    menuPrintQuestions.setEnabled(false);
    menuExportQuestions.setEnabled(false);
    menuSurveyDetails.setEnabled(false);
    // The same nine menus are shown again by showSurveyOpenState. The two lists must stay equal,
    // or a menu would remain hidden with a survey open or visible without one.
    for (forms::Menu* m : {&menuEdit, &menuQuestionText, &menuAlignText, &menuSearchQuestion, &menuReOrder,
                           &menuMerge, &menuCreateTopBar, &menuDistribute, &menuInternet})
        m->setVisible(false);
}

// Takes its caption and question count from the program, so the header must have been read and
// mainCaption set before the call.
void formMain::showSurveyOpenState() {
    const DesignProgram& p = program_;
    setCaption(p.mainCaption);
    const int16_t count = p.surveyHeader.questionCount;
    labelQNumberTotal.setCaption(std::to_string(count));
    // The bar's value is the question number itself: five questions give a range of 1 to 5. An
    // empty survey has no valid range, so the bar is disabled and its old limits are not touched.
    if (count < 1) {
        scrollBarQuestion.setEnabled(false);
    } else {
        scrollBarQuestion.setMin(1);
        scrollBarQuestion.setMax(count);
        scrollBarQuestion.setEnabled(true);
    }
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&scrollBarQuestion, &labelQNumberShow, &labelQNumberTotal})
        c->setVisible(true);
    frameStart.setVisible(false);
    framePullDown.setVisible(true);
    for (forms::ComboBox* box : {&comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                                 &comboBoxPossible2Scales, &comboBoxDisplayAnswers})
        box->setEnabled(true);

    menuCloseSurvey.setEnabled(true);
    menuCreateSurvey.setEnabled(false);
    menuOpenSurvey.setEnabled(false);
    for (forms::Menu* m : {&menuEdit, &menuQuestionText, &menuAlignText, &menuSearchQuestion, &menuReOrder,
                           &menuMerge, &menuCreateTopBar, &menuDistribute, &menuInternet})
        m->setVisible(true);
    menuPrintQuestions.setEnabled(true);
    menuExportQuestions.setEnabled(true);
    menuSurveyDetails.setEnabled(true);
}

// Replaces the entries of the seven editor lists in one go, so entries of a previously opened
// survey do not linger.
void formMain::fillEditorLists(const EditorLists& lists) {
    fillList(comboBoxRatingType, lists.ratingTypes);
    fillList(comboBoxDisplayAnswers, lists.displayAnswers);
    fillList(comboBoxNumeric, lists.numbering);
    // Returns the numbering list to the position it was given in layoutSurveyControls.
    comboBoxNumeric.move(4575, 4350);
    fillList(comboBoxPossibleAnswers, lists.possibleAnswers);
    fillList(comboBoxPossibleLength, lists.possibleLength);
    fillList(comboBoxPossible2Scales, lists.possible2Scales);
    fillList(comboBoxPossibleIsNone, lists.possibleIsNone);
}

// Brings the number label, the keyword and the scroll bar into line with program_.currentQuestion.
// The label follows any value, while the other two are checked against their own ranges first.
void formMain::showQuestionNumber() {
    const int32_t q = program_.currentQuestion;
    labelQNumberShow.setCaption(std::to_string(q));
    // Entries count from 0, so question 3 shows entry 2. A number beyond the list, for example
    // while it is still empty, leaves the text as it is.
    if (q >= 1 && q <= comboBoxKeyword.listCount()) comboBoxKeyword.setText(comboBoxKeyword.list(q - 1));
    // A number outside the bar's limits is skipped, as is a disabled bar, whose limits may still
    // be those of another survey.
    if (q >= scrollBarQuestion.min() && q <= scrollBarQuestion.max() && scrollBarQuestion.enabled())
        scrollBarQuestion.setValue(q);
}

// Serves both the progress and the end of the keyword read: a positive number is displayed as the
// question being read, while 0 or less closes the progress frame and fills the list.
void formMain::showKeywordProgress(int32_t question) {
    if (question <= 0) {
        // The read is over: the keyword list shows every keyword read.
        frameReadQuestionStatus.setVisible(false);
        comboBoxKeyword.clear();
        // Entries keep the order of keywordList. showQuestionNumber takes entry q - 1 for question
        // q, so keywordList has to be in question order.
        for (const std::string& keyword : program_.keywordList) comboBoxKeyword.addItem(keyword);
        return;
    }
    labelReadQuestionNumber.setCaption(std::to_string(question));
    frameReadQuestionStatus.setVisible(true);
}

// ---- File menu --------------------------------------------------------------------------------

void formMain::menuCreateSurvey_Click() { quillmark::menuCreateSurvey_Click(program_); }

// The free function has the same name as this member, so the namespace must be written out:
// without it the call would find the member, which takes no program. The same holds for New and
// Close.
void formMain::menuOpenSurvey_Click() { quillmark::menuOpenSurvey_Click(program_); }

void formMain::menuCloseSurvey_Click() { quillmark::menuCloseSurvey_Click(program_); }

// Reads the header into the program again before showing its counts. If that read does not
// succeed, no box appears, so old figures are not presented as current.
void formMain::menuSurveyDetails_Click() {
    if (!program_.sdbOpen) return;
    // Read again: respondents stored meanwhile by other copies count.
    if (getSurveyRecord(program_, 0) != core::ReadStatus::Read) return;
    const core::SurveyHeader& h = program_.surveyHeader;
    // With 12 respondents and 5 questions the box says "12 Respondents" and, on the next line, "5
    // Questions".
    host().msgBox(std::to_string(h.respondentCount) + " Respondents\r\n" + std::to_string(h.questionCount) +
                      " Questions\r\n",
                  forms::MsgButtons::OK, forms::MsgIcon::Information, "Details about this survey");
}

// The common gate for survey commands without arguments: the member pointer is called on the
// program if a survey is open, and otherwise nothing happens. Commands that need an argument, such
// as a drive or a text size, cannot pass through here and make the same test themselves.
void formMain::runSurveyCommand(void (DesignCommands::*command)()) {
    if (program_.sdbOpen) (program_.*command)();
}

void formMain::menuPrintQuestions_Click() { runSurveyCommand(&DesignCommands::printQuestions); }
void formMain::menuExportQuestions_Click() { runSurveyCommand(&DesignCommands::exportQuestions); }

// ---- Edit menu --------------------------------------------------------------------------------

void formMain::menuSurveyOptions_Click() { runSurveyCommand(&DesignCommands::editSurveyOptions); }
void formMain::menuChangeAddress_Click() { runSurveyCommand(&DesignCommands::changeAddress); }
void formMain::menuSearchQuestion_Click() { runSurveyCommand(&DesignCommands::searchQuestion); }
void formMain::menuSkipPatterns_Click() { runSurveyCommand(&DesignCommands::editSkipPatterns); }
void formMain::menuSetMatrix_Click() { runSurveyCommand(&DesignCommands::defineMatrix); }

void formMain::menuQuestionText_Click() {
    // The marks follow the header; a value outside the items checks none of its group.
    const core::SurveyOptions& o = program_.surveyHeader.surveyOptions;
    // The number in the header selects at most one mark in each group: size 2 with alignment 1
    // checks Large and Right and clears the rest. As the marks are set again whenever Question
    // Text is clicked, setTextSize and setTextAlignment need not change them.
    menuFontWinNormal.setChecked(o.textSizeMode == 0);
    menuFontWinSmall.setChecked(o.textSizeMode == 1);
    menuFontWinLarge.setChecked(o.textSizeMode == 2);
    menuFontDosMode.setChecked(o.textSizeMode == 3);
    menuAlignLeft.setChecked(o.textAlignment == 0);
    menuAlignRight.setChecked(o.textAlignment == 1);
    menuAlignCenter.setChecked(o.textAlignment == 2);
}

// The modes are 0 for default, 1 for small, 2 for large and 3 for DOS compatibility. They must
// agree with the comparisons in menuQuestionText_Click, or the wrong entry would be checked.
void formMain::setTextSize(int16_t mode) {
    if (program_.sdbOpen) program_.setTextSize(mode);
}

// Right is 1 and centre is 2, which differs from the usual left, centre, right sequence. The click
// handlers and menuQuestionText_Click share this numbering.
void formMain::setTextAlignment(int16_t alignment) {
    if (program_.sdbOpen) program_.setTextAlignment(alignment);
}

void formMain::menuFontWinNormal_Click() { setTextSize(0); }
void formMain::menuFontWinSmall_Click() { setTextSize(1); }
void formMain::menuFontWinLarge_Click() { setTextSize(2); }
void formMain::menuFontDosMode_Click() { setTextSize(3); }
void formMain::menuAlignLeft_Click() { setTextAlignment(0); }
void formMain::menuAlignRight_Click() { setTextAlignment(1); }
void formMain::menuAlignCenter_Click() { setTextAlignment(2); }

// ---- ReOrder, Clone, Merge, Distribute, Internet -----------------------------------------------

void formMain::menuReOrderQuestions_Click() { runSurveyCommand(&DesignCommands::reorderQuestions); }
void formMain::menuCloneToSurvey_Click() { runSurveyCommand(&DesignCommands::cloneToSurvey); }
void formMain::menuMergeSurvey_Click() { runSurveyCommand(&DesignCommands::mergeSurvey); }

// The index is the menu entry's place in its array, 0 for drive A and 1 for drive B.
void formMain::menuDiskDrive_Click(int index) {
    if (program_.sdbOpen) program_.copyToDrive(index);
}

void formMain::menuMailDrive_Click(int index) {
    if (program_.sdbOpen) program_.copyToMailDisk(index);
}

void formMain::menuNetwork_Click() { runSurveyCommand(&DesignCommands::copyToNetwork); }
void formMain::menuGenerateHTML_Click() { runSurveyCommand(&DesignCommands::generateHTML); }
void formMain::menuComplexHTML_Click() { runSurveyCommand(&DesignCommands::complexHTML); }
void formMain::menuGenerateJAVA_Click() { runSurveyCommand(&DesignCommands::generateJAVA); }

}  // namespace quillmark

namespace quillmark {

// ---- the selection list of a reorder or clone -------------------------------------------------

void formMain::showSelectionList() {
    // Redraws the list from the program's selection state. One method opens, refreshes and closes
    // it, because selectionShown alone decides whether the frame is visible afterwards.
    const DesignProgram& p = program_;
    // An empty caption means that the present one stays; the same goes for the confirm button
    // below.
    if (!p.selectionCaption.empty()) frameKeywordSelections.setCaption(p.selectionCaption);
    listBoxKeywordSelections.clear();
    for (const std::string& entry : p.keywordSelections) listBoxKeywordSelections.addItem(entry);
    const int count = listBoxKeywordSelections.listCount();
    // Clearing the list has dropped its selection, so the index is set again. A value such as -1,
    // or one past the end after a removal, leaves nothing selected.
    if (p.selectionIndex >= 0 && p.selectionIndex < count) {
        // Setting the index raises Click, which only takes the same index back.
        listBoxKeywordSelections.setListIndex(p.selectionIndex);
    }
    // Add and Insert share one flag, so they are always enabled or disabled together.
    buttonAddToList.setEnabled(p.selectionAddEnabled);
    buttonInsertList.setEnabled(p.selectionAddEnabled);
    if (!p.selectionConfirmCaption.empty()) buttonDoListboxYes.setCaption(p.selectionConfirmCaption);
    // The list in inverted system colours: the window's text colour behind the window's colour.
    listBoxKeywordSelections.setBackColor(forms::systemColor(forms::SystemColor::WindowText));
    listBoxKeywordSelections.setForeColor(forms::systemColor(forms::SystemColor::WindowBackground));
    // If the frame is already as wanted, only its contents have changed and the window stays where
    // it is. Past this point the frame is being opened or closed.
    if (frameKeywordSelections.visible() == p.selectionShown) return;
    // The frame stands right of the editor's whole width; the window grows by it, and shrinks
    // back when the list closes.
    const double editorWidth = scaleWidth() - (frameKeywordSelections.visible() ? SelectionFrameWidth + SelectionMargin : 0);
    // Half the margin lies between editor and frame and the other half to the right of the frame,
    // which adds up to what designWidth adds. The editor's width is taken before the visibility
    // changes, while the window still has its old size.
    frameKeywordSelections.move(editorWidth + SelectionMargin / 2, 1215, SelectionFrameWidth, 6045);
    // Must come before designWidth is asked below, since that method reads the frame's visibility.
    frameKeywordSelections.setVisible(p.selectionShown);
    if (windowState() == forms::WindowState::Normal) {
        move(left(), top(), designWidth(), MainHeight);
        // The window has just grown to the right and may reach past the screen, so its position is
        // corrected after the new size is in place.
        moveOntoScreen();
    }
}

// Stores the selection in the program, where the button functions look for it and from where
// showSelectionList restores it after refilling the list.
void formMain::listBoxKeywordSelections_Click() {
    program_.selectionIndex = listBoxKeywordSelections.listIndex();
}

// Switches the menus of the bar itself, File and Help included. The enabled state of the entries
// inside them is not touched, so they are as before when the bar is switched on again.
void formMain::setMainMenusEnabled(bool on) {
    for (forms::Menu* m : menuBar()) m->setEnabled(on);
}

}  // namespace quillmark
