#include "tabulon/analysis/frequency_blocks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/respondent_records.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/counting_rules.h"

namespace tabulon {

namespace {

constexpr int MaxPassThreads = 4;
// Records a block reads at most: a block stays in a core's own cache from the read that copies it
// in to the counting that reads it (blocks of 1 MiB measured slower, 64 to 512 KiB alike).
constexpr int32_t BlockBytes = 1 << 18;
constexpr int32_t VisitEvery = 64;   // respondents counted one by one between two visits
// Multiple-choice questions of at most this many answers are counted by the set of answers a
// list names (one count a list), and each set's count is added to its answers at the end.
constexpr int SetCountedAnswers = 10;

bool keywordSource(const AnalysisState& state) {
    return state.survey.analysisSource == 2 || state.survey.analysisSource == 3;
}

// What a block pass counts of each selected question, and where in a thread's own table.
// Single: one answer 1..n in the record (single choice, rating, slider); its cells hold
//   [0] unanswered, [1..n] the answers, [n+1] values out of range.
// Dual: a dual-scale pair in the record; cells [0] answered, [1..n] the answers, [n+1] out of range.
// Multiple: a choice list in the text store named by the record; cells [0] answered, [1..n].
struct Plan {
    struct Item {
        int s = 0;                  // selection position
        int n = 0;                  // answers counted: min(answer count, 115)
        int answerCount = 0;        // the question's answer count
        std::size_t offset = 0;     // of the stored value in a record
        std::size_t cells = 0;      // first cell in a thread's table
        std::size_t memo = 0;       // multiples: the worker's decoder of lists of this many answers
        std::size_t sets = 0;       // multiples of few answers: first count of a set in a thread's set table
    };
    std::vector<Item> singles, duals, multiples;
    // The singles as the counting loop reads them, packed close together.
    struct Packed {
        uint32_t offset, n, cells;
    };
    std::vector<Packed> packedSingles;
    std::vector<std::size_t> textOffsets;   // the multiples' value offsets
    long long textLength = 0;               // the longest choice list a multiple can hold
    std::size_t cellCount = 0;
    std::size_t setCount = 0;               // counts of answer sets a thread keeps
    bool possible = true;
    std::vector<std::pair<int, int>> memos;   // answer count and limit of each decoder

    std::size_t memoOf(const Item& item) {
        const std::pair<int, int> kind{item.answerCount, item.n};
        const auto found = std::find(memos.begin(), memos.end(), kind);
        if (found != memos.end()) return static_cast<std::size_t>(found - memos.begin());
        memos.push_back(kind);
        return memos.size() - 1;
    }

