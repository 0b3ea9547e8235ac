/*
 * Turns one respondent's answers into increments of baseCounts and crossCounts. For fixed-choice
 * questions, setSelectedAnswerValues copies the stored answers into the working values,
 * answerPositionsAt checks them and turns them into category numbers, and the banner, cross table
 * and frequency counters add those to the tables. FrequencyTally reaches the frequency counts by a
 * shorter path, reading answers directly from the raw record. Ranking and multi-field cut their
 * stored text into slots instead. Answers, ranks and groups start at 1, which leaves index 0 for
 * totals. The working values must belong to the current respondent before a counter reads them.
 */
#include "tabulon/analysis/counting_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/formats/response_file.h"
#include "core/formats/text_helpers.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

// A question number outside the table gives type 0, which falls to the default branches below and
// is counted nowhere.
int questionType(const AnalysisState& state, int q) {
    const auto& t = state.survey.tables.questionTypes;
    return q >= 1 && static_cast<std::size_t>(q) < t.size() ? t[static_cast<std::size_t>(q)] : 0;
}

// Never negative, and 0 for a missing question, so loops from 1 to this count do not run for it.
int answerCount(const AnalysisState& state, int q) {
    const auto& t = state.survey.tables.answerCounts;
    return q >= 1 && static_cast<std::size_t>(q) < t.size() ? std::max<int>(t[static_cast<std::size_t>(q)], 0) : 0;
}

int fieldLength(const AnalysisState& state, int q) {
    const auto& t = state.survey.tables.fieldLengths;
    return q >= 1 && static_cast<std::size_t>(q) < t.size() ? std::max<int>(t[static_cast<std::size_t>(q)], 0) : 0;
}

// The list grows on demand, so a reference from here holds only until a call with a higher s makes
// it grow again.
int32_t& workingValue(AnalysisState& state, int s) {
    auto& v = state.selectedAnswerValues;
    const auto i = static_cast<std::size_t>(std::max(s, 0));
    if (i >= v.size()) v.resize(i + 1, 0);
    return v[i];
}

// The static empty text gives a missing question something to refer to that outlives the call.
const std::string& storedText(const AnalysisState& state, int q) {
    static const std::string empty;
    const auto& v = state.survey.answers.verbatimTexts;
    return q >= 1 && static_cast<std::size_t>(q) < v.size() ? v[static_cast<std::size_t>(q)] : empty;
}

}  // namespace

namespace {

// The value is written even when it is 0; otherwise the previous respondent's answer would stay in
// the working value and be counted again.
void setSelectedAnswerValue(AnalysisState& state, int s) {
    const auto& chosen = state.survey.answers.chosenAnswers;
    const int q = state.questionAt(s);
    int32_t value = 0;
    switch (questionType(state, q)) {
        case core::singleChoice:
        case core::multipleChoice:
        case core::ratingScale:
        case core::scrollBar:
        case core::dualScale:
            if (static_cast<std::size_t>(q) < chosen.size()) value = chosen[static_cast<std::size_t>(q)];
            break;
        default:
            break;
    }
    workingValue(state, s) = value;
}

// The base rises once per respondent however many positions were chosen, so the category counts of
// a multiple-choice question can add up to more than its base.
void countFrequencyAt(AnalysisState& state, int s) {
    const AnswerPositions a = answerPositionsAt(state, s);
    if (!a.answered) return;
    state.baseCounts.add(s, 0);
    for (int p : a.positions) state.crossCounts.add(0, s, p);
}

}  // namespace

void setSelectedAnswerValues(AnalysisState& state) {
    for (int s = 1; s <= state.selectedCount; ++s) setSelectedAnswerValue(state, s);
}

