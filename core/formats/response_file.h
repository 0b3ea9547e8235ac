#pragma once
// The response file (".rdb"): one ResponseRecord of 26 + 8 × N bytes per respondent (N questions),
// without a file header. The text store (".tdb"): a 160-byte header text, then every answer text
// appended nibble-swapped and found again by its 1-based position. Also the encodings of the
// answers that live in texts: the choice string, the dual-scale pair and its Other texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/program.h"

namespace core {

inline constexpr int ResponseRecordFixedLength = 26;

// Where the fields of a response record lie: byte offsets from the record's start. The answer
// values of questions 1..N follow as 32-bit numbers, then their text references.
namespace responseOffset {
inline constexpr std::size_t Stamp = 0;             // StampWidth characters
inline constexpr std::size_t CommentPosition = 20;  // 32-bit
inline constexpr std::size_t CommentLength = 24;    // 16-bit
inline constexpr std::size_t AnswerValues = 26;     // N 32-bit values, then N 32-bit text references
}  // namespace responseOffset
inline constexpr std::size_t StampWidth = 20;
static_assert(responseOffset::Stamp + StampWidth == responseOffset::CommentPosition);
static_assert(responseOffset::AnswerValues == ResponseRecordFixedLength);
inline constexpr int TextStoreHeaderLength = 160;

// Record length of a survey with `questionCount` questions.
int32_t responseRecordLength(int questionCount);
// 1-based byte position of a respondent's record.
long long responseRecordPosition(int questionCount, int32_t respondent);

struct ResponseRecord {
    std::string stamp = std::string(StampWidth, ' ');  // "MM-DD-YYYY HH:MM:SS" in characters 1-10 and 12-19
    int32_t commentPosition = 0;
    int16_t commentLength = 0;
    std::vector<int32_t> answerValues;         // entries 0..N, entry 0 unused
    std::vector<int32_t> answerTextRefs;       // entries 0..N, entry 0 unused

    explicit ResponseRecord(int questionCount = 0);
    int questionCount() const { return static_cast<int>(answerValues.size()) - 1; }
    void resize(int questionCount);            // keeps the stamp and comment, empties the answers
    std::string encode() const;                // 26 + 8N bytes
    static ResponseRecord decode(std::string_view bytes, int questionCount);
    bool operator==(const ResponseRecord&) const = default;
};

// Writes the date (characters 1-10, month-day-year) and the time (characters 12-19) of a clock
// reading (anything with year, month, day, hour, minute and second, such as the host's local time)
// into a stamp; characters 11 and 20 stay as they were.
template <class Time>
void writeStamp(std::string& stamp, const Time& t) {
    stamp.resize(StampWidth, ' ');
    auto digits = [](int value, int width) {
        std::string s(static_cast<std::size_t>(width), '0');
        value = value < 0 ? 0 : value;
        for (int i = width - 1; i >= 0; --i, value /= 10) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        return s;
    };
    stamp.replace(0, 10, digits(t.month, 2) + "-" + digits(t.day, 2) + "-" + digits(t.year, 4));
    stamp.replace(11, 8, digits(t.hour, 2) + ":" + digits(t.minute, 2) + ":" + digits(t.second, 2));
}

// ---- texts ------------------------------------------------------------------------------------
// Exchanges the high and low four bits of every byte, in place; its own inverse.
std::string& swapNibbles(std::string& text);
std::string swappedCopy(std::string_view text);

// The header text of a new text store (160 bytes, three lines ending in CR LF). The interviewing
// program writes "Version 5.0", the others "Version 9.0".
std::string tdbHeaderText(Program program);

// ---- choice string (multiple choice) ------------------------------------------------------------
// Three characters holding the count, then each chosen answer number in three characters,
// ascending; empty when nothing is chosen.
std::string choiceNumber(int n);                 // left-justified in three characters
std::string buildChoiceString(const std::vector<int>& chosenAscending);
// The answer numbers named by a choice string, ignoring numbers outside 1..answerCount; a count
// outside 0..answerCount counts as nothing chosen.
std::vector<int> parseChoiceString(std::string_view choiceString, int answerCount);
// The count in the first three characters (0 for an empty string).
int choiceStringCount(std::string_view choiceString);
// The number read from the three characters at `start` (0 past the end or when unreadable).
double choiceNumberAt(std::string_view choiceString, std::size_t start);
// Calls f(answer) for each answer number a choice string names, in the string's order, by the
// rule of parseChoiceString but without building a list (an analysis pass reads millions).
template <class F>
void forEachChoice(std::string_view choiceString, int answerCount, F&& f) {
    if (choiceString.empty()) return;
    int count = choiceStringCount(choiceString);
    if (count > answerCount || count < 0) count = 0;
    for (int i = 1; i <= count; ++i) {
        const double a = choiceNumberAt(choiceString, 3 * static_cast<std::size_t>(i));
        if (a >= 1 && a <= answerCount && a == static_cast<double>(static_cast<long long>(a))) f(static_cast<int>(a));
    }
}

// ---- dual-scale pair ------------------------------------------------------------------------------
int32_t packDualScale(int32_t column1Answer, int32_t column2Answer);
double getHighWord(int32_t value);               // column-1 answer
int32_t getLowWord(int32_t value);               // column-2 answer
// The working form of the two Other texts: first, byte 255, second, byte 255 (a byte 255 typed
// into either text is replaced by "?", since it would split the pair wrongly).
std::string makeDualScaleOthers(std::string_view first, std::string_view second);
std::string getTextBeforeSeparator(std::string_view text);
std::string getTextBetweenSeparators(std::string_view text);

}  // namespace core
