/*
 * Runs the window where a user picks survey questions, keeps a list of keywords and starts a
 * keyword analysis of the answers. Keywords live in keywords_ in entry order; every change to it
 * is followed by a refill of both list boxes, so a shown row can be mapped back to its entry.
 * Keywords come from typing, a keyword file or a build over the responses. Options go straight
 * into the state held through windows_, while the chosen questions and keywords are copied there
 * when an analysis starts, just before the runAnalysis hook is called.
 */
#include "tabulon/analysis/anal_open.h"

#include <algorithm>
#include <numeric>

#include "core/dialogs/typed_file_name.h"
#include "core/file_error.h"
#include "core/proposed_names.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/keyword_builder.h"
#include "tabulon/analysis/keyword_file.h"

namespace tabulon {

namespace {
constexpr int AddLimitAtLoad = 64;   // the window opens with Add Keyword disabled from this many
}

// Members are built in the order the class declares them, so each frame has to be declared ahead
// of the controls that take it as parent. The handlers are connected last, so nothing the layout
// steps set can reach a handler.
AnalOpen::AnalOpen(forms::Host& host, KeywordChartWindows& windows)
    : forms::Form(host, "AnalOpen"),
      frameSelection(*this, "frameSelection"),
      listBoxQuestionsAvailable(frameSelection, "listBoxQuestionsAvailable"),
      listBoxQuestionsSelected(frameSelection, "listBoxQuestionsSelected"),
      buttonSelectQuestion(frameSelection, "buttonSelectQuestion"),
      buttonShowQuestion(frameSelection, "buttonShowQuestion"),
      buttonClearQSelected(frameSelection, "buttonClearQSelected"),
      frameManageKeywords(*this, "frameManageKeywords"),
      textBoxAddKeyword(frameManageKeywords, "textBoxAddKeyword"),
      textBoxFileName(frameManageKeywords, "textBoxFileName"),
      guageBuild(frameManageKeywords, "guageBuild"),
      buttonCancelBuild(frameManageKeywords, "buttonCancelBuild"),
      buttonAddKeyword(frameManageKeywords, "buttonAddKeyword"),
      buttonModifyKeyword(frameManageKeywords, "buttonModifyKeyword"),
      buttonDeleteKeyword(frameManageKeywords, "buttonDeleteKeyword"),
      buttonClearKeywords(frameManageKeywords, "buttonClearKeywords"),
      buttonBuildKeywords(frameManageKeywords, "buttonBuildKeywords"),
      buttonSaveKeywords(frameManageKeywords, "buttonSaveKeywords"),
      buttonGetKeywords(frameManageKeywords, "buttonGetKeywords"),
      buttonOkSaveFile(frameManageKeywords, "buttonOkSaveFile"),
      buttonCancelSaveFile(frameManageKeywords, "buttonCancelSaveFile"),
      frameKeywords(*this, "frameKeywords"),
      checkBoxSortKeywords(frameKeywords, "checkBoxSortKeywords"),
      frameAnalysisOptions(*this, "frameAnalysisOptions"),
      checkBoxMultipleInstances(frameAnalysisOptions, "checkBoxMultipleInstances"),
      checkBoxWordBoundary(frameAnalysisOptions, "checkBoxWordBoundary"),
      buttonClose(*this, "buttonClose"),
      windows_(windows) {
    setCaption("Verbatim Keyword Analysis");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setFontName("MS Sans Serif");
    setFontSize(8.25);
    setFontBold(true);
    // The layout keeps a margin of 120: the left frames end at 120 + 5400 = 5520, the right ones
    // start at 5640 and end at 9420, which leaves 120 of the 9540 width. Changing one frame's
    // width means moving the others.
    setClientSize(9540, 5985);
    layoutQuestionSelection();
    layoutKeywordManagement();
    layoutKeywordList();
    layoutAnalysisOptions();
    connectEvents();
}

// The available and selected questions and their buttons.
void AnalOpen::layoutQuestionSelection() {
    frameSelection.setCaption("   Survey Questions Available                  Questions Selected         ");
    frameSelection.move(120, 60, 5400, 2520);
    listBoxQuestionsAvailable.move(120, 300, 2520, 1650);
    listBoxQuestionsSelected.move(2760, 300, 2520, 1650);
    buttonSelectQuestion.setCaption("Select");
    buttonSelectQuestion.move(120, 2040, 1200, 375);
    buttonShowQuestion.setCaption("Show");
    buttonShowQuestion.move(1440, 2040, 1200, 375);
    buttonClearQSelected.setCaption("Reset Question Selections");
    buttonClearQSelected.move(2760, 2040, 2520, 375);
}

// The new keyword and file name boxes, the build gauge and the keyword buttons.
void AnalOpen::layoutKeywordManagement() {
    frameManageKeywords.setCaption("      Enter New Keyword Here                  Keyword File Name       ");
    frameManageKeywords.move(120, 2640, 5400, 2700);
    textBoxAddKeyword.move(120, 300, 2520, 315);
    textBoxFileName.move(2760, 300, 2520, 315);
    // The gauge and Cancel Build cover the same strip as the new keyword box: 120 to 1320 and 1440
    // to 2640, against 120 to 2640 for the box. They stay hidden except while a build runs.
    guageBuild.move(120, 300, 1200, 315);
    guageBuild.setText("0%");
    guageBuild.setAlignment(forms::Alignment::Center);
    guageBuild.setForeColor(forms::colors::Red);
    guageBuild.setBackColor(forms::colors::White);
    guageBuild.setVisible(false);
    buttonCancelBuild.setCaption("Cancel Build");
    buttonCancelBuild.move(1440, 270, 1200, 375);
    buttonCancelBuild.setVisible(false);
    // Three columns with gaps of 150: 120 + 1620 = 1740, and the next column starts at 1890. The
    // last one ends at 5280, 120 short of the frame's edge.
    const double col[3] = {120, 1890, 3660}, w = 1620, h = 375;
    buttonAddKeyword.setCaption("Add Keyword");
    buttonAddKeyword.move(col[0], 780, w, h);
    buttonModifyKeyword.setCaption("Modify Keyword");
    buttonModifyKeyword.move(col[1], 780, w, h);
    buttonDeleteKeyword.setCaption("Delete Keyword");
    buttonDeleteKeyword.move(col[2], 780, w, h);
    buttonClearKeywords.setCaption("Clear Keywords");
    buttonClearKeywords.move(col[0], 1290, w, h);
    buttonBuildKeywords.setCaption("Build Keywords");
    buttonBuildKeywords.move(col[1], 1290, w, h);
    buttonSaveKeywords.setCaption("Save Keywords");
    buttonSaveKeywords.move(col[2], 1290, w, h);
    buttonGetKeywords.setCaption("Get Keywords");
    buttonGetKeywords.move(col[2], 1800, w, h);
    // The file-name step's buttons lie over Build and Save.
    buttonOkSaveFile.setCaption("&OK");
    buttonOkSaveFile.move(col[1], 1290, w, h);
    buttonOkSaveFile.setVisible(false);
    buttonCancelSaveFile.setCaption("Cancel");
    buttonCancelSaveFile.move(col[2], 1290, w, h);
    buttonCancelSaveFile.setVisible(false);
}

// The keyword lists (as entered and sorted) and the sort choice.
void AnalOpen::layoutKeywordList() {
    frameKeywords.setCaption("Verbatim Analysis Keywords");
    frameKeywords.move(5640, 60, 3780, 3900);
    // Both lists take the same place, so exactly one should be visible at a time; the sort choice
    // decides which.
    for (int i = 0; i <= 1; ++i) listBoxKeywords(i).move(120, 300, 3540, 3120);
    checkBoxSortKeywords.setCaption("Sort the Keywords for Analysis");
    checkBoxSortKeywords.move(120, 3510, 3540, 255);
}

// The analysis outputs, their options and the Close button.
void AnalOpen::layoutAnalysisOptions() {
    frameAnalysisOptions.setCaption("Analysis");
    frameAnalysisOptions.move(5640, 4020, 3780, 1320);
    const char* outputs[] = {"Pre&view", "&Graph", "&Print"};
    for (int i = 0; i <= 2; ++i) {
        // The position in this array is the index that buttonDoAnalysis_Click receives and stores
        // as the kind of output, so the captions can't be reordered alone.
        buttonDoAnalysis(i).setCaption(outputs[i]);
        buttonDoAnalysis(i).move(120 + 1200.0 * i, 270, 1140, 375);
    }
    checkBoxMultipleInstances.setCaption("Count Multiple Instances/Answer");
    checkBoxMultipleInstances.move(120, 720, 3540, 255);
    checkBoxWordBoundary.setCaption("Match on Word Boundary");
    checkBoxWordBoundary.move(120, 990, 3540, 255);

    buttonClose.setCaption("&Close");
    buttonClose.setCancel(true);   // Escape presses it
    buttonClose.move(4020, 5460, 1500, 375);
}

// The window's and its controls' events.
void AnalOpen::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    // A repaint puts the pointer back to normal, which also ends an hourglass that was set before
    // the window appeared.
    onPaint = [this] { this->host().setPointer(forms::Pointer::Default); };
    listBoxQuestionsAvailable.onDblClick = [this] { listBoxQuestionsAvailable_DblClick(); };
    buttonSelectQuestion.onClick = [this] { buttonSelectQuestion_Click(); };
    buttonShowQuestion.onClick = [this] { buttonShowQuestion_Click(); };
    buttonClearQSelected.onClick = [this] { buttonClearQSelected_Click(); };
    buttonAddKeyword.onClick = [this] { buttonAddKeyword_Click(); };
    buttonModifyKeyword.onClick = [this] { buttonModifyKeyword_Click(); };
    buttonDeleteKeyword.onClick = [this] { buttonDeleteKeyword_Click(); };
    buttonClearKeywords.onClick = [this] { buttonClearKeywords_Click(); };
    // One handler serves both lists; the index tells it which of them was clicked.
    listBoxKeywords.onClick = [this](int index) { listBoxKeywords_Click(index); };
    buttonBuildKeywords.onClick = [this] { buttonBuildKeywords_Click(); };
    buttonCancelBuild.onClick = [this] { buttonCancelBuild_Click(); };
    buttonGetKeywords.onClick = [this] { buttonGetKeywords_Click(); };
    buttonSaveKeywords.onClick = [this] { buttonSaveKeywords_Click(); };
    buttonOkSaveFile.onClick = [this] { buttonOkSaveFile_Click(); };
    buttonCancelSaveFile.onClick = [this] { buttonCancelSaveFile_Click(); };
    checkBoxWordBoundary.onClick = [this] { checkBoxWordBoundary_Click(); };
    checkBoxMultipleInstances.onClick = [this] { checkBoxMultipleInstances_Click(); };
    checkBoxSortKeywords.onClick = [this] { checkBoxSortKeywords_Click(); };
    buttonDoAnalysis.onClick = [this](int index) { buttonDoAnalysis_Click(index); };
    buttonClose.onClick = [this] { buttonClose_Click(); };
}

