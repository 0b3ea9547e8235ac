// Java survey data (".jdb"), converted back into survey definition records in memory: the header
// check, every question record turned around and then checked and split the way a survey's
// readers take it.
#include <cstdint>
#include <string_view>

#include "core/formats/survey_definition.h"
#include "tabulon/respondent-data/jdb_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view jdb(reinterpret_cast<const char*>(data), size);
    const std::string_view header = jdb.substr(0, std::min<std::size_t>(jdb.size(), 2048));
    if (!tabulon::checkJdbHeader(header, static_cast<long long>(size)).empty()) return 0;
    const core::SurveyHeader h = core::SurveyHeader::decode(tabulon::sdbHeaderRecord(header));
    core::checkSurveyHeader(h, static_cast<long long>(size));
    const int32_t n = tabulon::jdbQuestionCount(header);
    for (int32_t q = 1; q <= n; ++q) {
        const std::size_t at = static_cast<std::size_t>(q) * 2048;
        if (at >= jdb.size()) break;
        const core::QuestionRecord r = core::QuestionRecord::decode(tabulon::sdbQuestionRecord(jdb.substr(at, 2048)));
        if (!core::checkQuestionRecord(r).empty()) continue;
        const auto segments = core::splitTextBlock(r.textBlock);
        for (const std::string& s : segments)
            if (s.size() >= 3) core::skipFieldValue(std::string_view(s).substr(0, 3));
    }
    return 0;
}