AnswerPositions answerPositionsAt(AnalysisState& state, int s) {
    AnswerPositions out;
    const int q = state.questionAt(s);
    const int32_t v = workingValue(state, s);
    // A working value of 0 means unanswered for every type, so the list of a multiple-choice
    // question is looked at only when its chosen value is not 0.
    if (q == 0 || v == 0) return out;
    // The cap keeps positions inside the chosen array below and within what the list in
    // AnswerPositions can hold.
    const int n = std::min(answerCount(state, q), MaxAnswerNumber);
    // Every path returns `out` itself, so that the list is never copied.
    const auto skip = [&]() -> AnswerPositions& {
        ++state.skippedValues;
        return out;
    };
    switch (questionType(state, q)) {
        case core::multipleChoice: {
            // The chosen answers in increasing order, each once, as the choice flags hold them.
            std::array<bool, MaxAnswerNumber + 1> chosen{};
            core::forEachChoice(state.survey.answers.choiceLists[static_cast<std::size_t>(q)], answerCount(state, q),
                                [&](int a) {
                                    // A choice above the cap is dropped without raising
                                    // skippedValues, unlike an out-of-range value of the other
                                    // types.
                                    if (a <= n) chosen[static_cast<std::size_t>(a)] = true;
                                });
            out.answered = true;
            for (int a = 1; a <= n; ++a)
                if (chosen[static_cast<std::size_t>(a)]) out.positions.push_back(a);
            return out;
        }
        case core::dualScale: {
            // High half: the column-1 answer 1..n/2; low half: n/2 plus the column-2 answer.
            const int64_t high = static_cast<int64_t>(std::floor(static_cast<double>(v) / 65536.0));
            // For a negative value floor rounds away from zero, so the high half stays below 1 and
            // the value cannot pass as an answer: -1 gives high -1 and low 65535.
            const int64_t low = static_cast<int64_t>(v) & 0xFFFF;
            if (high == 0 || low == 0) return out;           // one column only: not answered
            const int half = n / 2;
            // Example with n = 10: 196615 is 3 x 65536 + 7, so high is 3, low is 7 and half is 5.
            // 3 lies in 1..5 and 7 in 6..10, so positions 3 and 7 are counted. With a low half of
            // 4 the whole value would be skipped, its valid high half included.
            if (high < 1 || high > half || low <= half || low > n) {
                skip();
                return out;
            }
            out.answered = true;
            out.positions.push_back(static_cast<int>(high));
            out.positions.push_back(static_cast<int>(low));
            return out;
        }
        case core::singleChoice: case core::ratingScale: case core::scrollBar: {
            const int position = singleAnswerPosition(v, n);
            if (position < 0) {
                skip();
                return out;
            }
            out.answered = true;
            out.positions.push_back(position);
            return out;
        }
        default:
            return out;
    }
}

// Position 1 is the banner and supplies the columns; positions 2 and up are the rows. A respondent
// without a banner answer enters no table cell.
void countBanner(AnalysisState& state) {
    // Every position's answer is read once per respondent; the row step reuses it for each
    // banner column.
    std::vector<AnswerPositions> answers(static_cast<std::size_t>(state.selectedCount) + 1);
    // All positions are read before the banner is tested, so an out-of-range row answer raises
    // skippedValues even when the banner is unanswered.
    for (int s = 1; s <= state.selectedCount; ++s) answers[static_cast<std::size_t>(s)] = answerPositionsAt(state, s);
    const AnswerPositions& banner = answers[1];
    if (!banner.answered) return;
    state.baseCounts.add(1, 0);

    // Each call raises baseCounts(s, 0) once, whatever the number of columns passed. The two
    // branches below differ in how often they call it.
    const auto rowStep = [&](std::span<const int> columns) {
        for (int s = 2; s <= state.selectedCount; ++s) {
            const AnswerPositions& row = answers[static_cast<std::size_t>(s)];
            if (!row.answered) continue;
            state.baseCounts.add(s, 0);
            for (int col : columns) state.baseCounts.add(s, col);
            for (int a : row.positions)
                for (int col : columns) state.crossCounts.add(s, a, col);
        }
    };

    if (questionType(state, state.questionAt(1)) == 2) {
        // A multiple-choice banner: the respondent's rows are counted once per chosen column.
        for (int col : banner.positions) {
            // Overwriting the working value does not disturb the rows, because their answers were
            // already read into the list above. Example: banner choices 2 and 5 with row answer 3
            // raise baseCounts(s, 0) by two, and crossCounts(s, 3, 2) and (s, 3, 5) by one each.
            workingValue(state, 1) = col;
            state.crossCounts.add(1, 0, col);
            rowStep(std::span<const int>(&col, 1));
        }
    } else {
        // A dual-scale banner has two positions here, yet the rows are stepped through once, so
        // baseCounts(s, 0) rises by one for the respondent.
        for (int col : banner.positions) state.crossCounts.add(1, 0, col);
        rowStep(std::span<const int>(banner.positions.begin(), banner.positions.end()));
    }
}