// ---- the keyword list ------------------------------------------------------------------------

std::vector<int> AnalOpen::sortedOrder() const {
    std::vector<int> order(keywords_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return basic::compareNoCase(keywords_[static_cast<std::size_t>(a)], keywords_[static_cast<std::size_t>(b)]) < 0;
    });
    return order;
}

// Saving and analysis both take their keywords from here, so the sort choice also sets the order
// in the file and in the results.
std::vector<std::string> AnalOpen::keywordsAsShown() const {
    if (windows_.sortKeywords == 0) return keywords_;
    std::vector<std::string> shown;
    for (int i : sortedOrder()) shown.push_back(keywords_[static_cast<std::size_t>(i)]);
    return shown;
}

// Modify and Delete must read the selection from this list, because the hidden one keeps a
// selection of its own.
forms::ListBox& AnalOpen::shownList() { return listBoxKeywords(windows_.sortKeywords != 0 ? 1 : 0); }

// Turns a row of the visible list into an index into keywords_, or -1 when nothing is selected.
// For "pear", "Apple", "apple" shown sorted, row 0 gives entry 1. This holds only while the lists
// have been refilled since the last change to keywords_.
int AnalOpen::entryOfShownRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= keywords_.size()) return -1;
    return windows_.sortKeywords != 0 ? sortedOrder()[static_cast<std::size_t>(row)] : row;
}

