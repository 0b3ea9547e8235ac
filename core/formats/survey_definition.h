#pragma once
// The survey definition file (".sdb"): a random-access file of 2048-byte records. Record 1 is the
// SurveyHeader, record q + 1 the QuestionRecord of question q. Numbers are little-endian; text
// fields are fixed-width, blank-padded Windows-1252 bytes. Also: the question text block grammar,
// the stored form of the access code, the names of a survey's other files and the format test.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int SurveyRecordLength = 2048;
inline constexpr int16_t SurveyFileMark = 5354;
inline constexpr int16_t OldSurveyFileMark = 1029;
inline constexpr int TextBlockLength = 1980;
inline constexpr int AnswerTableSize = 116;           // answer labels and skip targets 0..115
inline constexpr int AnswerControlCount = 24;         // answer controls of a rating, ranking, multi-field, dual scale
inline constexpr char SegmentEnd = static_cast<char>(255);
inline constexpr int SegmentEndCode = 255;           // SegmentEnd as a typed character

// The caption of lettered answer button i: "A" for answer 1 up to "X" for answer 24.
inline std::string answerLetter(int answer) { return std::string(1, static_cast<char>('A' + answer - 1)); }

// Where the fields of record 1 lie: byte offsets from the record's start.
namespace headerOffset {
inline constexpr std::size_t FileMark = 0;          // 16-bit
inline constexpr std::size_t FormatVersion = 2;     // 4-byte float
inline constexpr std::size_t QuestionCount = 6;     // 16-bit
inline constexpr std::size_t RespondentCount = 8;   // 32-bit
inline constexpr std::size_t SurveyTitle = 12;      // SurveyTitleWidth characters
inline constexpr std::size_t OptionWords = 72;      // OptionWordCount 16-bit words, in SurveyOptions' order
inline constexpr std::size_t MaxRespondents = 74;   // the second option word
inline constexpr std::size_t AccessCode = 98;       // AccessCodeWidth characters
inline constexpr std::size_t AddressLines = 108;    // AddressLineCount lines of AddressLineWidth characters
inline constexpr std::size_t Reserve = 268;         // blank up to the record's end
}  // namespace headerOffset
inline constexpr std::size_t SurveyTitleWidth = 60;
inline constexpr std::size_t OptionWordCount = 13;
inline constexpr std::size_t AccessCodeWidth = 10;
inline constexpr std::size_t AddressLineCount = 4;
inline constexpr std::size_t AddressLineWidth = 40;
static_assert(headerOffset::SurveyTitle + SurveyTitleWidth == headerOffset::OptionWords);
static_assert(headerOffset::OptionWords + 2 * OptionWordCount == headerOffset::AccessCode);
static_assert(headerOffset::AccessCode + AccessCodeWidth == headerOffset::AddressLines);
static_assert(headerOffset::AddressLines + AddressLineCount * AddressLineWidth == headerOffset::Reserve);

// Where the fields of a question record lie: byte offsets from the record's start.
namespace questionOffset {
inline constexpr std::size_t Keyword = 0;           // KeywordWidth characters
inline constexpr std::size_t QuestionType = 32;     // six 16-bit words: questionType .. fieldType
inline constexpr std::size_t AnswerCount = 34;
inline constexpr std::size_t DisplayStyle = 36;
inline constexpr std::size_t MatrixFlag = 38;
inline constexpr std::size_t FieldLength = 40;
inline constexpr std::size_t FieldType = 42;
inline constexpr std::size_t MustEqualTotal = 44;   // 8-byte double
inline constexpr std::size_t MaxValue = 52;         // 8-byte double
inline constexpr std::size_t MinValue = 60;         // 8-byte double
inline constexpr std::size_t TextBlock = 68;        // TextBlockLength characters, up to the record's end
}  // namespace questionOffset
inline constexpr std::size_t KeywordWidth = 32;
inline constexpr std::size_t QuestionWordCount = 6;   // the 16-bit words from questionOffset::QuestionType
static_assert(questionOffset::Keyword + KeywordWidth == questionOffset::QuestionType);
static_assert(questionOffset::QuestionType + 2 * QuestionWordCount == questionOffset::MustEqualTotal);
static_assert(questionOffset::TextBlock + TextBlockLength == SurveyRecordLength);

enum QuestionType : int16_t {
    infoText = 0,
    singleChoice = 1,
    multipleChoice = 2,
    ratingScale = 3,
    scrollBar = 4,
    ranking = 5,
    multiField = 6,
    openEnded = 7,
    dualScale = 8,
};

// The 13 option words of the header (from headerOffset::OptionWords), in file order.
struct SurveyOptions {
    int16_t optionReserved = 0;
    int16_t maxRespondents = 0;
    int16_t commentsEnabled = 0;
    int16_t skipPatternsEnabled = 0;
    int16_t autoAdvance = 0;
    int16_t textSizeMode = 0;
    int16_t textAlignment = 0;
    int16_t useLetterLabels = 0;
    int16_t allowPrintAnswers = 1;
    int16_t allowReview = 1;
    int16_t showQuestionStatus = 1;
    int16_t timerEnabled = 0;
    int16_t timerDuration = 2;
    bool operator==(const SurveyOptions&) const = default;
};