// Counts in nested levels: the column counts only when the row is answered, and the layer only
// when both are. Answers 2, 3 and 1 for row, column and layer raise crossCounts(0, 0, 2), (0, 3,
// 2) and (1, 3, 2). The bases (1, 0), (2, 0) and (3, 0) cannot collide with (c, r), since r is at
// least 1.
void countCrossTable(AnalysisState& state) {
    // Each question of a cross table holds one answer number; one out of range is unanswered.
    const auto answerAt = [&](int index) -> int {
        // An index of 0 marks a question that is not part of the table, and ends the counting at
        // that level.
        if (index < 1 || index > state.selectedCount) return 0;
        const AnswerPositions a = answerPositionsAt(state, index);
        return a.answered && a.positions.size() == 1 ? a.positions.front() : 0;
    };
    const int r = answerAt(state.rowQuestionIndex);
    if (r == 0) return;
    state.baseCounts.add(1, 0);
    state.crossCounts.add(0, 0, r);
    const int c = answerAt(state.columnQuestionIndex);
    if (c == 0) return;
    state.baseCounts.add(2, 0);
    state.baseCounts.add(0, r);
    state.crossCounts.add(0, c, r);
    const int l = answerAt(state.layerQuestionIndex);
    if (l == 0) return;
    state.baseCounts.add(3, 0);
    state.baseCounts.add(c, r);
    state.crossCounts.add(l, c, r);
}

void countFrequency(AnalysisState& state) {
    for (int s = 1; s <= state.selectedCount; ++s) countFrequencyAt(state, s);
}

// Sorts the selected positions into direct and loaded ones. The direct ones keep pointers into the
// count tables, so the tables must not be re-created while the tally is in use.
FrequencyTally::FrequencyTally(AnalysisState& state) : state_(state) {
    const int questions = state.survey.answers.questionCount();
    for (int s = 1; s <= state.selectedCount; ++s) {
        const int q = state.questionAt(s);
        switch (questionType(state, q)) {
            case core::singleChoice: case core::ratingScale: case core::scrollBar: {
                // Counted straight into the table's cells when the whole answer range lies inside.
                const int n = std::min(answerCount(state, q), MaxAnswerNumber);
                int32_t* base = state.baseCounts.cell(s, 0);
                int32_t* row = state.crossCounts.cell(0, s, 0);
                // The last index runs through adjacent cells, so with an upper bound of at least
                // n, row[1] to row[n] all lie in the table and count() needs no check per cell.
                if (q >= 1 && q <= questions && base && row && state.crossCounts.upperBound(2) >= n) {
                    // Answers lie as 4-byte values in question order behind the fixed part of the
                    // record: question 3 starts 8 bytes after it.
                    direct_.push_back({s, n,
                                       static_cast<std::size_t>(core::ResponseRecordFixedLength) +
                                           4 * static_cast<std::size_t>(q - 1),
                                       base, row});
                    break;
                }
                loaded_.push_back(s);
                break;
            }
            default:
                loaded_.push_back(s);
                break;
        }
    }
}

std::vector<int> FrequencyTally::directQuestions() const {
    std::vector<int> questions;
    for (const Direct& d : direct_) questions.push_back(state_.questionAt(d.s));
    return questions;
}

// The loaded positions read the working respondent, so their answers must be loaded from the same
// record before this call.
void FrequencyTally::count(const char* record) {
    state_.crossCounts.add(0, 0, 0);
    if (!direct_.empty()) workingValue(state_, direct_.back().s);   // sizes the working values once
    // Taken only after the resize above, which may move the storage. The last direct entry has the
    // highest s, so values[d.s] is in range for all of them.
    int32_t* values = state_.selectedAnswerValues.data();
    for (const Direct& d : direct_) {
        const auto* b = reinterpret_cast<const unsigned char*>(record + d.valueOffset);
        // The bytes are joined lowest first, which needs no alignment and does not depend on the
        // machine's byte order.
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
        values[d.s] = value;
        const int position = singleAnswerPosition(value, d.n);
        if (position == 0) continue;
        if (position < 0) {
            ++state_.skippedValues;
            continue;
        }
        ++*d.base;
        ++d.row[position];
    }
    for (int s : loaded_) {
        setSelectedAnswerValue(state_, s);
        countFrequencyAt(state_, s);
    }
}

// Slot 3 of width 4 starts at character 9, counted from 1.
std::string slotText(const std::string& text, int slot, int width) {
    if (slot < 1 || width < 1) return {};
    return basic::rtrim(basic::mid(text, static_cast<long>(slot - 1) * width + 1, width));
}