// Both lists show the same keywords: index 0 in entry order, index 1 sorted without regard to
// case. `highlightRow` is a row of the list as shown (-1: none).
void AnalOpen::refillKeywordLists(int highlightRow) {
    forms::ListBox& plain = listBoxKeywords(0);
    forms::ListBox& sorted = listBoxKeywords(1);
    plain.clear();
    sorted.clear();
    for (const std::string& k : keywords_) plain.addItem(k);
    for (int i : sortedOrder()) sorted.addItem(keywords_[static_cast<std::size_t>(i)]);
    if (highlightRow >= 0 && static_cast<std::size_t>(highlightRow) < keywords_.size()) {
        // Selecting a row from code can raise the list's click event. The flag makes
        // listBoxKeywords_Click ignore it, so the new keyword box isn't overwritten by a selection
        // the user didn't make.
        refilling_ = true;
        shownList().setListIndex(highlightRow);
        refilling_ = false;
    }
}

// Replaces the whole list, whether from the last analysis, a file, a build or Clear. Nothing is
// highlighted afterwards, as an old row number would mean nothing in the new list.
void AnalOpen::setKeywordList(std::vector<std::string> keywords) {
    keywords_ = std::move(keywords);
    refillKeywordLists(-1);
}

// Questions can be picked only when the analysis source is 3. For source 2 the other methods count
// one question as chosen without looking at the selected list.
void AnalOpen::enableQuestionChoice() {
    const bool questions = windows_.analysis.survey.analysisSource == 3;
    buttonClearQSelected.setEnabled(questions);
    buttonSelectQuestion.setEnabled(questions);
    buttonShowQuestion.setEnabled(questions);
}

