// Opening a survey and reading every respondent, as the analysis program does. The readers take
// open file handles (record reads, byte reads with the file's length as a bound), so the input goes
// through files: it is split into the survey definition, the response file and the text store,
// written into a memory-backed folder, and opened from there.
// Input: 4 bytes (little-endian) the definition's length, 4 bytes the response file's length,
// then the three files one after another (lengths larger than what is left are cut).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/question_reader.h"
#include "core/respondent_records.h"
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
    } catch (const basic::BasicError&) {
        // A file error is a refusal, which is what damaged input may get.
    }
    s.files.close();
    return 0;
}
