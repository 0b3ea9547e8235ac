/*
 * Converts survey records between the little-endian form of the definition and the big-endian Java
 * form, and checks a Java header before it is used. Each converter first brings its input to the
 * full record length, then reverses the bytes of the number fields. Question records also lose or
 * regain the carriage returns of their text block, which shifts the text, so the two directions
 * need separate functions.
 */
#include "core/formats/java_survey_data.h"

#include <algorithm>

#include "core/formats/byte_order.h"
#include "core/formats/survey_definition.h"

namespace core {

namespace {

constexpr std::size_t RecordLength = SurveyRecordLength;
constexpr std::size_t TextStart = questionOffset::TextBlock;

std::string fullRecord(std::string_view record) {
    std::string r(record.substr(0, std::min(record.size(), RecordLength)));
    r.resize(RecordLength, '\0');
    return r;
}

// The numbers of record 1 turn between little- and big-endian (the same turn serves both ways).
void turnHeaderNumbers(std::string& r) {
    // T has to match the stored width: a 4-byte number turned as two 2-byte ones would come out
    // wrong. Each field is turned once, since a second turn would undo the first.
    bytes::swapOrder<uint16_t>(r, headerOffset::FileMark);
    bytes::swapOrder<uint32_t>(r, headerOffset::FormatVersion);
    bytes::swapOrder<uint16_t>(r, headerOffset::QuestionCount);
    bytes::swapOrder<uint32_t>(r, headerOffset::RespondentCount);
    bytes::swapOrder<uint16_t>(r, headerOffset::OptionWords, OptionWordCount);
}

// The numbers of a question record, likewise.
void turnQuestionNumbers(std::string& r) {
    bytes::swapOrder<uint16_t>(r, questionOffset::QuestionType, QuestionWordCount);   // questionType .. fieldType
    bytes::swapOrder<double>(r, questionOffset::MustEqualTotal);
    bytes::swapOrder<double>(r, questionOffset::MaxValue);
    bytes::swapOrder<double>(r, questionOffset::MinValue);
}

}  // namespace

std::string javaHeaderRecord(std::string_view sdbRecord) {
    std::string r = fullRecord(sdbRecord);
    turnHeaderNumbers(r);
    return r;
}

std::string javaQuestionRecord(std::string_view sdbRecord) {
    std::string r = fullRecord(sdbRecord);
    turnQuestionNumbers(r);
    std::string block;
    for (std::size_t i = TextStart; i < RecordLength; ++i)
        if (r[i] != '\r') block += r[i];
    // Dropping CRs only shortens the text, so this pads and never cuts: two CRs removed leave two
    // blanks at the end.
    block.resize(RecordLength - TextStart, ' ');
    return r.substr(0, TextStart) + block;
}

std::string sdbHeaderRecord(std::string_view jdbRecord) {
    std::string r = fullRecord(jdbRecord);
    turnHeaderNumbers(r);
    // respondentCount: the new survey has none
    const auto count = r.begin() + static_cast<std::ptrdiff_t>(headerOffset::RespondentCount);
    std::fill(count, count + 4, '\0');
    const auto code = r.begin() + static_cast<std::ptrdiff_t>(headerOffset::AccessCode);
    std::replace(code, code + static_cast<std::ptrdiff_t>(AccessCodeWidth), '\0', ' ');
    return r;
}

std::string sdbQuestionRecord(std::string_view jdbRecord) {
    // The text is read from an untouched copy because each LF takes two places in the output:
    // writing runs ahead of reading and would overwrite characters not yet read.
    const std::string in = fullRecord(jdbRecord);
    std::string r = in;
    turnQuestionNumbers(r);
    // The text block gets its CRs back; the writer's trailing blanks make the room for them.
    std::size_t o = TextStart;
    for (std::size_t i = TextStart; i < RecordLength && o < RecordLength; ++i) {
        if (in[i] == '\n') {
            r[o] = '\r';
            // A CR that lands on the last byte leaves no room for its LF, which is dropped.
            if (o + 1 < RecordLength) r[o + 1] = '\n';
            o += 2;
        } else {
            r[o++] = in[i];
        }
    }
    return r;
}

int32_t jdbQuestionCount(std::string_view jdbHeader) {
    if (jdbHeader.size() < headerOffset::QuestionCount + 2) return 0;
    return bytes::getBig<uint16_t>(jdbHeader, headerOffset::QuestionCount);
}

std::string checkJdbHeader(std::string_view jdbHeader, long long fileLength) {
    if (fileLength < static_cast<long long>(RecordLength) || jdbHeader.size() < RecordLength)
        return "it is too short to hold a survey header";
    // The header is turned back to the definition's byte order first, since decode is given
    // records in that form.
    const SurveyHeader header = SurveyHeader::decode(sdbHeaderRecord(jdbHeader));
    if (!isAcceptedFormat(header)) return "it is not a Java survey file of this format";
    const int32_t count = jdbQuestionCount(jdbHeader);
    if (count > MaxJdbQuestions) return "its question count " + std::to_string(count) + " is out of range";
    // The header takes a record too: 10 questions need 11 * 2048 = 22528 bytes. A longer file
    // passes.
    if (fileLength < static_cast<long long>(RecordLength) * (count + 1))
        return "it is shorter than its " + std::to_string(count) + " questions need";
    return {};
}

}  // namespace core