void AnalOpen::info(const std::string& text, const std::string& title) {
    host().msgBox(text, forms::MsgButtons::OK, forms::MsgIcon::Information, title);
}

// Takes the question number from the value of the row's text and returns 0 if it lies outside 1 to
// 32767. The fraction is cut off, so 12.7 gives 12, while 40000 gives 0. The range test comes
// before the cast because converting a value too large for the type is undefined.
int16_t AnalOpen::questionNumberOfRow(const std::string& text) const {
    const double v = basic::val(text);
    return v >= 1 && v <= INT16_MAX ? static_cast<int16_t>(v) : 0;
}

// ---- events -------------------------------------------------------------------------------------

void AnalOpen::Form_Load() {
    AnalysisState& a = windows_.analysis;
    checkBoxSortKeywords.setValue(windows_.sortKeywords != 0 ? 1 : 0);
    checkBoxMultipleInstances.setValue(a.countMultipleInstances != 0 ? 1 : 0);
    checkBoxWordBoundary.setValue(a.matchWordBoundary != 0 ? 1 : 0);
    listBoxKeywords(1).setVisible(windows_.sortKeywords != 0);
    listBoxKeywords(0).setVisible(windows_.sortKeywords == 0);

    std::vector<std::string> last;
    // Keywords are stored from slot 1, with slot 0 a blank filler, as buttonDoAnalysis_Click
    // writes them. The size test keeps the loop inside the vector if the count is larger than what
    // is stored.
    for (int k = 1; k <= a.keywordCount && static_cast<std::size_t>(k) < a.keywords.size(); ++k)
        last.push_back(a.keywords[static_cast<std::size_t>(k)]);
    setKeywordList(std::move(last));

    enableQuestionChoice();

    // Centres this window on the main one, then drops it by 250. A main window at left 1000 with
    // width 10000 and a window 9600 wide give 5000 + 1000 - 4800 = 1200. If the hook is unset or
    // returns null, the screen is used instead.
    if (forms::Form* main = windows_.hooks.mainWindow ? windows_.hooks.mainWindow() : nullptr) {
        move(main->width() / 2 + main->left() - width() / 2, main->height() / 2 + main->top() - height() / 2 + 250);
    } else {
        centerOnScreen();
    }
    // Needed after the move above, since a main window near an edge could push this one partly off
    // the screen.
    moveOntoScreen();

    if (keywords_.size() >= static_cast<std::size_t>(AddLimitAtLoad)) buttonAddKeyword.setEnabled(false);
}