    explicit Plan(const AnalysisState& state) {
        const core::SurveySession& survey = state.survey;
        const int inRecord = survey.answers.questionCount();
        for (int s = 1; s <= state.selectedCount; ++s) {
            const int q = state.questionAt(s);
            if (q < 1 || q > inRecord || q > survey.tables.questionCount()) {
                possible = false;
                return;
            }
            const auto qi = static_cast<std::size_t>(q);
            const int answers = std::max<int>(survey.tables.answerCounts[qi], 0);
            Item item{s, std::min(answers, MaxAnswerNumber), answers,
                      static_cast<std::size_t>(core::ResponseRecordFixedLength) + 4 * (qi - 1), cellCount};
            switch (survey.tables.questionTypes[qi]) {
                case core::singleChoice: case 3: case 4: singles.push_back(item); break;
                case core::dualScale: duals.push_back(item); break;
                case core::multipleChoice:
                    item.memo = memoOf(item);
                    if (item.n <= SetCountedAnswers) {
                        item.sets = setCount;
                        setCount += std::size_t{1} << item.n;
                    }
                    multiples.push_back(item);
                    textOffsets.push_back(item.offset);
                    textLength = std::max(textLength, 3LL * answers + 3);
                    break;
                default: continue;   // not a fixed-choice answer: nothing to count
            }
            cellCount += static_cast<std::size_t>(item.n) + 2;
        }
        for (const Item& it : singles)
            packedSingles.push_back({static_cast<uint32_t>(it.offset), static_cast<uint32_t>(it.n),
                                     static_cast<uint32_t>(it.cells)});
    }
};

// One thread's share of a pass: its table, its blocks' buffers, and the blocks it left to be
// counted respondent by respondent.
struct Worker {
    std::vector<int32_t> cells;
    std::vector<int32_t> sets;                  // Plan::Item::sets
    std::vector<core::ChoiceListMemo> lists;   // Plan::memos
    long long eligible = 0;
    core::RecordBlock block;
    std::vector<int32_t> leftOver;
};

// Counts one block into the worker's table; false (nothing counted) when the block cannot be
// read in one piece.
bool countBlock(const Plan& plan, core::SurveyFiles& files, int questionCount, int32_t first, int32_t count,
                Worker& w) {
    core::RecordBlock& b = w.block;
    if (!core::readRecordBlock(files, questionCount, first, count, b)) return false;
    if (!plan.multiples.empty() && !core::readBlockTexts(files, b, plan.textOffsets, plan.textLength)) return false;
    int32_t* const cells = w.cells.data();
    int32_t* const sets = w.sets.data();
    const Plan::Packed* const singles = plan.packedSingles.data();
    const std::size_t singleCount = plan.packedSingles.size();
    for (int32_t i = 0; i < b.held; ++i) {
        const auto* record = reinterpret_cast<const unsigned char*>(b.record(i));
        for (std::size_t k = 0; k < singleCount; ++k) {
            // 0 unanswered, 1..n an answer, anything else (negative ones included) out of range.
            const Plan::Packed it = singles[k];
            const unsigned char* at = record + it.offset;
            const uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                               static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
            ++cells[it.cells + (v <= it.n ? v : it.n + 1)];
        }
        for (const Plan::Item& it : plan.duals) {
            // High half: the column-1 answer 1..n/2; low half: n/2 plus the column-2 answer.
            const int32_t v = b.valueAt(i, it.offset);
            const int32_t high = v >> 16;
            const int32_t low = v & 0xFFFF;
            if (high == 0 || low == 0) continue;
            const int half = it.n / 2;
            if (high < 1 || high > half || low <= half || low > it.n) {
                ++cells[it.cells + static_cast<std::size_t>(it.n) + 1];
                continue;
            }
            ++cells[it.cells];
            ++cells[it.cells + static_cast<std::size_t>(high)];
            ++cells[it.cells + static_cast<std::size_t>(low)];
        }
        for (const Plan::Item& it : plan.multiples) {
            const int32_t v = b.valueAt(i, it.offset);
            if (it.n <= SetCountedAnswers && b.storeLength >= 0) {
                // The set is counted, its answers at the end; a value naming no list (unanswered,
                // damaged) is counted in the table's last place, which nothing reads.
                const uint64_t set = w.lists[it.memo].answeredChoiceSet(b, v);
                ++sets[set != core::ChoiceListMemo::NoList ? it.sets + set : plan.setCount];
                continue;
            }
            if (v == 0) continue;
            if (b.storeLength < 0) {   // no text store: answered, no list to read
                ++cells[it.cells];
                continue;
            }
            if (!b.inStore(v)) continue;   // a damaged reference: not answered
            uint64_t bits[2];
            w.lists[it.memo].choiceBits(b, v, bits);
            ++cells[it.cells];
            for (std::size_t half = 0; half < 2; ++half) {
                const std::size_t answerOne = it.cells + 1 + 64 * half;   // the cell of bit 0
                for (uint64_t word = bits[half]; word != 0; word &= word - 1)
                    ++cells[answerOne + static_cast<std::size_t>(std::countr_zero(word))];
            }
        }
    }
    w.eligible += b.covered;   // respondents without a record count as read, with no answers
    return true;
}

// Adds the counts of each answer set a worker kept to the set's answers (and to those answered).
void addSetCounts(const Plan& plan, Worker& w) {
    for (const Plan::Item& it : plan.multiples) {
        if (it.n > SetCountedAnswers) continue;
        int32_t* const c = w.cells.data() + it.cells;
        const int32_t* const sets = w.sets.data() + it.sets;
        for (uint32_t set = 0; set < (uint32_t{1} << it.n); ++set) {
            const int32_t times = sets[set];
            c[0] += times;
            for (uint32_t rest = set; rest != 0; rest &= rest - 1) c[1 + std::countr_zero(rest)] += times;
        }
    }
}

// Adds a worker's table into the analysis's count tables.
void addInto(AnalysisState& state, const Plan& plan, Worker& w) {
    addSetCounts(plan, w);
    const auto add = [&](const Plan::Item& it, bool answeredCell) {
        int32_t* base = state.baseCounts.cell(it.s, 0);
        int32_t* row = state.crossCounts.cell(0, it.s, 0);
        const int32_t* c = w.cells.data() + it.cells;
        int32_t answered = answeredCell ? c[0] : 0;
        for (int a = 1; a <= it.n; ++a) {
            if (!answeredCell) answered += c[a];
            if (row && a <= state.crossCounts.upperBound(2)) row[a] += c[a];
        }
        if (base) *base += answered;
    };
    for (const Plan::Item& it : plan.singles) {
        add(it, false);
        state.skippedValues += w.cells[it.cells + static_cast<std::size_t>(it.n) + 1];
    }
    for (const Plan::Item& it : plan.duals) {
        add(it, true);
        state.skippedValues += w.cells[it.cells + static_cast<std::size_t>(it.n) + 1];
    }
    for (const Plan::Item& it : plan.multiples) add(it, true);
    if (int32_t* eligible = state.crossCounts.cell(0, 0, 0)) *eligible += static_cast<int32_t>(w.eligible);
}

}  // namespace

int blockPassThreads(int requested, int32_t blocks) {
    int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, MaxPassThreads);
    return static_cast<int>(std::clamp<int32_t>(blocks, 1, threads));
}

