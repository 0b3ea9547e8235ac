#pragma once
// The keyword analysis window: sets up a keyword analysis of the respondents' comments or of the
// open texts of chosen questions. The user picks the questions (open texts only), builds, types,
// loads or saves a keyword list, sets the three matching options and starts the analysis with
// the report preview, a chart or the printed report.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tabulon/analysis/keyword_chart_windows.h"

namespace tabulon {

class AnalOpen : public forms::Form {
public:
    AnalOpen(forms::Host& host, KeywordChartWindows& windows);

    forms::Frame frameSelection;
    forms::ListBox listBoxQuestionsAvailable;
    forms::ListBox listBoxQuestionsSelected;
    forms::CommandButton buttonSelectQuestion;
    forms::CommandButton buttonShowQuestion;
    forms::CommandButton buttonClearQSelected;
    forms::Frame frameManageKeywords;
    forms::TextBox textBoxAddKeyword;
    forms::TextBox textBoxFileName;
    forms::TextBox guageBuild;
    forms::CommandButton buttonCancelBuild;
    forms::CommandButton buttonAddKeyword;
    forms::CommandButton buttonModifyKeyword;
    forms::CommandButton buttonDeleteKeyword;
    forms::CommandButton buttonClearKeywords;
    forms::CommandButton buttonBuildKeywords;
    forms::CommandButton buttonSaveKeywords;
    forms::CommandButton buttonGetKeywords;
    forms::CommandButton buttonOkSaveFile;
    forms::CommandButton buttonCancelSaveFile;
    forms::Frame frameKeywords;
    forms::ControlArray<forms::ListBox> listBoxKeywords{frameKeywords, "listBoxKeywords", 0, 1};
    forms::CheckBox checkBoxSortKeywords;
    forms::Frame frameAnalysisOptions;
    forms::ControlArray<forms::CommandButton> buttonDoAnalysis{frameAnalysisOptions, "buttonDoAnalysis", 0, 2};
    forms::CheckBox checkBoxMultipleInstances;
    forms::CheckBox checkBoxWordBoundary;
    forms::CommandButton buttonClose;

    // The keyword list in entry order, and as shown (sorted while "Sort" is ticked).
    const std::vector<std::string>& keywordList() const { return keywords_; }
    std::vector<std::string> keywordsAsShown() const;
    // Replaces the whole list (a build, a keyword file).
    void setKeywordList(std::vector<std::string> keywords);
    // Enables the question choice (Select, Show, Reset Question Selections) for the open texts
    // and disables it for the comments, as the analysis source stands now.
    void enableQuestionChoice();

    // ---- events ----
    void Form_Load();
    void Form_Unload(bool& cancel);
    void listBoxQuestionsAvailable_DblClick();
    void buttonSelectQuestion_Click();
    void buttonShowQuestion_Click();
    void buttonClearQSelected_Click();
    void buttonAddKeyword_Click();
    void buttonModifyKeyword_Click();
    void buttonDeleteKeyword_Click();
    void buttonClearKeywords_Click();
    void listBoxKeywords_Click(int index);
    void buttonBuildKeywords_Click();
    void buttonCancelBuild_Click();
    void buttonGetKeywords_Click();
    void buttonSaveKeywords_Click();
    void buttonOkSaveFile_Click();
    void buttonCancelSaveFile_Click();
    void checkBoxWordBoundary_Click();
    void checkBoxMultipleInstances_Click();
    void checkBoxSortKeywords_Click();
    void buttonDoAnalysis_Click(int index);
    void buttonClose_Click();

private:
    forms::ListBox& shownList();
    // The entry index of row `row` of the list as shown; -1 for none.
    int entryOfShownRow(int row) const;
    std::vector<int> sortedOrder() const;
    void refillKeywordLists(int highlightEntry);
    void buildKeywordList();
    void setBuildControlsEnabled(bool on);
    int16_t questionNumberOfRow(const std::string& text) const;
    void info(const std::string& text, const std::string& title);

    KeywordChartWindows& windows_;
    std::vector<std::string> keywords_;
    bool refilling_ = false;   // the window highlights a row itself: no copy into the box

    // The steps of building the window.
    void layoutQuestionSelection();
    void layoutKeywordManagement();
    void layoutKeywordList();
    void layoutAnalysisOptions();
    void connectEvents();
};

}  // namespace tabulon