// The cancel argument is left alone, so this handler never refuses to close.
void AnalOpen::Form_Unload(bool&) {
    // A build still running stops at its next respondent.
    windows_.analysis.progress.cancelRequested = -1;
    if (forms::Form* main = windows_.hooks.mainWindow ? windows_.hooks.mainWindow() : nullptr) main->show();
}

void AnalOpen::listBoxQuestionsAvailable_DblClick() { buttonSelectQuestion_Click(); }

void AnalOpen::buttonSelectQuestion_Click() {
    const int row = listBoxQuestionsAvailable.listIndex();
    if (row < 0) return;
    // The analysis holds as many chosen questions as the survey has questions (at least six).
    const int places = static_cast<int>(windows_.analysis.selectedQuestions.size()) - 1;
    // Slot 0 of selectedQuestions isn't used for a choice, hence one place fewer than its size: a
    // size of 7 allows 6 rows. The same question may be added more than once, and each copy takes
    // a place.
    if (listBoxQuestionsSelected.listCount() >= places) {
        info("No more questions can be selected.", "Question Information Message");
        return;
    }
    listBoxQuestionsSelected.addItem(listBoxQuestionsAvailable.list(row));
}

void AnalOpen::buttonShowQuestion_Click() {
    if (windows_.analysis.survey.surveyHeader.respondentCount <= 0) {
        info("There are no responses to display. ", "Question Information Message");
        return;
    }
    const int row = listBoxQuestionsAvailable.listIndex();
    if (row < 0) return;
    host().setPointer(forms::Pointer::Hourglass);
    // The hook gets the number read from the row's text, not the row's position in the list.
    const int16_t q = questionNumberOfRow(listBoxQuestionsAvailable.list(row));
    if (windows_.hooks.showQuestion) windows_.hooks.showQuestion(q);
    host().setPointer(forms::Pointer::Default);
}

void AnalOpen::buttonClearQSelected_Click() { listBoxQuestionsSelected.clear(); }

void AnalOpen::buttonAddKeyword_Click() {
    const std::string text = textBoxAddKeyword.text();
    if (text.empty()) {
        info("Type keyword in the box labeled New Keyword", "Adding a Keyword");
    } else {
        keywords_.push_back(text);
        refillKeywordLists(static_cast<int>(keywords_.size()) - 1);
        textBoxAddKeyword.setText("");
    }
    // Tested after the add, so the button goes off as soon as the list reaches the limit. Delete
    // turns it on again once the list is below it.
    if (keywords_.size() >= static_cast<std::size_t>(MaxListedKeywords)) buttonAddKeyword.setEnabled(false);
    textBoxAddKeyword.setFocus();
}

void AnalOpen::buttonModifyKeyword_Click() {
    const int row = shownList().listIndex();
    const int entry = entryOfShownRow(row);
    if (entry < 0) {
        info("Select a Keyword to Modify", "Modify a Keyword");
        return;
    }
    // The entry keeps its place in entry order, but in the sorted list the new text may land on
    // another row. That is why the refill highlights nothing.
    keywords_[static_cast<std::size_t>(entry)] = textBoxAddKeyword.text();
    refillKeywordLists(-1);
}

