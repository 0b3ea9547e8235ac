#pragma once
// Test fixtures: builds a survey's three files (.sdb, .rdb, .tdb) byte by byte from the stored
// layouts, independently of the readers and writers in core/, and reads such bytes back. Every
// multi-byte number is little-endian; texts are Windows-1252 byte strings.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace survey_testing {

// ---- survey definition ------------------------------------------------------------------

struct FixtureOptions {            // the 13 option words of the header, in file order
    int16_t optionReserved = 0;
    int16_t maxRespondents = 0;
    int16_t commentsEnabled = 1;
    int16_t skipPatternsEnabled = 1;
    int16_t autoAdvance = 0;
    int16_t textSizeMode = 0;
    int16_t textAlignment = 0;
    int16_t useLetterLabels = 1;
    int16_t allowPrintAnswers = 1;
    int16_t allowReview = 1;
    int16_t showQuestionStatus = 1;
    int16_t timerEnabled = 0;
    int16_t timerDuration = 2;
};

struct FixtureHeader {
    int16_t fileMark = 5354;
    float formatVersion = 9.0f;
    std::optional<int16_t> questionCount;      // default: the number of questions added
    std::optional<int32_t> respondentCount;    // default: the number of respondents added
    std::string title = "Fixture survey";
    FixtureOptions options;
    std::string accessCode;                     // plain; stored nibble-swapped, blank padded
    std::string addressLines[4];
};

struct FixtureAnswer {
    std::string text;
    int skipTarget = 0;
};

struct FixtureQuestion {
    std::string keyword;
    int16_t type = 1;
    int16_t answerCount = 0;                    // set from `answers` by the factories
    int16_t displayStyle = 0;
    int16_t matrixFlag = 0;
    int16_t fieldLength = 0;
    int16_t fieldType = 0;
    double mustEqualTotal = 0, maxValue = 0, minValue = 0;
    std::string text;
    int skipTarget0 = 0;
    std::vector<FixtureAnswer> answers;         // segments 1..answerCount
    std::vector<std::string> labels;            // label segments (types 3, 4: 3; type 8: 2)
    std::optional<std::string> rawTextBlock;    // written as is (padded/cut to 1980) when set

    static FixtureQuestion info(std::string keyword, std::string text);
    static FixtureQuestion singleChoice(std::string keyword, std::string text,
                                        std::vector<FixtureAnswer> answers, int16_t otherLength = 0);
    static FixtureQuestion multipleChoice(std::string keyword, std::string text,
                                          std::vector<FixtureAnswer> answers, int16_t otherLength = 0);
    static FixtureQuestion rating(std::string keyword, std::string text, std::vector<FixtureAnswer> points,
                                  std::string left, std::string right, std::string centre);
    static FixtureQuestion slider(std::string keyword, std::string text, std::vector<FixtureAnswer> steps,
                                  std::string left, std::string right, std::string centre);
    static FixtureQuestion ranking(std::string keyword, std::string text, std::vector<std::string> items);
    static FixtureQuestion multiField(std::string keyword, std::string text, std::vector<std::string> fields,
                                      int16_t fieldLength, int16_t fieldType = 2);
    static FixtureQuestion openEnded(std::string keyword, std::string text, int16_t maxCharacters);
    static FixtureQuestion dualScale(std::string keyword, std::string text, std::vector<std::string> column1,
                                     std::vector<std::string> column2, std::string heading1,
                                     std::string heading2, int16_t otherLength = 0);
};

// ---- stored answers ----------------------------------------------------------------------

// One question's answer in meaning, not in bytes. Which members count depends on the type:
// 1: choice, otherText; 2: chosen, otherText; 3, 4: choice; 5: ranks (rank per item, 0 =
// unranked); 6: fields; 7: text; 8: column1, column2, other1, other2.
struct FixtureAnswerValue {
    int32_t choice = 0;
    std::vector<int> chosen;
    std::string otherText;
    std::vector<int> ranks;
    std::vector<std::string> fields;
    std::string text;
    int32_t column1 = 0, column2 = 0;
    std::string other1, other2;
    bool operator==(const FixtureAnswerValue&) const = default;
};

