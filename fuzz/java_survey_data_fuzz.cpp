// Java survey data (".jdb"), converted back into survey definition records in memory: the header
// check, every question record turned around and then checked and unpacked the way a survey's
// readers take it. Links the survey formats alone.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/formats/java_survey_data.h"
#include "core/formats/question_text.h"
#include "core/formats/survey_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    constexpr std::size_t Record = core::SurveyRecordLength;
    const std::string_view jdb(reinterpret_cast<const char*>(data), size);
    const std::string_view header = jdb.substr(0, std::min<std::size_t>(jdb.size(), Record));
    if (!core::checkJdbHeader(header, static_cast<long long>(size)).empty()) return 0;
    const core::SurveyHeader h = core::SurveyHeader::decode(core::sdbHeaderRecord(header));
    core::checkSurveyHeader(h, static_cast<long long>(size));
    const int32_t n = core::jdbQuestionCount(header);
    core::CurrentQuestion current;
    for (int32_t q = 1; q <= n; ++q) {
        const std::size_t at = static_cast<std::size_t>(q) * Record;
        if (at >= jdb.size()) break;
        const core::QuestionRecord r = core::QuestionRecord::decode(core::sdbQuestionRecord(jdb.substr(at, Record)));
        if (!core::checkQuestionRecord(r).empty()) continue;
        core::unpackQuestion(current, r, true);
    }
    return 0;
}