int32_t rankOfSlot(const std::string& slot) {
    try {
        const double v = std::floor(basic::val(slot));
        // Written as a negated range test so that a NaN also ends here instead of reaching the
        // conversion.
        if (!(v >= INT32_MIN && v <= INT32_MAX)) return -1;   // beyond any rank: out of range
        return static_cast<int32_t>(v);
    } catch (const basic::BasicError&) {
        return -1;
    }
}

// For each ranked item, baseCounts(s, rank) and crossCounts(s, 0, rank) count the rank,
// crossCounts(s, i, 0) the item and (s, i, rank) the pair. With width 2 the text "2 1 " gives item
// 1 rank 2 and item 2 rank 1. Two items with the same rank are both counted.
void countRanking(AnalysisState& state) {
    if (questionType(state, state.questionAt(1)) != 5) return;
    for (int s = 1; s <= state.selectedCount; ++s) {
        const int q = state.questionAt(s);
        if (questionType(state, q) != core::ranking) continue;
        const std::string& text = storedText(state, q);
        const int width = fieldLength(state, q);
        bool ranked = false;
        for (int i = 1; i <= answerCount(state, q); ++i) {
            const int32_t rank = rankOfSlot(slotText(text, i, width));
            workingValue(state, s) = rank;
            if (rank == 0) continue;
            // The -1 that rankOfSlot gives for an unusable number is caught here and counted as
            // skipped, while a blank slot has already left the loop as 0.
            if (i > MaxItems || rank < 1 || rank > MaxItems) {
                ++state.skippedValues;
                continue;
            }
            state.baseCounts.add(s, rank);
            state.crossCounts.add(s, i, 0);
            state.crossCounts.add(s, 0, rank);
            state.crossCounts.add(s, i, rank);
            ranked = true;
        }
        if (ranked) state.baseCounts.add(s, 0);
    }
}

int multiFieldGroup(double value, float start, float width, int groupCount) {
    const int top = std::clamp(groupCount, 1, MaxValueGroups);
    if (!(width > 0.0f) || std::isnan(value)) return 1;
    // Mixed Single and Double: the 4-byte start and width take part as they are held.
    const double w = static_cast<double>(width);
    // With start 10 and width 5, the value 22 gives floor(17 / 5) = 3, the group from 20 up to 25.
    // A value on a boundary belongs to the upper group: 15 gives floor(10 / 5) = 2.
    const double g = std::floor((w + (value - static_cast<double>(start))) / w);
    // The cap is applied while the quotient is still a double, because converting one too large
    // for an int is undefined.
    if (g >= top) return top;
    if (g < 1) return 1;
    return static_cast<int>(g);
}

// Unlike in countRanking, the second index of baseCounts is the item f here, not the category it
// falls in.
void countMultiField(AnalysisState& state) {
    if (questionType(state, state.questionAt(1)) != 6) return;
    for (int s = 1; s <= state.selectedCount; ++s) {
        const int q = state.questionAt(s);
        if (questionType(state, q) != core::multiField) continue;
        const std::string& text = storedText(state, q);
        const int width = fieldLength(state, q);
        // A missing interval entry reads as 0, and a width of 0 then puts every value of the
        // question in group 1.
        const auto at = [](const auto& v, int i) { return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0; };
        const float start = at(state.intervalStarts, s);
        const float groupWidth = at(state.intervalWidths, s);
        const int groups = at(state.intervalCounts, s);
        bool counted = false;
        for (int f = 1; f <= answerCount(state, q); ++f) {
            std::string slot = slotText(text, f, width);
            const double v = core::parseNumber(slot);
            // A stored 0 is treated like an empty field, so it enters neither the base nor a
            // group.
            if (v == 0) continue;
            if (f > MaxItems) {
                ++state.skippedValues;
                continue;
            }
            const int g = multiFieldGroup(v, start, groupWidth, groups);
            workingValue(state, s) = g;
            state.baseCounts.add(s, f);
            state.crossCounts.add(s, f, 0);
            state.crossCounts.add(s, 0, g);
            state.crossCounts.add(s, f, g);
            counted = true;
        }
        // Raised once per respondent with at least one counted field, while the cells above rise
        // once per field.
        if (counted) state.baseCounts.add(s, 0);
    }
}

}  // namespace tabulon
