#include "tabulon/keyword_chart_commands.h"

#include "core/dialogs/form_openfile.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/form_main.h"

namespace tabulon {

namespace {

// The keyword window as one of the two commands shows it. Each command sets the window up for its
// own source every time: a window still open from the other command takes this one's caption and
// question buttons.
AnalOpen& keywordWindowFor(Session& s, int16_t source, const std::string& caption) {
    s.host.setPointer(forms::Pointer::Hourglass);
    s.analysisSource = source;
    AnalOpen& window = s.keywordChart.AnalOpen.get();
    window.setCaption(caption);
    window.enableQuestionChoice();
    return window;
}

}  // namespace

void openCommentAnalysis(Session& s) {
    s.keywordChart.AnalOpen.unload();
    keywordWindowFor(s, 2, "Analysis of Comment Responses").show();
}

void openOpenEndedAnalysis(Session& s) {
    AnalOpen& window = keywordWindowFor(s, 3, "Analysis of Open Ended Responses");
    window.listBoxQuestionsAvailable.clear();
    const core::QuestionTables& t = s.tables;
    for (int q = 1; q <= t.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        if (hasVerbatimText(t.questionTypes[i], t.fieldLengths[i]))
            window.listBoxQuestionsAvailable.addItem(t.questionLabels[i]);
    }
    if (window.listBoxQuestionsAvailable.listCount() > 0) window.listBoxQuestionsAvailable.setListIndex(0);
    window.show();
}

namespace {

std::optional<std::string> chooseKeywordFile(Session& s) {
    {
        auto& dialog = s.formOpenfile.get();
        dialog.setCaption("Select a Keyword File");
        dialog.FileListBox.setPattern("*.Key");
        dialog.TextBox.setText("*.Key");
        dialog.TextBox.selectAll();
    }
    s.formOpenfile->showModal();
    s.formOpenfile.unload();
    if (s.openFile.fileChosen != -1) return std::nullopt;
    s.openFile.fileChosen = 0;
    s.host.doEvents();
    return s.openFile.chosenPath();
}

}  // namespace

void connectKeywordChartCommands(Session& s) {
    // The chart window's load runs event passes: a close or a reset in one of them leaves nothing
    // to show.
    s.analysis.outputs.showGraph = [&s] {
        s.keywordChart.GraphWIN.get();
        if (!s.analysis.countsGone()) s.keywordChart.GraphWIN->show();
        if (s.analysis.countsGone()) s.keywordChart.GraphWIN.unload();
    };

    s.keywordChart.printSettings = &s.printSettings;
    KeywordChartWindows::Hooks& h = s.keywordChart.hooks;
    h.mainWindow = [&s]() -> forms::Form* { return s.formMain.ifLoaded(); };
    h.chooseKeywordFile = [&s] { return chooseKeywordFile(s); };
    h.surveyPath = [&s] { return s.sdbPath; };
    h.runAnalysis = [&s] { runAnalysis(s.analysis); };
    h.showQuestion = [&s](int16_t question) {
        if (s.showQuestion) s.showQuestion(question);
    };
    h.showOutputChooser = [&s] { showOutputChooser(s.analysisWindows); };
    h.printGraphDialog = [&s] { return s.analysisWindows.showPrintGraph(s.keywordChart.GraphWIN.ifLoaded()); };
    h.showSetupWindow = [&s](bool visible) {
        if (auto* f = s.analysisWindows.Analysis.ifLoaded()) visible ? f->show() : f->hide();
    };
    s.analysisWindows.keywordWindow = [&s]() -> forms::Form* { return s.keywordChart.AnalOpen.ifLoaded(); };
}

}  // namespace tabulon
