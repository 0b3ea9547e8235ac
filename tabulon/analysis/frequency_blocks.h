#pragma once
// A frequency of fixed-choice answers counted in whole blocks of respondents, on several threads
// at once. Each thread reads its blocks (records and the texts their choice lists lie in) and
// counts them into a table of its own; the tables are added into the analysis's count tables at
// the end. The counts are those of counting respondent by respondent: a block whose records or
// texts cannot be read in one piece (a lock held by another program, texts lying far apart) is
// counted respondent by respondent afterwards, exactly as a pass of single reads counts it.
#include <cstdint>
#include <functional>

#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// Whether a run of the current selection counts in blocks: a frequency of fixed-choice answers
// over at least `pass.smallestBlockPass` blocks of respondents.
bool countsInBlocks(const AnalysisState& state);

enum class BlockPassEnd { Finished, Cancelled };

// Counts every respondent 1..lastRespondent of the survey into the count tables (created for
// the frequency beforehand). Between blocks, at most once a block and every 64 respondents of
// a block counted one by one, it sets answers.currentRespondent to the respondents counted so
// far and calls `visit`; a false answer stops the pass (Cancel): the tables then hold the
// blocks counted until then. A finished pass leaves currentRespondent one past the last.
BlockPassEnd countFrequencyInBlocks(AnalysisState& state, const std::function<bool()>& visit);

// The threads a pass uses with `requested` threads (0: the machine's processors) over `blocks`
// blocks: at least 1, at most 4 and at most one a block.
int blockPassThreads(int requested, int32_t blocks);
// The respondents of one block for records of `recordLength` bytes with `requested` records a
// block (0: about 256 KiB of records).
int32_t blockPassRecords(int32_t requested, int32_t recordLength);

}  // namespace tabulon
