// The pairs the posting reader keeps of a line against the whole line: every line of the input is
// read whole, in memory, and through the file layer in blocks keeping only the pairs the survey's
// keys name; the answers, the access code and the sender read from both must be equal. A few bytes
// of the input stand for runs longer than a kept value (byte 1: blanks, byte 2: zeros, byte 3:
// "%01"), so that values beyond the reader's bounds are read both ways too.
#include <cstdint>
#include <cstdio>
#include <optional>

#include "analysis_fixture.h"
#include "tabulon/respondent-data/block_bytes.h"
#include "tabulon/respondent-data/posting_file.h"
#include "tabulon/respondent-data/posting_import.h"

namespace {

// Everything the import reads of one line.
struct Reading {
    int count = 0;
    std::vector<int32_t> chosen;
    std::vector<std::string> texts, choices;
    std::string comment;
    std::optional<std::string> accessCode, sender;
    bool operator==(const Reading&) const = default;
};

Reading readingOf(tabulon::RespondentDataState& state, const std::string& line) {
    Reading r;
    r.count = tabulon::postingAnswers(state, line);
    const auto& w = state.survey.answers;
    r.chosen = w.chosenAnswers;
    r.texts = w.verbatimTexts;
    r.choices = w.choiceLists;
    r.comment = w.respondentComment;
    if (auto code = tabulon::findPostingKey(line, "SAC=")) r.accessCode = tabulon::urlDecode(code->raw);
    r.sender = tabulon::senderAddress(line);
    return r;
}

// The text with its run bytes written out, as long as fewer than three were (`runs` counts them).
std::string expanded(std::string_view input, int& runs) {
    const std::size_t run = tabulon::PostingPairLimit + 100;
    std::string out;
    for (const char c : input) {
        if (c >= 1 && c <= 3 && runs < 3) {
            ++runs;
            if (c == 1) out.append(run, ' ');
            else if (c == 2) out.append(run, '0');
            else
                for (std::size_t i = 0; i < run / 3; ++i) out += "%01";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static fuzzing::PostingSurvey open("Pairs", true);
    static const tabulon::PostingKeys keys = tabulon::postingKeys(open.state);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() >= tabulon::PostingPairLimit) return 0;   // the whole lines are read unfiltered

    // The whole lines: the input's lines, read with every pair whole, then with the runs written out.
    // A run holds no line end, so the written-out input has the same lines.
    std::vector<std::string> whole;
    int runs = 0;
    {
        tabulon::BlockBytes bytes(input);
        tabulon::PostingLines lines(bytes);
        for (std::string line; lines.next(line);) whole.push_back(expanded(line, runs));
    }
    runs = 0;
    const std::string text = expanded(input, runs);
    const std::string path = fuzzing::scratchFolder() + "/Pairs.pos";
    fuzzing::writeBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::size_t block = (text.size() > 4096 ? 4096 : 1) + size % 7;
    std::vector<std::string> kept;
    try {
        kept = tabulon::readPostingLines(path, block, &keys);
    } catch (const basic::BasicError&) {
        return 0;
    }
    if (kept.size() != whole.size()) __builtin_trap();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (readingOf(open.state, kept[i]) == readingOf(open.state, whole[i])) continue;
        std::fprintf(stderr, "line %zu read differently from its kept pairs: %.200s\n", i + 1, kept[i].c_str());
        __builtin_trap();
    }
    return 0;
}
