/*
 * Runs the window where the user chooses a kind of survey analysis, its questions and the
 * percentage base, then starts a preview, graph or print. Choosing a kind refills the question
 * list and wipes earlier picks, so the kind comes first. A pick writes the question number into a
 * label, whose change event copies it into the shared analysis state. That state belongs to the
 * AnalysisWindows object, not to the form, and is handed to runAnalysis once the start button has
 * completed it with counts, axis positions and interval widths.
 */
#include "tabulon/analysis/analysis.h"

#include <algorithm>
#include <cmath>

#include "core/file_error.h"
#include "core/question_reader.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/analysis_run.h"

namespace tabulon {

namespace {

constexpr double DesignWidth = 8280;
constexpr double DesignHeight = 5550;
// Largest number of value groups for one multi-field question; the proposal, the typing check and
// the final clamp all use it. The text "101" and the message in textBoxQQInterval_Change repeat
// the number and must change with it.
constexpr int IntervalLimit = 101;

// How many questions each kind can pick (Frequency takes every eligible one).
int pickLimit(int16_t kind) { return kind == KindCrossTable ? 3 : MaxSelectedQuestions; }

const char* noQuestionsMessage(int16_t kind) {
    switch (kind) {
        case KindBanner: return "This survey contains no Banner style questions!";
        case KindCrossTable: return "This survey contains no Crosstab style questions!";
        case KindFrequency: return "This survey contains no Frequency style questions!";
        case KindRanking: return "This survey contains no Ranking style questions!";
        default: return "This survey contains no Multi-Field style questions!";
    }
}

// The question number at the front of a list line, 0 when there is none.
int16_t leadingQuestion(const std::string& line) {
    // The question number is read back from the displayed text, so list lines must begin with it:
    // a line starting "12" gives 12, and an empty caption gives 0. The negated test also turns
    // away a value that is not a number, and the upper bound keeps the cast within int16_t.
    const double v = basic::val(line);
    if (!(v >= 1 && v <= 32767)) return 0;
    return static_cast<int16_t>(v);
}

}  // namespace

// Decides from the type tables alone whether a question suits an analysis kind. fillQuestionList
// doesn't come here for multi-field questions, because it takes their field type from the loaded
// question record.
bool questionEligible(int16_t kind, int16_t type, int16_t fieldType) {
    switch (kind) {
        case KindBanner:
        case KindFrequency:
            return type == core::singleChoice || type == core::multipleChoice || type == core::ratingScale ||
                   type == core::scrollBar || type == core::dualScale;
        case KindCrossTable: return type == core::singleChoice || type == core::ratingScale || type == core::scrollBar;
        case KindRanking: return type == core::ranking;
        case KindMultiField: return type == 6 && fieldType == 2;
        default: return false;
    }
}

std::string proposedIntervalCount(double minValue, double maxValue) {
    // Both ends count, so 1 to 5 is a range of 5 and gets one group per value. Above 101 values a
    // round split is proposed: 1 to 1000 gives 10 groups of 100, and 0 to 1000 gives 11 groups of
    // 91. A range of exactly 101, such as 0 to 100, still gets one group per value.
    const double range = maxValue - minValue + 1;
    if (range > IntervalLimit) return minValue == 0 ? "11" : "10";
    return basic::generalDouble(range);
}

Analysis::Analysis(forms::Host& host, AnalysisWindows& windows)
    : forms::Form(host, "Analysis"),
      frameAnalysisType(*this, "frameAnalysisType"),
      radioButtonAnalysis(frameAnalysisType, "radioButtonAnalysis", {1, 2, 3, 5, 6}),
      frameQuestionSelection(*this, "frameQuestionSelection"),
      listBoxQuestionsSelected(frameQuestionSelection, "listBoxQuestionsSelected"),
      buttonSelectQuestion(frameQuestionSelection, "buttonSelectQuestion"),
      buttonShowQuestion(frameQuestionSelection, "buttonShowQuestion"),
      buttonClearQSelected(frameQuestionSelection, "buttonClearQSelected"),
      frameHierarchyBC(*this, "frameHierarchyBC"),
      labelSelected(frameHierarchyBC, "labelSelected", 1, 5),
      textBoxQQInterval(frameHierarchyBC, "textBoxQQInterval", 1, 5),
      labelQuestionPrimary(frameHierarchyBC, "labelQuestionPrimary"),
      labelQuestionSecondary(frameHierarchyBC, "labelQuestionSecondary"),
      labelQuestionTertiary(frameHierarchyBC, "labelQuestionTertiary"),
      frameHierarchyFQ(*this, "frameHierarchyFQ"),
      labelFrequecy(frameHierarchyFQ, "labelFrequecy"),
      framePercent(*this, "framePercent"),
      radioButtonPercent(framePercent, "radioButtonPercent", 0, 1),
      frameAnalysis(*this, "frameAnalysis"),
      buttonDoAnalysis(frameAnalysis, "buttonDoAnalysis", 0, 2),
      buttonClose(frameAnalysis, "buttonClose"),
      w_(windows) {
    setCaption("Browse Analysis");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    setClientSize(DesignWidth, DesignHeight);
    layoutAnalysisTypes();
    layoutQuestionSelection();
    layoutHierarchyFrames();
    layoutPercentAndOutputs();
    // Connected last, so that nothing the layout steps set can reach a handler. The handlers
    // capture this form's address, so the form must stay where it was constructed.
    connectEvents();
}

// The analysis kinds, one option each.
void Analysis::layoutAnalysisTypes() {
    frameAnalysisType.setCaption("Analysis Type");
    frameAnalysisType.move(120, 60, 1920, 4140);
    const std::pair<int, const char*> kinds[] = {
        {1, "Banner"}, {2, "Cross Tab"}, {3, "Frequency"}, {5, "Ranking"}, {6, "Multi-Field"}};
    // Rows are counted separately because the kind numbers have a gap at 4; placing the options by
    // kind would leave a hole between Frequency and Ranking.
    int row = 0;
    for (const auto& [kind, caption] : kinds) {
        radioButtonAnalysis(kind).setCaption(caption);
        radioButtonAnalysis(kind).move(180, 420 + 720 * row, 1620, 285);
        ++row;
    }
}

// The question list and its buttons.
void Analysis::layoutQuestionSelection() {
    frameQuestionSelection.setCaption("Question Selection");
    frameQuestionSelection.move(2160, 60, 6000, 2895);
    listBoxQuestionsSelected.move(120, 270, 5760, 1950);
    buttonSelectQuestion.setCaption("Select Question");
    buttonSelectQuestion.move(120, 2340, 1620, 405);
    buttonShowQuestion.setCaption("Show Question");
    buttonShowQuestion.move(1860, 2340, 1620, 405);
    buttonClearQSelected.setCaption("Reset Question Selections");
    buttonClearQSelected.move(3600, 2340, 2280, 405);
}

// The question hierarchy of the two- and three-way kinds and, at the same place, the frequency's note.
void Analysis::layoutHierarchyFrames() {
    frameHierarchyBC.setCaption("Question Hierarchy");
    frameHierarchyBC.move(2160, 3060, 6000, 1140);
    for (int i = 1; i <= 5; ++i) {
        forms::Label& l = labelSelected(i);
        l.setBorderStyle(forms::ControlBorder::FixedSingle);
        l.setAlignment(forms::Alignment::Center);
        l.setBackColor(forms::colors::WindowBackground);
        l.move(120 + 1170 * (i - 1), 300, 1020, 315);
        // The interval boxes share the row at 720 with the Primary, Secondary and Tertiary labels.
        // fillQuestionList shows the boxes for multi-field only and the labels for banner and
        // cross table only, so the two never overlap on screen.
        textBoxQQInterval(i).move(120 + 1170 * (i - 1), 720, 1020, 315);
        textBoxQQInterval(i).setVisible(false);
    }
    labelQuestionPrimary.setCaption("<-Primary");
    labelQuestionPrimary.move(120, 720, 1020, 255);
    labelQuestionSecondary.setCaption("Secondary");
    labelQuestionSecondary.move(1290, 720, 1020, 255);
    labelQuestionTertiary.setCaption("Tertiary");
    labelQuestionTertiary.move(2460, 720, 1020, 255);
    for (forms::Label* l : {&labelQuestionPrimary, &labelQuestionSecondary, &labelQuestionTertiary})
        l->setAlignment(forms::Alignment::Center);

    frameHierarchyFQ.setCaption("Automatic Select");
    frameHierarchyFQ.move(2160, 3060, 6000, 1140);
    frameHierarchyFQ.setVisible(false);
    labelFrequecy.setCaption("All questions are automatically selected for the frequency analysis.");
    labelFrequecy.setWordWrap(true);
    labelFrequecy.setAlignment(forms::Alignment::Center);
    labelFrequecy.move(120, 420, 5760, 315);
}

// The percentage base and the output buttons.
void Analysis::layoutPercentAndOutputs() {
    framePercent.setCaption("Calculate Reported Percents Using");
    framePercent.move(120, 4320, 4560, 1110);
    radioButtonPercent(0).setCaption("Eligible Repondents per Question");
    radioButtonPercent(0).move(180, 330, 4260, 285);
    radioButtonPercent(1).setCaption("Only Respondents that answered");
    radioButtonPercent(1).move(180, 690, 4260, 285);

    frameAnalysis.setCaption("");
    frameAnalysis.move(4800, 4320, 3360, 1110);
    buttonDoAnalysis(0).setCaption("Pre&view");
    buttonDoAnalysis(0).move(120, 180, 1500, 375);
    buttonDoAnalysis(1).setCaption("&Graph");
    buttonDoAnalysis(1).move(1740, 180, 1500, 375);
    buttonDoAnalysis(2).setCaption("&Print");
    buttonDoAnalysis(2).move(120, 630, 1500, 375);
    buttonClose.setCaption("&Close");
    buttonClose.setCancel(true);   // Escape presses it
    buttonClose.move(1740, 630, 1500, 375);
}

// The window's and its controls' events.
void Analysis::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    onActivate = [this] { Form_Activate(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    radioButtonAnalysis.onClick = [this](int kind) { radioButtonAnalysis_Click(kind); };
    buttonSelectQuestion.onClick = [this] { buttonSelectQuestion_Click(); };
    listBoxQuestionsSelected.onDblClick = [this] { listBoxQuestionsSelected_DblClick(); };
    labelSelected.onChange = [this](int i) { labelSelected_Change(i); };
    buttonClearQSelected.onClick = [this] { buttonClearQSelected_Click(); };
    textBoxQQInterval.onChange = [this](int i) { textBoxQQInterval_Change(i); };
    radioButtonPercent.onClick = [this](int i) { radioButtonPercent_Click(i); };
    buttonShowQuestion.onClick = [this] { buttonShowQuestion_Click(); };
    buttonDoAnalysis.onClick = [this](int i) { buttonDoAnalysis_Click(i); };
    buttonClose.onClick = [this] { buttonClose_Click(); };
}

std::vector<int16_t>& Analysis::selected() {
    auto& s = w_.state.selectedQuestions;
    // Slots are numbered from 1 and slot 0 stays unused. Seven entries guarantee that the five
    // pick slots, and the clearing of slots 1 to 6 in Form_Load, stay inside the vector. A
    // frequency analysis may have made it longer, and it is never cut back here.
    if (s.size() < 7) s.resize(7, 0);
    return s;
}

// ---- opening and closing ----------------------------------------------------------------------

void Analysis::Form_Load() {
    auto& s = selected();
    std::fill(s.begin() + 1, s.begin() + 7, int16_t{0});
    for (int i = 1; i <= 5; ++i) labelSelected(i).setCaption("");
    // Ticking the option is what fills the question list, through radioButtonAnalysis_Click. The
    // contains test is needed because a stored kind such as 4 has no option; then none is ticked.
    if (radioButtonAnalysis.contains(w_.state.analysisKind)) radioButtonAnalysis(w_.state.analysisKind).setValue(true);
    // The base is stored as -1 for eligible respondents, shown by option 0. Every other value
    // selects option 1, respondents that answered.
    radioButtonPercent(w_.state.percentOfEligible == -1 ? 0 : 1).setValue(true);
    // The main window is hidden once this window shows (AnalysisWindows::openAnalysis).
    if (forms::Form* main = w_.owner.mainWindow ? w_.owner.mainWindow() : nullptr) {
        // Centred across the main window and level with its top: with a main window at 1000 and
        // 12000 wide, a form 8400 wide goes to 1000 + 1800 = 2800.
        move(main->left() + (main->width() - width()) / 2, main->top());
    } else {
        centerOnScreen();
    }
    moveOntoScreen();
}

// The output chooser may have changed the percent base while this window was hidden: the window
// shows the base in force whenever it comes back.
void Analysis::Form_Activate() {
    const int inForce = w_.state.percentOfEligible == -1 ? 0 : 1;
    // Set only when the display differs from the state, so an ordinary return to the window raises
    // no needless click.
    if (!radioButtonPercent(inForce).value()) radioButtonPercent(inForce).setValue(true);
}

// Ends an hourglass that was still showing when the window came up.
void Analysis::Form_Paint() { host().setPointer(forms::Pointer::Default); }

// Whichever way the window closes, the main window comes back. The cancel flag is left alone, so
// this handler never holds up the closing.
void Analysis::Form_Unload(bool& /*cancel*/) { w_.showMainWindow(); }

void Analysis::buttonClose_Click() {
    w_.state.analysisActive = 0;
    unload();
}

// ---- the question list --------------------------------------------------------------------------

void Analysis::resetSelections() {
    for (int i = 1; i <= 5; ++i) labelSelected(i).setCaption("");
    auto& s = selected();
    // The slots are zeroed directly as well as through the labels' change event, so the result
    // doesn't depend on an event being raised for a caption that was already empty.
    for (int i = 1; i <= 5; ++i) s[static_cast<std::size_t>(i)] = 0;
    for (int i = 1; i <= 5; ++i) textBoxQQInterval(i).setText("");
    // The pick count must fall together with the labels, otherwise the next pick would land in a
    // later slot or be refused as over the limit.
    w_.program.pickedQuestionCount = 0;
}

void Analysis::buttonClearQSelected_Click() { resetSelections(); }

void Analysis::radioButtonAnalysis_Click(int kind) { fillQuestionList(static_cast<int16_t>(kind)); }

void Analysis::fillQuestionList(int16_t kind) {
    core::SurveySession& survey = w_.survey;
    const core::QuestionTables& tables = survey.tables;
    const int n = tables.questionCount();
    for (int i = 1; i <= 5; ++i) textBoxQQInterval(i).setVisible(false);
    const bool picking = kind != KindFrequency;
    buttonSelectQuestion.setEnabled(picking);
    buttonClearQSelected.setEnabled(picking);
    // Must come before the list is filled: for a frequency the loop below writes the question
    // numbers into the same slots that this clears.
    resetSelections();

    if (kind == KindFrequency) {
        frameHierarchyFQ.setCaption("Automatic Select");
        frameHierarchyFQ.setVisible(true);
        frameHierarchyBC.setVisible(false);
    } else {
        const bool banner = kind == KindBanner, cross = kind == KindCrossTable;
        labelQuestionPrimary.setVisible(banner || cross);
        labelQuestionSecondary.setVisible(cross);
        labelQuestionTertiary.setVisible(cross);
        labelSelected(4).setVisible(!cross);
        labelSelected(5).setVisible(!cross);
        frameHierarchyBC.setCaption(kind == KindMultiField ? "Question  Grouping" : "Question Hierarchy");
        frameHierarchyBC.setVisible(true);
        frameHierarchyFQ.setVisible(false);
        if (kind == KindMultiField)
            for (int i = 1; i <= 5; ++i) {
                textBoxQQInterval(i).setVisible(true);
                textBoxQQInterval(i).setText("");
            }
    }
    w_.state.analysisKind = kind;
    listBoxQuestionsSelected.clear();

    auto& s = selected();
    int16_t added = 0;
    for (int q = 1; q <= n; ++q) {
        const auto qi = static_cast<std::size_t>(q);
        const int16_t type = tables.questionTypes[qi];
        if (kind == KindMultiField) {
            if (type != core::multiField) continue;
            // The limits come from the question's record; the last one read stays current.
            if (core::loadQuestion(survey, q, false) != core::ReadStatus::Read) continue;
            const core::QuestionRecord& r = survey.question.questionRecord;
            // Only fields of this type are offered. The limits are appended after the label, so
            // leadingQuestion still finds the number at the front of the line.
            if (r.fieldType != 2) continue;
            listBoxQuestionsSelected.addItem(tables.questionLabels[qi] + " (Min = " + basic::generalDouble(r.minValue) +
                                             " to Max = " + basic::generalDouble(r.maxValue) + ")");
            continue;
        }
        if (!questionEligible(kind, type, tables.fieldTypes[qi])) continue;
        listBoxQuestionsSelected.addItem(tables.questionLabels[qi]);
        if (kind == KindFrequency) {
            ++added;
            // The frequency has no pick limit, so the vector grows as needed: with seven entries,
            // slots 0 to 6, the seventh eligible question makes it eight.
            if (s.size() <= static_cast<std::size_t>(added)) s.resize(static_cast<std::size_t>(added) + 1, 0);
            s[static_cast<std::size_t>(added)] = static_cast<int16_t>(q);
        }
    }
    // The other kinds get their count from the filled slots when the analysis starts. The
    // frequency keeps this one, and 0 makes the start button refuse to run.
    if (kind == KindFrequency) w_.state.selectedCount = added;

    if (listBoxQuestionsSelected.listCount() > 0) {
        // The first line is highlighted so that Select and Show have a question to work on at
        // once.
        listBoxQuestionsSelected.setListIndex(0);
    } else {
        host().msgBox(noQuestionsMessage(kind), forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Response Information Message");
    }
}

// ---- picking ------------------------------------------------------------------------------------

void Analysis::listBoxQuestionsSelected_DblClick() { buttonSelectQuestion_Click(); }

void Analysis::buttonSelectQuestion_Click() {
    if (listBoxQuestionsSelected.listCount() == 0 || listBoxQuestionsSelected.listIndex() < 0) return;
    const int16_t kind = w_.state.analysisKind;
    if (kind == KindFrequency) return;
    int16_t& picked = w_.program.pickedQuestionCount;
    // The slot number comes from this count, so the limit must not exceed the five labels that
    // exist. A cross table stops at three, matching its row, column and layer.
    if (picked >= pickLimit(kind) || picked < 0) return;
    const int16_t q = leadingQuestion(listBoxQuestionsSelected.text());
    if (q == 0) return;
    ++picked;
    const int n = picked;
    // Setting the caption also stores the pick: labelSelected_Change reads the number back into
    // the slot of the same index. A question picked again simply takes another slot.
    labelSelected(n).setCaption(std::to_string(q));
    if (kind != KindMultiField) return;

    core::SurveySession& survey = w_.survey;
    if (core::loadQuestion(survey, q, false) != core::ReadStatus::Read) return;
    const core::QuestionRecord& r = survey.question.questionRecord;
    const auto ni = static_cast<std::size_t>(n);
    // The limits are kept per slot, not per question, because buttonDoAnalysis_Click later works
    // out the group width from the slot's start, end and count.
    w_.state.intervalStarts[ni] = static_cast<float>(r.minValue);
    w_.state.intervalEnds[ni] = static_cast<float>(r.maxValue);
    textBoxQQInterval(n).setText(proposedIntervalCount(r.minValue, r.maxValue));
}

void Analysis::labelSelected_Change(int index) {
    auto& s = selected();
    s[static_cast<std::size_t>(index)] = leadingQuestion(labelSelected(index).caption());
}

void Analysis::textBoxQQInterval_Change(int index) {
    double typed = 0;
    try {
        typed = basic::val(textBoxQQInterval(index).text());
    } catch (const basic::BasicError&) {
        typed = IntervalLimit + 1;   // a number beyond every range is above the limit too
    }
    if (typed > IntervalLimit) {
        // The replacement text equals the limit and so passes the check above; a further change
        // event raised by it ends without a second message. Small or empty entries are let through
        // while the user types and are raised to 2 at the start.
        textBoxQQInterval(index).setText("101");
        host().msgBox("Maximum groups must be 101 or less.", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Invalid Grouping Value");
    }
}

void Analysis::radioButtonPercent_Click(int /*index*/) {
    // Reads option 0 itself instead of the index, so the stored base follows what the window
    // shows.
    w_.state.percentOfEligible = radioButtonPercent(0).value() ? -1 : 0;
}

void Analysis::buttonShowQuestion_Click() {
    if (w_.survey.surveyHeader.respondentCount <= 0) {
        host().msgBox("There are no responses to display. ", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Question Information Message");
        return;
    }
    if (listBoxQuestionsSelected.listCount() == 0) return;
    host().setPointer(forms::Pointer::Hourglass);
    const int16_t q = leadingQuestion(listBoxQuestionsSelected.text());
    // The callback is optional, and a line without a leading number gives 0; in both cases only
    // the pointer changes and nothing is shown.
    if (w_.program.showQuestion && q > 0) w_.program.showQuestion(q);
    host().setPointer(forms::Pointer::Default);
}

// ---- starting -----------------------------------------------------------------------------------

void Analysis::buttonDoAnalysis_Click(int index) {
    AnalysisState& st = w_.state;
    auto& s = selected();
    if (st.analysisKind != KindFrequency) {
        int16_t count = 0;
        // Recounted from the slots rather than taken from the pick count, and only over the five
        // pick slots, so longer leftovers of an earlier frequency don't count.
        for (int i = 1; i <= 5; ++i)
            if (s[static_cast<std::size_t>(i)] != 0) ++count;
        st.selectedCount = count;
    }
    // A banner of one question is a frequency; a cross table of one or two is a frequency or a banner.
    if (st.analysisKind == KindBanner && st.selectedCount == 1) st.analysisKind = KindFrequency;
    if (st.analysisKind == KindCrossTable && st.selectedCount == 1) st.analysisKind = KindFrequency;
    if (st.analysisKind == KindCrossTable && st.selectedCount == 2) st.analysisKind = KindBanner;

    if (st.selectedCount == 0) {
        host().msgBox("No valid question numbers have been selected.\r\nPlease try again or select Cancel to Quit.",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Selection Information");
        return;
    }

    // These are positions among the selected questions, not question numbers, and 0 means the axis
    // is not used. A three-question cross table gets 1, 2 and 3; a banner gets 1 and 2, with no
    // layer.
    st.rowQuestionIndex = 1;
    st.columnQuestionIndex = 0;
    st.layerQuestionIndex = 0;
    switch (st.analysisKind) {
        case KindBanner:
        case KindCrossTable:
            st.crossedAnalysis = -1;
            if (st.selectedCount >= 2) st.columnQuestionIndex = 2;
            if (st.analysisKind == KindCrossTable && st.selectedCount >= 3) st.layerQuestionIndex = 3;
            break;
        case KindMultiField:
            st.crossedAnalysis = 0;
            for (int i = 1; i <= st.selectedCount && i <= MaxSelectedQuestions; ++i) {
                const auto ii = static_cast<std::size_t>(i);
                double typed = 0;
                try {
                    // Halves round to the even number, so 4.5 becomes 4 groups. An empty box reads
                    // as 0 and is raised to 2 by the clamp, which also keeps the divisor below
                    // from being zero.
                    typed = basic::roundHalfEven(basic::val(textBoxQQInterval(i).text()));
                } catch (const basic::BasicError&) {
                    typed = IntervalLimit;
                }
                const int groups = static_cast<int>(std::clamp(typed, 2.0, static_cast<double>(IntervalLimit)));
                st.intervalCounts[ii] = static_cast<int16_t>(groups);
                // Counts both ends, as proposedIntervalCount does: limits 1 to 100 with 10 groups
                // give 100 / 10 = 10 per group. A range that isn't positive is replaced by 1 so
                // that the width stays above zero.
                float range = st.intervalEnds[ii] - st.intervalStarts[ii] + 1.0f;
                if (!(range > 0)) range = 1.0f;
                st.intervalWidths[ii] = range / static_cast<float>(groups);
            }
            break;
        default:
            st.crossedAnalysis = 0;
            break;
    }
    st.toQuestion = st.selectedCount;
    st.fromQuestion = 1;
    st.analysisActive = 1;
    // The button index is passed on as the output: 0 preview, 1 graph, 2 print.
    st.analysisOutput = static_cast<int16_t>(index);

    // Lets waiting events, such as repaints, be handled before the run starts.
    host().doEvents();
    AnalysisWindows& w = w_;   // this window may be hidden or gone once the run has shown its output
    const RunResult result = runAnalysis(w.state);
    if (result == RunResult::Completed && w.state.skippedValues > 0) {
        // Damaged or foreign data: the values were left out of the counts, and the user is told so.
        w.host.msgBox("Stored answers that lie outside their question's answers were counted as unanswered: " +
                          std::to_string(w.state.skippedValues),
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Analysis Information");
    }
}

}  // namespace tabulon
