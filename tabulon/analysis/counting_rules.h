#pragma once
// Counting one loaded respondent into the count tables by the rules of the analysis kind:
// banner, cross table, frequency of fixed-choice answers, ranking and multi-field. Every stored
// value is checked against its question's range before it indexes a table; a value outside it
// counts as unanswered for that question and is added to `skippedValues`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// The categories an answer of one selected position is counted under, held without allocating:
// an analysis pass finds them for every answer of every respondent.
struct AnswerPositions {
    class List {
    public:
        void push_back(int a) {
            if (size_ < items_.size()) items_[size_++] = a;
        }
        const int* begin() const { return items_.data(); }
        const int* end() const { return items_.data() + size_; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        int front() const { return items_[0]; }

    private:
        std::array<int, MaxAnswerNumber + 1> items_;   // the first size_ hold answers
        std::size_t size_ = 0;
    };
    bool answered = false;
    List positions;     // in increasing answer order (dual scale: column 1, column 2)
};

// Sets selectedAnswerValues(s) of every position from the loaded respondent: the stored value
// for question types 1, 2, 3, 4 and 8, else 0.
void setSelectedAnswerValues(AnalysisState& state);

// The category a stored value of a question with one answer (single choice, rating, slider) is
// counted under: 1..n, 0 when unanswered, -1 when outside the question's range.
inline int singleAnswerPosition(int32_t value, int n) {
    if (value == 0) return 0;
    return value >= 1 && value <= n ? static_cast<int>(value) : -1;
}

// A frequency analysis of fixed-choice answers counted respondent by respondent: the answers of
// questions with one answer are read where they lie in the stored record, the others (multiple
// choice, dual scale) through the working answers. Same counts as countFrequency.
class FrequencyTally {
public:
    explicit FrequencyTally(AnalysisState& state);   // after the count tables are created
    // The questions read straight from the record.
    std::vector<int> directQuestions() const;
    // Counts one respondent (its eligible count included) from its stored record.
    void count(const char* record);

private:
    struct Direct {
        int s, n;
        std::size_t valueOffset;
        int32_t* base;     // baseCounts(s, 0)
        int32_t* row;      // crossCounts(0, s, 0): the answer's count is row[answer]
    };
    AnalysisState& state_;
    std::vector<Direct> direct_;
    std::vector<int> loaded_;      // selection positions counted through the working answers
};

// Whether position s is answered and its answer positions, each checked against the question's
// answer count (and the table's 115). Out of range: not answered, and one skipped value.
AnswerPositions answerPositionsAt(AnalysisState& state, int s);

// Counts the loaded respondent (its eligible count excepted) by analysisKind for fixed-choice
// answers.
void countBanner(AnalysisState& state);
void countCrossTable(AnalysisState& state);
void countFrequency(AnalysisState& state);
void countRanking(AnalysisState& state);
void countMultiField(AnalysisState& state);

// Slot `slot` (1-based) of `width` characters of a stored text, trailing blanks removed.
std::string slotText(const std::string& text, int slot, int width);
// A rank as stored in a ranking slot: its leading number rounded down; blank or unreadable 0.
int32_t rankOfSlot(const std::string& slot);

// The value group (1..groupCount) of a multi-field value: floor((W + (v - S)) / W) with the
// group width and start held as 4-byte floats. Above the top group: the top group. Below the
// first group (values under the question's minimum): the first group. A width that is not above
// 0 puts every value in the first group.
int multiFieldGroup(double value, float start, float width, int groupCount);

}  // namespace tabulon