void AnalOpen::buttonDeleteKeyword_Click() {
    const int entry = entryOfShownRow(shownList().listIndex());
    if (entry < 0) {
        info("Select a Keyword to Delete", "Deleting a Keyword");
    } else {
        // Erasing by entry index removes just the picked keyword, even when the same text appears
        // several times.
        keywords_.erase(keywords_.begin() + entry);
        refillKeywordLists(-1);
    }
    if (keywords_.size() < static_cast<std::size_t>(MaxListedKeywords)) buttonAddKeyword.setEnabled(true);
    textBoxAddKeyword.setFocus();
}

void AnalOpen::buttonClearKeywords_Click() { setKeywordList({}); }

void AnalOpen::listBoxKeywords_Click(int index) {
    // Without this test, a selection made by refillKeywordLists would be treated as a user's
    // click.
    if (refilling_) return;
    const int row = listBoxKeywords(index).listIndex();
    // Copies the clicked keyword into the box so that it can be edited there and put back with
    // Modify Keyword.
    if (row >= 0) textBoxAddKeyword.setText(listBoxKeywords(index).list(row));
}

// Switches off what could start a second build, change the questions or start an analysis while a
// build runs. Disabling the two frames covers the controls inside them. Cancel Build and Close are
// left out so that the user can still stop the build.
void AnalOpen::setBuildControlsEnabled(bool on) {
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &buttonAddKeyword, &buttonModifyKeyword, &buttonDeleteKeyword, &buttonGetKeywords, &buttonSaveKeywords,
             &buttonBuildKeywords, &frameAnalysisOptions, &frameSelection})
        c->setEnabled(on);
}

void AnalOpen::buttonBuildKeywords_Click() {
    AnalysisState& a = windows_.analysis;
    const int16_t source = a.survey.analysisSource;
    // Source 2 always counts as one question; otherwise the number of selected rows decides, and
    // with none the build is refused before any control is disabled.
    const int chosen = source == 2 ? 1 : listBoxQuestionsSelected.listCount();
    a.selectedCount = static_cast<int16_t>(chosen);
    if (chosen == 0) {
        info("No Questions have been selected", "Question Information Message");
        return;
    }
    if (chosen > 1) info("Keywords are built on only\r\nthe first question selected!", "Multiple Questions Selected");
    // The build reads its question from slot 1, so the first selected row has to be stored there
    // before buildKeywordList runs.
    if (source == 3 && a.selectedQuestions.size() > 1)
        a.selectedQuestions[1] = questionNumberOfRow(listBoxQuestionsSelected.list(0));
    setBuildControlsEnabled(false);
    buildKeywordList();
    setBuildControlsEnabled(true);
}

// Collects into a local vector and replaces the keyword list only at the end, so a cancelled build
// leaves the current keywords as they were.
void AnalOpen::buildKeywordList() {
    AnalysisState& a = windows_.analysis;
    guageBuild.setText("0%");
    guageBuild.setVisible(true);
    buttonCancelBuild.setVisible(true);
    buttonCancelBuild.setCancel(true);   // Escape stops the build, not the window
    const int question = a.selectedQuestions.size() > 1 ? a.selectedQuestions[1] : 0;
    std::vector<std::string> words;
    const KeywordBuildResult result = collectKeywords(
        a.survey, a.progress, a.survey.analysisSource, question,
        {[this](const std::string& gauge) { guageBuild.setText(gauge); }}, words);
    guageBuild.setVisible(false);
    buttonCancelBuild.setVisible(false);
    // Escape goes back to what it did before the build: ending the file-name step while it
    // shows, else closing the window.
    (buttonCancelSaveFile.visible() ? buttonCancelSaveFile : buttonClose).setCancel(true);
    // The window may have been closed during the build, and then the list must not be filled.
    // Running out of memory doesn't return here: the user is told, and the words gathered so far
    // become the list.
    if (!isLoaded() || result == KeywordBuildResult::Cancelled) return;
    if (result == KeywordBuildResult::OutOfMemory)
        host().msgBox("Insufficient String Space to build\r\na Comprehensive Keyword List!", forms::MsgButtons::OK,
                      forms::MsgIcon::None, "Tabulon");
    setKeywordList(std::move(words));
}