int32_t blockPassRecords(int32_t requested, int32_t recordLength) {
    if (requested > 0) return requested;
    return std::clamp<int32_t>(BlockBytes / std::max(recordLength, 1), 16, 2048);
}

bool countsInBlocks(const AnalysisState& state) {
    if (state.analysisKind != KindFrequency || keywordSource(state)) return false;
    const core::SurveySession& survey = state.survey;
    const int32_t records =
        blockPassRecords(state.pass.blockRecords, core::responseRecordLength(survey.answers.questionCount()));
    if (static_cast<long long>(survey.answers.lastRespondent) < static_cast<long long>(records) * state.pass.smallestBlockPass)
        return false;
    return Plan(state).possible;
}

namespace {

// Counts blocks on the helper threads and on this one, which visits the event loop between its
// blocks; Cancelled when the user cancelled. However it ends, the helpers are joined first.
BlockPassEnd countOnThreads(std::vector<Worker>& workers, const std::function<bool(Worker&)>& work,
                            std::atomic<long long>& counted, core::WorkingAnswers& answers,
                            const std::function<bool()>& visit) {
    const int threadCount = static_cast<int>(workers.size());
    std::atomic<bool> stop{false};
    BlockPassEnd end = BlockPassEnd::Finished;
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::vector<std::thread> helpers;
    // However the loop below ends, the helpers finish their block and are joined first.
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& helpers;
        ~Joiner() {
            stop = true;
            for (std::thread& t : helpers)
                if (t.joinable()) t.join();
        }
    } joiner{stop, helpers};
    for (int t = 1; t < threadCount; ++t)
        helpers.emplace_back([&, t] {
            try {
                while (!stop && work(workers[static_cast<std::size_t>(t)])) {
                }
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                failure = std::current_exception();
                stop = true;
            }
        });
    // This thread counts blocks as well and visits the event loop between them.
    for (;;) {
        answers.currentRespondent = static_cast<int32_t>(counted.load());
        if (!visit()) {
            end = BlockPassEnd::Cancelled;
            break;
        }
        if (stop || !work(workers[0])) break;
    }
    stop = true;
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
    return end;
}

