/*
 * Adds a grouping list and two question lists to the shared print-setup dialog and passes the
 * user's choices on through the AnalysisWindows reference. The constructor lays out the controls
 * and connects their events, loading fills the grouping list and sets the height for the current
 * mode, and OK stores the choices before the shared dialog's own OK runs. List entries are plain
 * text that must begin with the question number, because that number is the only link from a row
 * back to its question.
 */
#include "tabulon/analysis/print_verbatim.h"

#include "core/file_error.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

// The right-hand frame ends at 3750 + 3600 = 7350, which leaves the same margin of 60 as on the
// left.
constexpr double DesignWidth = 7410;
constexpr double CommentsHeight = 3570;     // the grouping row below the two upper frames
constexpr double OpenEndedHeight = 6435;    // with the question lists and their buttons

// Reads the number a list entry starts with and drops any fraction. Results outside 1 to 32767
// become 0, which callers take as "no question" and which keeps the cast within int16_t.
int16_t leadingNumber(const std::string& text) {
    const double v = basic::val(text);
    return v >= 1 && v <= 32767 ? static_cast<int16_t>(v) : 0;
}

// Runs while the base class is being constructed, before w_ is bound, so it works on the
// constructor's argument.
vantrel::PrintSetupOptions verbatimOptions(AnalysisWindows& w) {
    vantrel::PrintSetupOptions o;
    o.questionCount = w.survey.surveyHeader.questionCount;
    o.program = core::Program::Tabulon;
    o.addressCaption = "Print Address";
    o.addressChecked = true;
    o.rangeBits = 32;
    o.rememberFontIndex = true;
    o.storeFontSize = true;
    o.readOptionBoxes = false;
    o.owner = w.owner.mainWindow ? w.owner.mainWindow() : nullptr;
    o.printer = w.printer;
    o.marginsToATenth = true;
    o.previewReserve = 160;
    return o;
}

}  // namespace

bool groupsVerbatimTexts(int16_t type) { return type == core::singleChoice || type == core::ratingScale; }

// The first test relies on the order of the type constants: a type inserted between ranking and
// dualScale would count as having text. The field length matters only for the two choice types, so
// a multiple choice question of length 0 is refused while a ranking question of length 0 passes.
bool hasVerbatimText(int16_t type, int16_t fieldLength) {
    return (type >= core::ranking && type <= core::dualScale) ||
           ((type == core::singleChoice || type == core::multipleChoice) && fieldLength > 0);
}

// Frames must stay declared before the controls inside them, since members are built in
// declaration order and each child takes its frame as parent.
PrintVerbatim::PrintVerbatim(forms::Host& host, AnalysisWindows& windows)
    : vantrel::formPrintAnswers(host, windows.printSettings, verbatimOptions(windows)),
      frameGrouping(*this, "frameGrouping"),
      labelGrouping(frameGrouping, "labelGrouping"),
      comboBoxGrouping(frameGrouping, "comboBoxGrouping"),
      frameQuestionsAvailable(*this, "frameQuestionsAvailable"),
      listBoxQuestionsAvailable(frameQuestionsAvailable, "listBoxQuestionsAvailable"),
      frameQuestionsSelected(*this, "frameQuestionsSelected"),
      listBoxQuestionsSelected(frameQuestionsSelected, "listBoxQuestionsSelected"),
      buttonSelectQuestion(*this, "buttonSelectQuestion"),
      buttonShowQuestion(*this, "buttonShowQuestion"),
      buttonClearSelected(*this, "buttonClearSelected"),
      w_(windows) {
    setClientSize(DesignWidth, OpenEndedHeight);
    // These controls belong to the shared dialog and have no use in this report, so they are
    // hidden.
    checkBoxSwapText.setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&labelPrintRange, &textBoxPrntstart, &labelTo,
                                                                     &textBoxPrntstop})
        c->setVisible(false);

    frameGrouping.setCaption("");
    frameGrouping.setBorderStyle(forms::ControlBorder::None);
    frameGrouping.move(0, 3210, DesignWidth, 330);
    labelGrouping.setCaption("Group responses by answer for question             -->>");
    labelGrouping.move(120, 45, 4440, 255);
    comboBoxGrouping.setStyle(forms::ComboStyle::DropDownList);
    comboBoxGrouping.move(4620, 0, 2700, 315);

    frameQuestionsAvailable.setCaption("Questions Available");
    frameQuestionsAvailable.move(60, 3630, 3600, 2280);
    listBoxQuestionsAvailable.move(120, 240, 3360, 1935);
    frameQuestionsSelected.setCaption("Questions Selected");
    frameQuestionsSelected.move(3750, 3630, 3600, 2280);
    listBoxQuestionsSelected.move(120, 240, 3360, 1935);
    buttonSelectQuestion.setCaption("Select Question");
    buttonSelectQuestion.move(60, 5985, 2280, 375);
    buttonShowQuestion.setCaption("Show Question");
    buttonShowQuestion.move(2565, 5985, 2280, 375);
    buttonClearSelected.setCaption("Reset Selections");
    buttonClearSelected.move(5070, 5985, 2280, 375);

    // Load and OK are pointed at this class's handlers, so those must call the shared dialog's
    // versions themselves.
    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonSelectQuestion.onClick = [this] { buttonSelectQuestion_Click(); };
    listBoxQuestionsAvailable.onDblClick = [this] { buttonSelectQuestion_Click(); };
    buttonShowQuestion.onClick = [this] { buttonShowQuestion_Click(); };
    buttonClearSelected.onClick = [this] { buttonClearSelected_Click(); };
}

