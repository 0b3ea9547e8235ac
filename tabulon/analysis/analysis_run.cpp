#include "tabulon/analysis/analysis_run.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/dialogs/event_pacer.h"
#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/counting_rules.h"
#include "tabulon/analysis/frequency_blocks.h"
#include "tabulon/analysis/keyword_matching.h"

namespace tabulon {

namespace {

bool keywordSource(const AnalysisState& state) {
    return state.survey.analysisSource == 2 || state.survey.analysisSource == 3;
}

int16_t categoryCountAt(const AnalysisState& state, int index) {
    const int q = state.questionAt(index);
    if (q == 0 || static_cast<std::size_t>(q) >= state.categoryCounts.size()) return 0;
    return state.categoryCounts[static_cast<std::size_t>(q)];
}

// Whether the set-up left a selection the run can count without leaving its tables.
bool selectionIsSound(const AnalysisState& state) {
    const int n = state.survey.tables.questionCount();
    const int count = state.selectedCount;
    if (count < 1 || static_cast<std::size_t>(count) >= state.selectedQuestions.size()) return false;
    for (int s = 1; s <= count; ++s) {
        const int q = state.selectedQuestions[static_cast<std::size_t>(s)];
        if (q < 1 || q > n) return false;
    }
    switch (state.analysisKind) {
        case KindBanner:
        case KindRanking:
        case KindMultiField:
            if (count > MaxSelectedQuestions) return false;
            break;
        case KindCrossTable:
            if (count > 3) return false;
            break;
        case KindFrequency:
            break;
        default:
            return false;   // no such analysis: nothing to count
    }
    for (int index : {state.rowQuestionIndex, state.columnQuestionIndex, state.layerQuestionIndex})
        if (index < 0 || index > count) return false;
    if (keywordSource(state) &&
        (state.keywordCount < 0 || static_cast<std::size_t>(state.keywordCount) >= state.keywords.size()))
        return false;
    return true;
}

// Clears the progress window and the running flag however the run ends.
struct PassGuard {
    AnalysisState& state;
    ~PassGuard() {
        state.passRunning = false;
        state.survey.answers.noMoreRespondents = 0;
        if (state.Status.isLoaded()) state.Status.unload();
    }
};

bool printsFrequencyReport(const AnalysisState& state) {
    return state.analysisKind == KindFrequency ||
           (state.analysisKind != KindRanking && state.analysisKind != KindMultiField && state.selectedCount == 1);
}

}  // namespace

std::string intervalText(int group, float start, float width, int groupCount) {
    // The ends are evaluated as 4-byte floats, then taken down to whole numbers.
    const float lower = start + static_cast<float>(group - 1) * width;
    if (groupCount > 20) return basic::generalDouble(std::floor(static_cast<double>(lower)));
    const float upper = start + static_cast<float>(group) * width;
    return basic::generalDouble(std::floor(static_cast<double>(lower) + 0.9)) + " to " +
           basic::generalDouble(std::floor(static_cast<double>(upper) - 0.0001));
}

std::string intervalRowLabel(int question, int group, float start, float width, int groupCount) {
    return std::to_string(question) + "-" + std::to_string(group) + "   " +
           intervalText(group, start, width, groupCount);
}

std::string progressText(int32_t currentRespondent, int32_t respondentCount) {
    long long percent = 0;
    if (respondentCount > 0)
        percent = static_cast<long long>(
            std::floor(static_cast<double>(currentRespondent) / static_cast<double>(respondentCount) * 100.0));
    return basic::strLong(percent) + "%";
}

RunResult buildRowHeadings(AnalysisState& state) {
    core::SurveySession& survey = state.survey;
    state.sizeQuestionTables();
    auto& labels = survey.question.answerLabels;
    const auto& answerCounts = survey.tables.answerCounts;

    if (!keywordSource(state)) {
        labels.fill(std::string());
        for (int s = 1; s <= state.selectedCount; ++s) {
            const auto q = static_cast<std::size_t>(state.questionAt(s));
            state.categoryCounts[q] = answerCounts[q];
        }
        for (int s = 1; s <= state.selectedCount; ++s) {
            const int16_t q = state.questionAt(s);
            const auto qi = static_cast<std::size_t>(q);
            if (core::selectQuestion(survey, q) != core::ReadStatus::Read) return RunResult::QuestionUnread;
            core::joinScaleEndLabels(survey.question);
            state.questionKeywords[qi] = basic::rtrim(survey.question.questionRecord.keyword);
            std::size_t widest = 0;
            if (state.analysisKind == KindMultiField) {
                const float start = state.intervalStarts[static_cast<std::size_t>(s)];
                const float width = state.intervalWidths[static_cast<std::size_t>(s)];
                const int groups = std::clamp<int>(state.intervalCounts[static_cast<std::size_t>(s)], 1, MaxValueGroups);
                for (int g = 1; g <= groups; ++g)
                    widest = std::max(widest, intervalRowLabel(q, g, start, width, groups).size());
                widest += 9;   // "9999-xx " and one more
                const std::size_t heading = 1 + std::to_string(q).size() + 2 + state.questionKeywords[qi].size() + 1;
                widest = std::max(widest, heading);
            } else {
                const int n = std::min<int>(answerCounts[qi], MaxAnswerNumber);
                for (int a = 1; a <= n; ++a) widest = std::max(widest, labels[static_cast<std::size_t>(a)].size());
            }
            state.rowLabelWidths[qi] = static_cast<int16_t>(std::min<std::size_t>(widest, INT16_MAX));
        }
        return RunResult::Completed;
    }

    for (int s = 1; s <= state.selectedCount; ++s)
        state.categoryCounts[static_cast<std::size_t>(state.questionAt(s))] = state.keywordCount;
    if (survey.analysisSource == 2) {
        state.questionKeywords[1] = "Comment Analysis";
    } else {
        for (int s = 1; s <= state.selectedCount; ++s) {
            const int16_t q = state.questionAt(s);
            if (core::selectQuestion(survey, q) != core::ReadStatus::Read) return RunResult::QuestionUnread;
            state.questionKeywords[static_cast<std::size_t>(q)] = basic::rtrim(survey.question.questionRecord.keyword);
        }
    }
    // The keywords are the row labels of every output (as many as the label table holds).
    labels.fill(std::string());
    for (int k = 1; k <= std::min<int>(state.keywordCount, MaxAnswerNumber); ++k)
        labels[static_cast<std::size_t>(k)] = state.keywords[static_cast<std::size_t>(k)];
    return RunResult::Completed;
}

void createCountTables(AnalysisState& state) {
    const int count = state.selectedCount;
    const int c1 = categoryCountAt(state, state.rowQuestionIndex);
    const int c2 = categoryCountAt(state, state.columnQuestionIndex);
    const int c3 = categoryCountAt(state, state.layerQuestionIndex);
    switch (state.analysisKind) {
        case KindBanner:
            state.crossCounts.resize({count, MaxAnswerNumber, c1 + 1});
            state.baseCounts.resize({count, c1 + 1});
            break;
        case KindCrossTable:
            state.crossCounts.resize({c3 + 1, c2 + 1, c1 + 1});
            state.baseCounts.resize({std::max(3, c2), c1});
            break;
        case KindFrequency:
            state.crossCounts.resize({0, count, keywordSource(state) ? int{state.keywordCount} : MaxAnswerNumber});
            state.baseCounts.resize({count, 0});
            break;
        case KindRanking:
            state.crossCounts.resize({count, MaxItems, MaxItems});
            state.baseCounts.resize({count, MaxItems});
            break;
        case KindMultiField:
            state.crossCounts.resize({count, MaxItems, MaxValueGroups});
            state.baseCounts.resize({count, MaxValueGroups});
            break;
        default:
            state.crossCounts.shrink();
            state.baseCounts.shrink();
            break;
    }
}

void countLoadedRespondent(AnalysisState& state) {
    setSelectedAnswerValues(state);
    state.crossCounts.add(0, 0, 0);
    switch (state.analysisKind) {
        case KindBanner: countBanner(state); break;
        case KindCrossTable: countCrossTable(state); break;
        case KindFrequency:
            if (keywordSource(state))
                countKeywords(state);
            else
                countFrequency(state);
            break;
        case KindRanking: countRanking(state); break;
        case KindMultiField: countMultiField(state); break;
        default: break;
    }
}

bool askPrintOptions(AnalysisState& state, bool frequency) {
    state.fromQuestion = 1;
    state.toQuestion = state.selectedCount;
    state.survey.host.setPointer(forms::Pointer::Hourglass);
    bool accepted = false;
    if (frequency) {
        FrequencyPrintSetup setup;
        setup.caption = "Print Frequency";
        if (state.selectedCount == 1) setup.rangeQuestion = state.questionAt(1);
        setup.topTwoChecked = state.includeTopTwo == -1;
        setup.topTwoSingle = state.topTwoSingle;
        setup.topTwoRating = state.topTwoRating;
        setup.topTwoScroll = state.topTwoScroll;
        setup.topTwoDual = state.topTwoDual;
        if (state.outputs.frequencyPrintDialog) accepted = state.outputs.frequencyPrintDialog(setup);
    } else if (state.outputs.tablePrintDialog) {
        accepted = state.outputs.tablePrintDialog();
    }
    state.printDialogAccepted = accepted ? -1 : 0;
    return accepted;
}

// The progress window of a counting pass, with its Cancel button.
void showPassStatus(AnalysisState& state) {
    core::Status& status = state.Status.get();
    status.setCaption("Analysis Report Status");
    status.labelProcessingStatus.setCaption("Processing Categories");
    status.buttonCancelPrint.setVisible(true);
    status.labelProcessingQuestion.setCaption("0%");
    status.labelProcessingQuestion.setVisible(true);
    status.labelProcessingTopCat.setVisible(false);
    status.labelProcessingSubCat.setVisible(false);
    status.beginWork();   // clears cancelRequested, takes the menus away, holds other input
}

// The pass respondent by respondent; false when it was cancelled. Only the answers the counting
// reads are loaded: those of the selected questions, and the comment for a keyword analysis of
// comments.
bool countRespondentByRespondent(AnalysisState& state, const std::function<bool()>& visit) {
    core::SurveySession& survey = state.survey;
    core::WorkingAnswers& answers = survey.answers;
    std::vector<int> counted;
    for (int s = 1; s <= state.selectedCount; ++s) counted.push_back(state.questionAt(s));
    core::RespondentScan scan(survey, std::move(counted), survey.analysisSource == 2);
    // A frequency of fixed-choice answers counts straight from the stored records.
    std::optional<FrequencyTally> tally;
    if (state.analysisKind == KindFrequency && !keywordSource(state)) {
        tally.emplace(state);
        scan.setDirectQuestions(tally->directQuestions());
    }
    for (;;) {
        // The clock itself is read every 64 respondents.
        if (answers.currentRespondent % 64 == 0 && !visit()) return false;
        if (scan.next() == core::ReadStatus::Finished) break;
        // A record that could not be read whole still counts as read (its answers are empty).
        if (tally && scan.record())
            tally->count(scan.record());
        else
            countLoadedRespondent(state);
    }
    return true;
}

// The counts go where the user asked: the preview, a chart or the printer.
void deliverOutput(AnalysisState& state) {
    switch (state.analysisOutput) {
        case OutputPreview:
            state.startNewPreview();
            if (state.outputs.previewAnalysisReport) state.outputs.previewAnalysisReport();
            break;
        case OutputChart:
            if (state.outputs.showGraph) state.outputs.showGraph();
            break;
        case OutputPrint:
            if (printsFrequencyReport(state)) {
                if (state.outputs.printFrequencyReport) state.outputs.printFrequencyReport();
            } else if (state.outputs.printAnalysisTables) {
                state.outputs.printAnalysisTables();
            }
            break;
        default:
            break;
    }
}

RunResult runAnalysis(AnalysisState& state) {
    if (state.analysisActive == 0) return RunResult::NotActive;
    // One pass at a time: a second run would re-create the tables under the running one.
    if (state.passRunning || !selectionIsSound(state)) return RunResult::Refused;
    core::SurveySession& survey = state.survey;
    forms::Host& host = survey.host;
    // The survey counted is the one open when the run began: a close or a reset in any event
    // pass of the run or of its output ends it without output (the windows it would show went
    // with the survey).
    state.countedGeneration = survey.surveyGeneration;
    const auto surveyGone = [&] { return state.countsGone(); };

    state.selectedAnswerValues.assign(static_cast<std::size_t>(state.selectedCount) + 1, 0);
    if (const RunResult r = buildRowHeadings(state); r != RunResult::Completed) return r;
    createCountTables(state);
    state.skippedValues = 0;

    if (state.analysisOutput == OutputPrint) {
        const bool accepted = askPrintOptions(state, printsFrequencyReport(state));
        if (!state.outputs.frequencyPrintDialog && !state.outputs.tablePrintDialog)
            host.setPointer(forms::Pointer::Default);
        if (surveyGone()) return RunResult::SurveyGone;
        if (!accepted) return RunResult::PrintCancelled;
    }

    state.passRunning = true;
    PassGuard guard{state};
    showPassStatus(state);

    core::WorkingAnswers& answers = survey.answers;
    answers.noMoreRespondents = 0;
    answers.currentRespondent = 0;
    // The window is brought up to date and Cancel is looked at every few tens of milliseconds,
    // not for every respondent: a pass over a million respondents must not spend its time in the
    // window system.
    core::EventPacer pacer(host);
    const std::function<bool()> visit = [&] {
        if (!pacer.due()) return true;
        host.doEvents();
        if (surveyGone()) return false;
        if (core::Status* shown = state.Status.ifLoaded())
            shown->labelProcessingQuestion.setCaption(
                progressText(answers.currentRespondent, survey.surveyHeader.respondentCount));
        return state.progress.cancelRequested != -1;   // on Cancel the guard unloads Status
    };
    // A frequency of fixed-choice answers over many respondents counts whole blocks, several at once.
    const bool counted = countsInBlocks(state) ? countFrequencyInBlocks(state, visit) != BlockPassEnd::Cancelled
                                               : countRespondentByRespondent(state, visit);
    if (!counted) return surveyGone() ? RunResult::SurveyGone : RunResult::Cancelled;
    if (core::Status* shown = state.Status.ifLoaded())
        shown->labelProcessingQuestion.setCaption(progressText(answers.currentRespondent, survey.surveyHeader.respondentCount));
    answers.noMoreRespondents = 0;
    state.Status.unload();
    state.passRunning = false;
    host.doEvents();
    if (surveyGone()) return RunResult::SurveyGone;

    deliverOutput(state);
    return surveyGone() ? RunResult::SurveyGone : RunResult::Completed;
}

}  // namespace tabulon
