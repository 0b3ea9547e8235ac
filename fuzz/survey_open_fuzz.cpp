// Opening a survey and reading every respondent, as the analysis program does. The readers take
// open file handles (record reads, byte reads with the file's length as a bound), so the input goes
// through files: it is split into the survey definition, the response file and the text store,
// written into a memory-backed folder, and opened from there.
// Input: 4 bytes (little-endian) the definition's length, 4 bytes the response file's length,
// then the three files one after another (lengths larger than what is left are cut).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "core/formats/response_file.h"
#include "core/survey_change.h"
#include "core/survey_session.h"
#include "fuzz_support.h"

namespace {

uint32_t lengthAt(const uint8_t* data) {
    uint32_t v = 0;
    std::memcpy(&v, data, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::size_t rest = size - 8;
    const std::size_t sdbLength = std::min<std::size_t>(lengthAt(data), rest);
    rest -= sdbLength;
    const std::size_t rdbLength = std::min<std::size_t>(lengthAt(data + 4), rest);
    rest -= rdbLength;
    const uint8_t* sdb = data + 8;
    const uint8_t* rdb = sdb + sdbLength;
    const uint8_t* tdb = rdb + rdbLength;

    const std::string base = fuzzing::scratchFolder() + "/Fuzz.";
    fuzzing::writeBytes(base + "sdb", sdb, sdbLength);
    fuzzing::writeBytes(base + "rdb", rdb, rdbLength);
    fuzzing::writeBytes(base + "tdb", tdb, rest);

    fuzzing::QuietHost host;
    core::SurveySession s(host, core::Program::Tabulon);
    try {
        core::openSurveyFiles(s.files, base + "sdb");
        if (core::loadQuestion(s, 0, true) != core::ReadStatus::Read) return 0;
        if (!core::checkSurveyHeader(s.surveyHeader, s.files.sdb.length()).empty()) return 0;
        s.prepareForQuestions();
        if (core::loadQuestionTables(s) != core::ReadStatus::Read) return 0;
        const int n = s.surveyHeader.questionCount;
        if (!core::responseFileMismatch(base + "rdb", s.files.rdb.length(), n).empty()) return 0;
        // Each question again the way the analysis reads it for texts and for answers.
        for (int q = 1; q <= n; ++q) {
            s.analysisSource = static_cast<int16_t>(1 + q % 3);
            core::selectQuestion(s, static_cast<int16_t>(q));
        }
        s.answers.lastRespondent = std::min<int32_t>(s.surveyHeader.respondentCount, 64);
        s.answers.currentRespondent = 0;
        while (core::readNextRespondent(s) != core::ReadStatus::Finished) {
            for (int q = 1; q <= n; ++q) {
                if (s.tables.questionTypes[static_cast<std::size_t>(q)] != core::multipleChoice) continue;
                core::parseMultiChoice(s, q);
            }
        }
        // The same respondents in blocks, as a frequency counts them on several threads: the
        // choice lists decoded where they lie must name what the working answers name.
        std::vector<std::size_t> offsets;
        std::vector<core::ChoiceListMemo> memos;
        std::vector<int> lists;
        long long longest = 0;
        for (int q = 1; q <= n; ++q) {
            const auto qi = static_cast<std::size_t>(q);
            if (s.tables.questionTypes[qi] != 2) continue;
            const int answers = std::max<int>(s.tables.answerCounts[qi], 0);
            offsets.push_back(static_cast<std::size_t>(core::ResponseRecordFixedLength) + 4 * (qi - 1));
            memos.emplace_back(answers, std::min(answers, 115));
            lists.push_back(q);
            longest = std::max(longest, 3LL * answers + 3);
        }
        core::RecordBlock block;
        for (int32_t first = 1; first <= s.answers.lastRespondent; first += 5) {
            if (!core::readRecordBlock(s.files, n, first, 5, block)) continue;
            if (!core::readBlockTexts(s.files, block, offsets, longest)) continue;
            for (int32_t i = 0; i < block.held; ++i)
                for (std::size_t k = 0; k < lists.size(); ++k) {
                    const int32_t v = block.valueAt(i, offsets[k]);
                    const int answers = std::max<int>(s.tables.answerCounts[static_cast<std::size_t>(lists[k])], 0);
                    uint64_t counted = core::ChoiceListMemo::NoList;
                    if (block.storeLength >= 0 && answers <= 63) {
                        counted = memos[k].answeredChoiceSet(block, v);
                        if ((counted != core::ChoiceListMemo::NoList) != block.inStore(v)) __builtin_trap();
                    }
                    if (!block.inStore(v)) continue;
                    uint64_t remembered[2], decoded[2];
                    memos[k].choiceBits(block, v, remembered);
                    block.choiceBits(v, answers, std::min(answers, 115), decoded);
                    std::string text = core::swappedCopy(block.storedText(v, 3LL * answers + 3));
                    text = text.substr(0, text.find(core::SegmentEnd));
                    uint64_t byRule[2] = {0, 0};
                    core::forEachChoice(text, answers, [&](int a) {
                        if (a <= std::min(answers, 115)) byRule[(a - 1) / 64] |= uint64_t{1} << ((a - 1) % 64);
                    });
                    if (remembered[0] != decoded[0] || remembered[1] != decoded[1] || decoded[0] != byRule[0] ||
                        decoded[1] != byRule[1] || (counted != core::ChoiceListMemo::NoList && counted != decoded[0]))
                        __builtin_trap();
                }
        }
    } catch (const basic::BasicError&) {
        // A file error is a refusal, which is what damaged input may get.
    }
    s.files.close();
    return 0;
}