void PrintVerbatim::Form_Load() {
    formPrintAnswers::Form_Load();
    w_.printSettings.includeReturnAddress = 1;
    comboBoxGrouping.clear();
    comboBoxGrouping.addItem("0 - No Grouping by Response");
    const core::QuestionTables& t = w_.survey.tables;
    // Skipped questions make row and question number differ: if only questions 2 and 5 qualify,
    // they stand in rows 1 and 2. The choice is therefore read from the text, not the index.
    for (int q = 1; q <= t.questionCount(); ++q)
        if (groupsVerbatimTexts(t.questionTypes[static_cast<std::size_t>(q)]))
            comboBoxGrouping.addItem(t.questionLabels[static_cast<std::size_t>(q)]);
    comboBoxGrouping.setListIndex(0);
    // The smaller height ends at 3570, above the question lists that start at 3630, so they are
    // out of view outside open-ended mode. The size is set before the form is placed.
    setClientSize(scaleWidth(), w_.program.verbatimOpenEnded == -1 ? OpenEndedHeight : CommentsHeight);
    core::placeOverMainWindow(*this, w_.owner);
}

// Covers both no selection (-1) and the "No Grouping" entry in row 0.
int16_t PrintVerbatim::groupingQuestion() const {
    if (comboBoxGrouping.listIndex() <= 0) return 0;
    return leadingNumber(comboBoxGrouping.text());
}

// The entry stays in the available list, so choosing it again adds it a second time.
void PrintVerbatim::buttonSelectQuestion_Click() {
    if (listBoxQuestionsAvailable.listIndex() < 0) return;
    listBoxQuestionsSelected.addItem(listBoxQuestionsAvailable.text());
}

void PrintVerbatim::buttonClearSelected_Click() { listBoxQuestionsSelected.clear(); }

void PrintVerbatim::buttonShowQuestion_Click() {
    if (w_.survey.surveyHeader.respondentCount <= 0) {
        host().msgBox("There are no responses to display. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Question Information Message");
        return;
    }
    // Nothing is chosen in the list: there is no question to show.
    if (listBoxQuestionsAvailable.listIndex() < 0) return;
    host().setPointer(forms::Pointer::Hourglass);
    const int16_t q = leadingNumber(listBoxQuestionsAvailable.text());
    if (w_.program.showQuestion && q > 0) w_.program.showQuestion(q);
    host().setPointer(forms::Pointer::Default);
}

// The selections are stored first, because the shared OK at the end accepts and hides the dialog,
// after which the caller goes on.
void PrintVerbatim::buttonOK_Click() {
    if (w_.program.verbatimOpenEnded == -1) {
        // The selection table takes as many questions as the list holds (repeats included).
        const int n = listBoxQuestionsSelected.listCount();
        // Entries are stored from index 1, so three questions need a size of at least 4. The table
        // grows but does not shrink; older entries may remain past the end, and selectedCount
        // tells how many are valid.
        auto& selected = w_.state.selectedQuestions;
        if (selected.size() < static_cast<std::size_t>(n) + 1) selected.resize(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 1; i <= n; ++i)
            selected[static_cast<std::size_t>(i)] = leadingNumber(listBoxQuestionsSelected.list(i - 1));
        w_.state.selectedCount = static_cast<int16_t>(std::min(n, 32767));
    }
    w_.printSettings.includeReturnAddress = static_cast<int16_t>(checkBoxAddress.value());
    formPrintAnswers::buttonOK_Click();   // lines per page, the print edges, accepted, hidden
}

}  // namespace tabulon