struct SurveyHeader {
    int16_t fileMark = SurveyFileMark;
    float formatVersion = 9.0f;
    int16_t questionCount = 0;
    int32_t respondentCount = 0;
    std::string surveyTitle;            // SurveyTitleWidth characters when stored
    SurveyOptions surveyOptions;
    std::string accessCode;             // the stored AccessCodeWidth characters (nibble-swapped code, blank padded)
    std::array<std::string, AddressLineCount> addressLines;   // AddressLineWidth characters each when stored

    std::string encode() const;                       // the 2048 bytes of record 1
    static SurveyHeader decode(std::string_view record);   // fields as stored (texts keep their padding)
    bool operator==(const SurveyHeader&) const = default;
};

struct QuestionRecord {
    std::string keyword;                // KeywordWidth characters when stored
    int16_t questionType = singleChoice;
    int16_t answerCount = 0;
    int16_t displayStyle = 0;
    int16_t matrixFlag = 0;             // -1 grouped into a matrix, 0 not
    int16_t fieldLength = 0;
    int16_t fieldType = 0;
    double mustEqualTotal = 0;
    double maxValue = 0;
    double minValue = 0;
    std::string textBlock;              // 1980 characters when stored

    std::string encode() const;
    static QuestionRecord decode(std::string_view record);
    bool operator==(const QuestionRecord&) const = default;
};

// ---- format test ---------------------------------------------------------------------------
// A file is a survey definition of this format when its mark is 5354 and its version 9.0 or 10.0.
bool isAcceptedFormat(const SurveyHeader& header);
bool isOldFormat(const SurveyHeader& header);          // the older survey format (mark 1029)
// Checks record 1 (format, counts, file length). Empty when sound, else what is wrong.
std::string checkSurveyHeader(const SurveyHeader& header, long long sdbLength);

// ---- question records read from a file -----------------------------------------------------
// The largest answerCount a type can hold: the answer tables (labels take the entries after the
// answers), and for the types shown with one control per answer, the 24 controls.
int maxAnswerCount(int16_t questionType);

// How a type's answers are laid out: 0 none, 1 answer list, 2 scale with end labels, 3 typed
// text, 4 dual scale with column headings. A type outside 0..8 gives `unknown`.
int16_t answerKindOf(int16_t questionType, int16_t unknown = 0);
// Checks a question record read from a file against the limits of its type and of the tables
// that hold its answers. Empty when sound, else what is wrong (for a "damaged question" message).
std::string checkQuestionRecord(const QuestionRecord& record);

// ---- text block ---------------------------------------------------------------------------
// A skip field: the number without sign, left-justified in three characters. Numbers outside
// 0..999 do not fit and are written as 0 (no target).
std::string skipField(int target);
// The numeric value of a skip field (blanks ignored, 0 when it holds no number).
int16_t skipFieldValue(std::string_view field);

struct BlockAnswer {
    std::string text;
    int skipTarget = 0;
};
// Packs a question's texts into a 1980-character block: segment 0 (skip target 0 and the question
// text), one segment per answer, then the label segments; blank padded, cut at 1980. A byte 255
// inside a text would end its segment early and shift every later one, so it is replaced by "?".
std::string packTextBlock(std::string_view questionText, int skipTarget0, const std::vector<BlockAnswer>& answers,
                          const std::vector<std::string>& labels);
// The length the packed block would have before padding or cutting (to refuse overlong blocks).
std::size_t packedTextLength(std::string_view questionText, const std::vector<BlockAnswer>& answers,
                             const std::vector<std::string>& labels);

// The segments of a block (trailing blanks stripped first), each without its end mark. Text after
// the last end mark belongs to no complete segment and is not returned.
std::vector<std::string> splitTextBlock(std::string_view textBlock);

// A typed text that will be stored between segment marks, with every byte 255 replaced by "?".
std::string withoutSegmentMarks(std::string_view text);

// ---- access code ---------------------------------------------------------------------------
// The 10-character stored form of a typed code: trimmed, nibble-swapped, blank padded (a longer
// code is cut at 10 characters). An empty code is stored as 10 blanks.
std::string encodeAccessCode(std::string_view typedCode);
// The code back from its stored form (trailing blanks stripped, swapped again). Empty = no code.
std::string decodeAccessCode(std::string_view stored);
// A typed code matches the stored one without regard to case (trailing blanks ignored).
bool accessCodeMatches(std::string_view stored, std::string_view typedCode);

// ---- the names of a survey's other files ------------------------------------------------------
// The extension (".rdb", ".tdb", ".BMP", ...) is written over the characters that begin at the
// first "." of the file-name part (what follows the last "/"), never making the path longer; a
// name without "." gets it appended.
std::string siblingPath(std::string_view surveyPath, std::string_view extension);
// True for the name of a survey definition as the programs make one (the file name, no folder):
// its four characters from the first "." are ".sdb" in any case ("Poll.sdb", "Sales.sdb4",
// "Poll.sdb.sdb"), as the survey paths give it from any typed name.
bool isMadeDefinitionName(std::string_view name);
// A question's picture: the question number in three digits after that "." (appended with a "."
// when the name has none). Numbers of four digits or more use all their digits and lengthen the
// path as needed, so that no two questions share a picture name.
std::string questionPicturePath(std::string_view surveyPath, int question);
// The name of a printout of the survey: its file name up to the first "." and what is printed
// ("Poll respondent 3", "Poll blank questionnaire"); just what is printed when there is no path.
std::string printoutName(std::string_view surveyPath, std::string_view what);

}  // namespace core