struct FixtureRespondent {
    std::string stamp = "01-02-2024 10:11:12 ";   // 20 characters
    std::map<int, FixtureAnswerValue> answers;       // question number → answer; others unanswered
    std::string comment;
    // Raw overrides of the stored numbers (question → value), applied after encoding: for
    // building damaged records.
    std::map<int, int32_t> rawValues, rawTextRefs;
    std::optional<int32_t> rawCommentPosition;
    std::optional<int16_t> rawCommentLength;
};

// ---- the builder -------------------------------------------------------------------------

class SurveyBuilder {
public:
    SurveyBuilder();
    FixtureHeader& header() { return header_; }
    int addQuestion(FixtureQuestion q);               // returns the question number (1-based)
    int addRespondent(FixtureRespondent r);           // returns the respondent number
    const std::vector<FixtureQuestion>& questions() const { return questions_; }
    const std::vector<FixtureRespondent>& respondents() const { return respondents_; }

    // Writes <base>.sdb, and unless told otherwise <base>.rdb and <base>.tdb beside it (the
    // text store starts with the 160-byte header text). Returns the .sdb path.
    std::string write(const std::string& folder, const std::string& baseName = "Poll",
                      bool writeTextStore = true) const;

    // The bytes themselves, for golden comparisons.
    std::string headerBytes() const;
    std::string questionBytes(int question) const;
    // A respondent's record; texts go to the end of `textStore`, which grows.
    std::string responseBytes(int respondent, std::string& textStore) const;

    // A survey with one question of every type (1 to 9 in the order info, single (Other 20),
    // multiple (Other 15), rating (5 points and labels), slider (4 steps), ranking (3 items),
    // multi-field (2 fields of 6), open-ended (100), dual scale (3 + 3 with Others of 10)),
    // skip targets, an access code "Key" and an address.
    static SurveyBuilder allTypes();
    // A respondent answering every question of allTypes(), distinct by `seed`.
    static FixtureRespondent allTypesRespondent(int seed);

private:
    FixtureHeader header_;
    std::vector<FixtureQuestion> questions_;
    std::vector<FixtureRespondent> respondents_;
};

// The 160-byte header text of a new text store ("9.0" for the analysis and design programs,
// "5.0" for the interviewing program).
std::string textStoreHeader(bool interviewing = false);
// Exchanges the high and low four bits of every byte.
std::string swapped(std::string s);
// A skip or choice number in three characters, left-justified, blank padded.
std::string threeChars(int n);

// ---- reading bytes back --------------------------------------------------------------------

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

int16_t int16At(const std::string& bytes, std::size_t offset);
int32_t int32At(const std::string& bytes, std::size_t offset);
float singleAt(const std::string& bytes, std::size_t offset);
double doubleAt(const std::string& bytes, std::size_t offset);

struct StoredHeader {
    int16_t fileMark = 0;
    float formatVersion = 0;
    int16_t questionCount = 0;
    int32_t respondentCount = 0;
    std::string title;                 // 60 characters as stored
    int16_t options[13] = {};
    std::string accessCodeField;       // 10 characters as stored
    std::string addressLines[4];       // 40 characters each
};
StoredHeader decodeHeader(const std::string& record);

struct StoredQuestion {
    std::string keyword;               // 32 characters as stored
    int16_t type = 0, answerCount = 0, displayStyle = 0, matrixFlag = 0, fieldLength = 0, fieldType = 0;
    double mustEqualTotal = 0, maxValue = 0, minValue = 0;
    std::string textBlock;             // 1980 characters
    std::vector<std::string> segments; // the text block's segments (without the end marks)
};
StoredQuestion decodeQuestion(const std::string& record);

struct StoredResponse {
    std::string stamp;
    int32_t commentPosition = 0;
    int16_t commentLength = 0;
    std::vector<int32_t> values, textRefs;     // 1-based: entry 0 unused
};
StoredResponse decodeResponse(const std::string& rdb, int questionCount, int respondent);

// A survey read back from its files: header, questions and each respondent decoded into the
// answers' meaning (the inverse of the builder's encoding).
struct StoredSurvey {
    StoredHeader header;
    std::vector<StoredQuestion> questions;      // 1-based: entry 0 unused
    std::string rdb, tdb;
    StoredResponse response(int respondent) const;
    // Unswapped text at a 1-based position: `length` bytes, or up to the end mark when length < 0.
    std::string text(int32_t position, int length = -1) const;
    FixtureRespondent respondent(int respondent) const;
};
StoredSurvey readSurvey(const std::string& sdbPath);

}  // namespace survey_testing
