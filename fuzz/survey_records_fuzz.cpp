// The survey formats read from bytes alone, without files: record 1 and the question records of a
// survey definition, then response records of its layout and the texts they name. The input is a
// survey definition (records of 2048 bytes) followed by response records. Every record that
// decodes must encode to the same bytes (the reserve of record 1 excepted, which is not kept).
// Links the survey formats alone.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/question_text.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_helpers.h"
#include "core/formats/text_normaliser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    constexpr std::size_t Record = core::SurveyRecordLength;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string_view first = in.substr(0, std::min(size, Record));
    const core::SurveyHeader h = core::SurveyHeader::decode(first);
    if (first.size() == Record && h.encode().substr(0, core::headerOffset::Reserve) != first.substr(0, core::headerOffset::Reserve))
        std::abort();
    core::checkSurveyHeader(h, static_cast<long long>(size));
    core::accessCodeMatches(h.accessCode, "Key");

    // The question records the header names, as far as the input holds them.
    const int questions = std::clamp<int>(h.questionCount, 0, 500);
    std::vector<int16_t> answerCounts(static_cast<std::size_t>(questions) + 1, 0);
    core::CurrentQuestion current;
    std::vector<std::string> printLabels;
    std::size_t at = Record;
    for (int q = 1; q <= questions && at + Record <= size; ++q, at += Record) {
        const std::string_view bytes = in.substr(at, Record);
        const core::QuestionRecord r = core::QuestionRecord::decode(bytes);
        if (r.encode() != bytes) std::abort();
        if (!core::checkQuestionRecord(r).empty()) continue;
        answerCounts[static_cast<std::size_t>(q)] = r.answerCount;
        core::unpackQuestion(current, r, true);
        core::normalisedCopy(current.questionText);
        core::copyAnswerLabelsForPrint(current, printLabels);
        core::joinScaleEndLabels(current);
    }

    // What is left: response records of this survey's layout, and the rest read as stored texts.
    const std::size_t length = static_cast<std::size_t>(core::responseRecordLength(questions));
    for (; at + length <= size; at += length) {
        const std::string_view bytes = in.substr(at, length);
        const core::ResponseRecord rec = core::ResponseRecord::decode(bytes, questions);
        if (rec.encode() != bytes) std::abort();
        for (int q = 1; q <= questions; ++q) {
            const int32_t v = rec.answerValues[static_cast<std::size_t>(q)];
            core::getHighWord(v);
            core::getLowWord(v);
        }
    }
    const std::string_view rest = in.substr(std::min(at, size));
    const std::string text = core::swappedCopy(rest);
    for (int q = 1; q <= questions; ++q) core::parseChoiceString(text, answerCounts[static_cast<std::size_t>(q)]);
    core::getTextBeforeSeparator(text);
    core::getTextBetweenSeparators(text);
    std::string number(rest);
    core::parseNumber(number);
    return 0;
}