// Only raises the flag that the running build was given through progress; buildKeywordList itself
// hides the gauge and restores Escape once the collecting returns.
void AnalOpen::buttonCancelBuild_Click() { windows_.analysis.progress.cancelRequested = -1; }

void AnalOpen::buttonGetKeywords_Click() {
    host().setPointer(forms::Pointer::Hourglass);
    const std::optional<std::string> path =
        windows_.hooks.chooseKeywordFile ? windows_.hooks.chooseKeywordFile() : std::nullopt;
    host().setPointer(forms::Pointer::Default);
    if (!path) return;
    const KeywordFileContents file = readKeywordFile(host(), *path);
    // The current keywords are replaced only after a complete read, so any other status leaves
    // them in place. The loaded test covers a window closed while the file was being read.
    if (!isLoaded() || file.status != KeywordFileContents::Status::Read) return;
    setKeywordList(file.keywords);
    if (keywords_.size() >= static_cast<std::size_t>(MaxListedKeywords)) buttonAddKeyword.setEnabled(false);
}

// First of two steps: it proposes a path and shows OK and Cancel over Build and Save. Nothing is
// written until buttonOkSaveFile_Click.
void AnalOpen::buttonSaveKeywords_Click() {
    if (keywords_.empty()) {
        info("No Keywords present in Keyword Box", "Keyword Information Message");
        return;
    }
    const std::string survey = windows_.hooks.surveyPath ? windows_.hooks.surveyPath() : std::string();
    windows_.workPath = core::proposedPathBeside(survey, ".Key", "keyword file");
    textBoxFileName.setText(windows_.workPath);
    buttonOkSaveFile.setVisible(true);
    buttonCancelSaveFile.setVisible(true);
    buttonCancelSaveFile.setCancel(true);   // Escape ends the file-name step, not the window
    textBoxFileName.setFocus();
    // Puts the caret after the last character, so the proposed name can be edited from its end.
    textBoxFileName.setSelStart(static_cast<int>(textBoxFileName.text().size()));
}

// Second step of saving. An empty or rejected name, or a write that asks for another try, keeps
// the name step open with the typed text intact; otherwise the buttons are hidden and Escape
// closes the window again.
void AnalOpen::buttonOkSaveFile_Click() {
    if (textBoxFileName.text().empty()) {
        info("Enter a Keyword File Name.", "Keyword Information Message");
        return;
    }
    if (!core::fileNameTyped(host(), textBoxFileName.text(), "Keyword Information Message")) {
        textBoxFileName.setFocus();
        return;
    }
    windows_.workPath = textBoxFileName.text();
    // A reference into the shared survey state, so it is cleared before the write, to drop an old
    // value, and again after use, so that no later reader finds it set.
    int16_t& reshow = windows_.analysis.survey.reshowDialog;
    reshow = 0;
    writeKeywordFile(host(), windows_.workPath, keywordsAsShown(), &reshow);
    // Has to come before any control is touched, since the window may have been closed by the time
    // the write returns.
    if (!isLoaded()) return;
    if (reshow != 0) {
        textBoxFileName.setFocus();
        reshow = 0;
        return;
    }
    buttonOkSaveFile.setVisible(false);
    buttonCancelSaveFile.setVisible(false);
    buttonClose.setCancel(true);
    textBoxAddKeyword.setFocus();
}

// Ends the name step without writing. The typed name stays in its box, but the next Save replaces
// it with a fresh proposal.
void AnalOpen::buttonCancelSaveFile_Click() {
    buttonOkSaveFile.setVisible(false);
    buttonCancelSaveFile.setVisible(false);
    buttonClose.setCancel(true);
    textBoxAddKeyword.setFocus();
}

void AnalOpen::checkBoxWordBoundary_Click() { windows_.analysis.matchWordBoundary = checkBoxWordBoundary.value(); }

void AnalOpen::checkBoxMultipleInstances_Click() {
    windows_.analysis.countMultipleInstances = checkBoxMultipleInstances.value();
}

