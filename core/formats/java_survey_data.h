#pragma once
// The Java survey data file (".jdb"): the survey definition record for record, every number stored
// most significant byte first and the carriage returns of the question texts left out. The design
// program writes it for the Java survey; the analysis program turns it back into a survey
// definition.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The most questions a ".jdb" may name.
inline constexpr int32_t MaxJdbQuestions = 32767;

// The Java form of record 1 (2048 bytes in, 2048 out; shorter input counts as zero bytes).
std::string javaHeaderRecord(std::string_view sdbRecord);
// The Java form of a question record: numbers big-endian, the text block without CR bytes and
// filled up with blanks.
std::string javaQuestionRecord(std::string_view sdbRecord);

// Record 1 of the survey definition from the first 2048 bytes of a ".jdb" (respondentCount 0,
// bytes 0 of the access code as blanks). Shorter input counts as zero bytes.
std::string sdbHeaderRecord(std::string_view jdbRecord);
// A question record from its ".jdb" form: numbers back to little-endian, a CR put before every
// LF of the text block; what no longer fits the record is cut.
std::string sdbQuestionRecord(std::string_view jdbRecord);
// The question count of a ".jdb" header: bytes 6 and 7, unsigned, most significant first.
int32_t jdbQuestionCount(std::string_view jdbHeader);
// Empty when a ".jdb" of `fileLength` bytes starting with `jdbHeader` can be converted, else what
// is wrong with it: too short, not a survey of this format, too many questions.
std::string checkJdbHeader(std::string_view jdbHeader, long long fileLength);

}  // namespace core
