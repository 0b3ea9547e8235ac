// The web posting reader: the file read into lines in blocks (through the file layer, which is how
// the import takes it), in small blocks chosen by the input so that line ends meet block
// boundaries, compared with the lines read in one block, with and without the survey's keys; and
// every line's keys decoded into the answers of a survey of every question type, in memory.
#include <cstdint>

#include "analysis_fixture.h"
#include "tabulon/respondent-data/posting_file.h"
#include "tabulon/respondent-data/posting_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static fuzzing::PostingSurvey open("Postings", false);
    const std::string path = fuzzing::scratchFolder() + "/Input.pos";
    fuzzing::writeBytes(path, data, size);
    static const tabulon::PostingKeys keys = tabulon::postingKeys(open.state);
    std::vector<std::string> lines, kept;
    const std::size_t block = 1 + size % 7;
    try {
        lines = tabulon::readPostingLines(path, block);
        if (lines != tabulon::readPostingLines(path)) __builtin_trap();   // blocks change nothing
        kept = tabulon::readPostingLines(path, block, &keys);
        if (kept != tabulon::readPostingLines(path, tabulon::ImportBlockSize, &keys)) __builtin_trap();
        if (kept.size() != lines.size()) __builtin_trap();   // the keys leave out pairs, never lines
    } catch (const basic::BasicError&) {
        return 0;
    }
    lines.insert(lines.end(), kept.begin(), kept.end());
    for (const std::string& line : lines) {
        tabulon::postingAnswers(open.state, line);
        tabulon::senderAddress(line);
        if (auto v = tabulon::findLastPostingKey(line, "SAC=")) tabulon::urlDecode(v->raw);
    }
    return 0;
}