// Both lists are already filled, so changing the sort only swaps which is visible. Entry order
// isn't lost, and unticking the box brings it back.
void AnalOpen::checkBoxSortKeywords_Click() {
    windows_.sortKeywords = checkBoxSortKeywords.value();
    listBoxKeywords(1).setVisible(windows_.sortKeywords == 1);
    listBoxKeywords(0).setVisible(windows_.sortKeywords != 1);
}

// Checks the choices, copies them into the shared analysis state and then calls the hook. All
// checks come before the first write, so a refused request leaves that state unchanged.
void AnalOpen::buttonDoAnalysis_Click(int index) {
    AnalysisState& a = windows_.analysis;
    const int16_t source = a.survey.analysisSource;
    const int chosen = source == 2 ? 1 : listBoxQuestionsSelected.listCount();
    if (chosen == 0) {
        info("No Questions have been selected", "Question Information Message");
        return;
    }
    if (index != OutputChart && keywords_.empty()) {
        info("No Keywords have been selected", "Keyword Information Message");
        return;
    }
    // A graph needs two entries, not two different words: the same keyword entered twice passes.
    if (index == OutputChart && keywords_.size() < 2) {
        info("Graph requires a minimum of 2 Keywords.\r\nNote: Same Keyword may be used twice.",
             "Keyword Information Message");
        return;
    }
    // These fields belong to the shared state, so they are set anew for each run instead of
    // keeping values from an earlier one.
    a.rowQuestionIndex = 1;
    a.columnQuestionIndex = 0;
    a.layerQuestionIndex = 0;
    a.crossedAnalysis = 0;
    // One extra slot because choices start at 1: three chosen questions need a size of 4. The
    // vector only grows here, and selectedCount says how many slots count.
    if (a.selectedQuestions.size() < static_cast<std::size_t>(chosen) + 1)
        a.selectedQuestions.resize(static_cast<std::size_t>(chosen) + 1, 0);
    if (source == 2) {
        a.selectedCount = 1;
        a.selectedQuestions[1] = 1;
    } else {
        a.selectedCount = static_cast<int16_t>(chosen);
        for (int i = 1; i <= chosen; ++i)
            a.selectedQuestions[static_cast<std::size_t>(i)] = questionNumberOfRow(listBoxQuestionsSelected.list(i - 1));
    }
    a.analysisActive = 1;
    const std::vector<std::string> shown = keywordsAsShown();
    // The count is a 16-bit value, so it is capped at 32767. The same count limits the copy below,
    // which keeps it in step with the stored keywords.
    a.keywordCount = static_cast<int16_t>(std::min<std::size_t>(shown.size(), INT16_MAX));
    // Must come after the questions and counts are set and before the label widths are raised,
    // because the loop below works on the tables as sized here.
    a.sizeQuestionTables();
    // Widens each chosen question's row labels to fit the longest keyword and never narrows them.
    // A width of 8 with keywords of 5 and 11 characters becomes 11. Question numbers beyond the
    // table are skipped.
    for (int i = 1; i <= a.selectedCount; ++i) {
        const auto q = static_cast<std::size_t>(a.selectedQuestions[static_cast<std::size_t>(i)]);
        if (q >= a.rowLabelWidths.size()) continue;
        for (const std::string& k : shown)
            a.rowLabelWidths[q] = std::max<int16_t>(a.rowLabelWidths[q], static_cast<int16_t>(std::min<std::size_t>(k.size(), INT16_MAX)));
    }
    a.analysisOutput = static_cast<int16_t>(index);
    // Slot 0 gets an empty string so that keywords run from 1 to keywordCount, the layout
    // Form_Load reads back.
    a.keywords.assign(1, std::string());
    a.keywords.insert(a.keywords.end(), shown.begin(), shown.begin() + a.keywordCount);
    // Lets waiting events, such as repainting, be handled before the analysis takes over.
    host().doEvents();
    if (windows_.hooks.runAnalysis) windows_.hooks.runAnalysis();
}

void AnalOpen::buttonClose_Click() { unload(); }

}  // namespace tabulon
