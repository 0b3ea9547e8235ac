#pragma once
// The state of the analysis program's tabulation: the settings a set-up window leaves for a run,
// the per-question work tables, the two count tables every output reads, and the links to the
// outputs. One AnalysisState belongs to the program's state object; it works on that program's
// open survey (core::SurveySession: files, header, question tables, the loaded respondent and
// `analysisSource`) and reports progress through the program's `Status` window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/status.h"
#include "core/survey_session.h"
#include "platform/forms/forms.h"
#include "tabulon/analysis/count_table.h"

namespace tabulon {

inline constexpr int MaxSelectedQuestions = 5;     // banner, cross table, ranking, multi-field
inline constexpr int MaxAnswerNumber = 115;        // banner rows and frequencies
inline constexpr int MaxItems = 24;                // ranking items and ranks, multi-field fields
inline constexpr int MaxValueGroups = 101;         // multi-field value groups

enum AnalysisKind : int16_t {
    KindBanner = 1,
    KindCrossTable = 2,
    KindFrequency = 3,
    KindRanking = 5,
    KindMultiField = 6,
};

enum AnalysisOutput : int16_t { OutputPreview = 0, OutputChart = 1, OutputPrint = 2 };

// What the frequency print dialog is given before it is shown.
struct FrequencyPrintSetup {
    std::string caption;             // "Print Frequency"
    int16_t rangeQuestion = 0;       // one selected question: both range boxes get its number; else 0
    bool topTwoChecked = false;      // checkBoxTopTwo (made visible)
    int16_t topTwoSingle = 1, topTwoRating = 1, topTwoScroll = 1, topTwoDual = 1;
};

// The windows the run hands over to. Each is optional: an unset dialog counts as Cancel, an unset
// output does nothing.
struct AnalysisOutputs {
    // The print dialogs, shown modally and unloaded; they answer whether OK was pressed (and may
    // change fromQuestion / toQuestion).
    std::function<bool(const FrequencyPrintSetup&)> frequencyPrintDialog;   // PrintResults
    std::function<bool()> tablePrintDialog;                                 // PrintTables
    std::function<void()> previewAnalysisReport;
    std::function<void()> showGraph;                                        // GraphWIN, modeless
    std::function<void()> printFrequencyReport;
    std::function<void()> printAnalysisTables;
};

// How a pass that counts in blocks of respondents is cut up (frequency_blocks.h); the defaults
// suit the machine, tests make blocks small.
struct BlockPassTuning {
    int threads = 0;                 // 0: the machine's processors, at most 4
    int32_t blockRecords = 0;        // respondents a block; 0: about 256 KiB of records
    int32_t smallestBlockPass = 4;   // fewer blocks than this: counted respondent by respondent
};

struct AnalysisState {
    AnalysisState(core::SurveySession& survey, core::ProgressLink& progress,
                  forms::FormRef<core::Status>& status)
        : survey(survey), progress(progress), Status(status) {}
    AnalysisState(const AnalysisState&) = delete;
    AnalysisState& operator=(const AnalysisState&) = delete;

    core::SurveySession& survey;             // its analysisSource: 1 answers, 2 comments, 3 open-ended
    core::ProgressLink& progress;            // cancelRequested, setMainMenus
    forms::FormRef<core::Status>& Status;

    // ---- set by the set-up windows before a run ----
    int16_t analysisActive = 0;
    int16_t analysisKind = 0;                // AnalysisKind
    int16_t analysisOutput = 0;              // AnalysisOutput
    std::vector<int16_t> selectedQuestions = std::vector<int16_t>(MaxSelectedQuestions + 1, 0);
    int16_t selectedCount = 0;
    int16_t rowQuestionIndex = 0, columnQuestionIndex = 0, layerQuestionIndex = 0;
    // -1 when the analysis crosses questions (banner, cross table; set at each start), and while
    // a chart shows the primary question's own distribution as its first data set (the chart
    // window's "Graph Primary" switches it).
    int16_t crossedAnalysis = 0;
    // Multi-field grouping by selection position 0..5: groups, width of a group, first value.
    std::vector<int16_t> intervalCounts = std::vector<int16_t>(MaxSelectedQuestions + 1, 0);
    std::vector<float> intervalWidths = std::vector<float>(MaxSelectedQuestions + 1, 0.0f);
    std::vector<float> intervalStarts = std::vector<float>(MaxSelectedQuestions + 1, 0.0f);
    // The largest value of each multi-field position's question (the set-up window reads it when
    // a question is picked).
    std::vector<float> intervalEnds = std::vector<float>(MaxSelectedQuestions + 1, 0.0f);
    // Keyword analyses: keywords 1..keywordCount (entry 0 unused).
    std::vector<std::string> keywords = std::vector<std::string>(1);
    int16_t keywordCount = 0;
    int16_t matchWordBoundary = 1, countMultipleInstances = 1;
    // Frequency print dialog presets.
    int16_t includeTopTwo = 0;
    int16_t topTwoSingle = 1, topTwoRating = 1, topTwoScroll = 1, topTwoDual = 1;

    // ---- per question number 0..N ----
    std::vector<int16_t> categoryCounts;
    std::vector<std::string> questionKeywords;
    std::vector<int16_t> rowLabelWidths;     // keyword analyses: set by the keyword window

    // ---- written by the run ----
    std::vector<int32_t> selectedAnswerValues;    // 0..selectedCount
    CrossCounts crossCounts;
    BaseCounts baseCounts;
    int32_t fromQuestion = 0, toQuestion = 0;
    int16_t printDialogAccepted = 0;
    int16_t previewResumeRow = 1, previewResumeQuestion = 1, previewResumeBlock = 1;
    // Lines of the resumed block already shown: a block too long for one chunk is shown in parts
    // (0 = from the block's first line).
    int32_t previewResumeLine = 0;
    // Percent base of the reports: -1 eligible respondents, 0 respondents that answered.
    int16_t percentOfEligible = 0;
    // Printed tables: lines counted on the page, page number, x positions of the columns
    // (element 0 the table's left edge), set by the table print dialog's layout.
    int16_t lineCount = 0, pageNumber = 0;
    std::vector<float> columnPositions = std::vector<float>(117, 0.0f);
    // Stored values that lay outside their question's range (damaged or foreign data) and were
    // therefore counted as unanswered in the last run.
    int32_t skippedValues = 0;
    bool passRunning = false;                // a run is counting; a second run is refused
    // The survey generation the counts belong to (taken as each run begins).
    uint32_t countedGeneration = 0;
    BlockPassTuning pass;

    AnalysisOutputs outputs;

    // The question number at selection position s (0 when s is not a filled position).
    int16_t questionAt(int s) const;
    // Sizes the per-question tables for the survey's questions, keeping what they hold.
    void sizeQuestionTables();
    // The output chooser's Finished: no analysis is active and both tables shrink to one cell.
    void finishAnalysis();
    // A new report preview begins at the first block.
    void startNewPreview();
    // The survey the counts were made from was closed or reset since (in any event pass of the
    // run or of an output): the outputs deliver nothing from them.
    bool countsGone() const { return survey.surveyGeneration != countedGeneration; }
};

}  // namespace tabulon