// Blocks that could not be read in one piece: respondent by respondent, each with reads of its
// own and its own outcome (one that cannot be read counts as read, with no answers). `done` is the
// number of respondents counted in blocks. Cancelled when the user cancelled.
BlockPassEnd countLeftOverBlocks(AnalysisState& state, const std::vector<Worker>& workers, int32_t records,
                                 int32_t last, long long done, const std::function<bool()>& visit) {
    core::SurveySession& survey = state.survey;
    core::WorkingAnswers& answers = survey.answers;
    std::vector<int32_t> leftOver;
    for (const Worker& w : workers) leftOver.insert(leftOver.end(), w.leftOver.begin(), w.leftOver.end());
    std::sort(leftOver.begin(), leftOver.end());
    for (const int32_t k : leftOver) done -= std::min<long long>(records, last - static_cast<long long>(k) * records);
    std::vector<int> questions;
    for (int s = 1; s <= state.selectedCount; ++s) questions.push_back(state.questionAt(s));
    for (const int32_t k : leftOver) {
        const int32_t first = static_cast<int32_t>(static_cast<long long>(k) * records + 1);
        const int32_t count = std::min(records, last - first + 1);
        for (int32_t i = 0; i < count; ++i, ++done) {
            if (i % VisitEvery == 0) {
                answers.currentRespondent = static_cast<int32_t>(done);
                if (!visit()) return BlockPassEnd::Cancelled;
            }
            core::readRespondentAnswers(survey, first + i, questions, false);
            countLoadedRespondent(state);
        }
    }
    return BlockPassEnd::Finished;
}

}  // namespace

BlockPassEnd countFrequencyInBlocks(AnalysisState& state, const std::function<bool()>& visit) {
    core::SurveySession& survey = state.survey;
    core::WorkingAnswers& answers = survey.answers;
    const Plan plan(state);
    const int questionCount = answers.questionCount();
    const int32_t last = std::max(answers.lastRespondent, 0);
    const int32_t records = blockPassRecords(state.pass.blockRecords, core::responseRecordLength(questionCount));
    const int32_t blocks = static_cast<int32_t>((static_cast<long long>(last) + records - 1) / records);
    const int threadCount = blockPassThreads(state.pass.threads, blocks);
    answers.clearAnswers();

    std::vector<Worker> workers(static_cast<std::size_t>(threadCount));
    for (Worker& w : workers) {
        w.cells.assign(plan.cellCount, 0);
        w.sets.assign(plan.setCount + 1, 0);
        for (const auto& [answerCount, limit] : plan.memos) w.lists.emplace_back(answerCount, limit);
    }
    std::atomic<int32_t> nextBlock{0};
    std::atomic<long long> counted{0};
    // Takes the next block and counts it; false when none is left.
    const std::function<bool(Worker&)> work = [&](Worker& w) {
        const int32_t k = nextBlock.fetch_add(1);
        if (k >= blocks) return false;
        const int32_t first = static_cast<int32_t>(static_cast<long long>(k) * records + 1);
        const int32_t count = std::min(records, last - first + 1);
        if (!countBlock(plan, survey.files, questionCount, first, count, w)) w.leftOver.push_back(k);
        counted += count;
        return true;
    };

    const BlockPassEnd end = countOnThreads(workers, work, counted, answers, visit);
    for (Worker& w : workers) addInto(state, plan, w);
    if (end == BlockPassEnd::Cancelled) {
        answers.currentRespondent = static_cast<int32_t>(counted.load());
        return end;
    }

    if (countLeftOverBlocks(state, workers, records, last, counted.load(), visit) == BlockPassEnd::Cancelled)
        return BlockPassEnd::Cancelled;
    answers.currentRespondent = last + 1;
    return BlockPassEnd::Finished;
}

}  // namespace tabulon
