#pragma once
// The state a program holds for its open survey: the three open files, the header, the current
// question with its unpacked texts, the per-question tables and the working answers of the
// current respondent. Each program creates one SurveySession; nothing here is global.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/response_file.h"
#include "core/survey_definition.h"
#include "platform/files/files.h"
#include "platform/forms/host.h"

namespace core {

// The three files of one survey, opened shared for reading and writing.
struct SurveyFiles {
    std::string surveyPath;
    files::RecordFile sdb;      // records of 2048 bytes
    files::ByteFile rdb;        // response records
    files::ByteFile tdb;        // text store; may be missing (not open)

    bool tdbOpen() const { return tdb.isOpen(); }
    void close();
};

// Opens a survey's definition (with the probe of the lock on record 1), its response file and,
// when it exists, its text store. Throws basic::BasicError; what was opened stays open.
void openSurveyFiles(SurveyFiles& files, const std::string& surveyPath);
// Creates a missing text store with the header text of `program` (an existing one is left alone).
void createTextStore(const std::string& tdbPath, Program program);
// Reads and checks record 1 (format, counts, file length). Empty when sound, else what is wrong.
std::string checkSurveyHeader(const SurveyHeader& header, long long sdbLength);

// Per-question tables filled when a survey is opened (entries 0..N, entry 0 unused).
struct QuestionTables {
    std::vector<int16_t> questionTypes, answerCounts, fieldLengths, fieldTypes;
    std::vector<std::string> questionLabels;     // "<number> - <keyword>" (analysis program)
    void resize(int questionCount);
    int questionCount() const { return questionTypes.empty() ? 0 : static_cast<int>(questionTypes.size()) - 1; }
};

// The question last read and its unpacked text block.
struct CurrentQuestion {
    QuestionRecord questionRecord;
    std::string questionText;
    std::array<std::string, AnswerTableSize> answerLabels;   // 1..answerCount, then the labels
    std::array<int16_t, AnswerTableSize> skipTargets{};      // 0: when left unanswered
    int16_t answerKind = 0;        // 0 none, 1 answer list, 2 scale, 3 text, 4 dual scale
    int32_t currentQuestion = 0;   // set by selectQuestion
};

// A slider shows step k of its scale at position SliderMinimum + 4k (step 0 is the left end); a
// position v stands for step floor((v - SliderMinimum) / 4.01) + 1, so each step owns four
// positions. Every position of an int32 maps without overflow.
inline constexpr int SliderMinimum = 1401;
int sliderPositionOfStep(int step);
int sliderStepOfPosition(int32_t position);

// The working answers of the current respondent and their record buffers (entries 0..N).
struct WorkingAnswers {
    ResponseRecord responseRecord;
    int32_t responseRecordLength = ResponseRecordFixedLength;
    long long responseRecordPosition = 0;
    std::vector<int32_t> chosenAnswers;
    std::vector<int32_t> textRefs;
    std::vector<std::string> verbatimTexts;
    std::vector<std::string> choiceLists;
    std::string respondentComment;
    std::vector<int16_t> choiceFlags;            // one question's choices, 0..answerCount
    int32_t currentRespondent = 0;
    int32_t lastRespondent = 0;
    int16_t noMoreRespondents = 0;
    int32_t loadedRespondent = 0;
    int32_t reviewRespondent = 0;
    int16_t respondentModified = 0;
    std::vector<int16_t> answerModified;
    int16_t commentModified = 0;

    // Sizes every array for N questions and empties the answers and the record buffers.
    void reset(int questionCount);
    // Empties the answers of questions 1..N, the comment and the comment's place in the record.
    void clearAnswers();
    int questionCount() const { return chosenAnswers.empty() ? 0 : static_cast<int>(chosenAnswers.size()) - 1; }
};

struct SurveySession {
    SurveySession(forms::Host& host, Program program) : host(host), program(program) {}

    forms::Host& host;
    Program program;
    int16_t reshowDialog = 0;      // set by the file-error dialog (error 64 answered with Retry)

    SurveyFiles files;
    SurveyHeader surveyHeader;
    CurrentQuestion question;
    QuestionTables tables;
    WorkingAnswers answers;
    int16_t analysisSource = 1;    // 1 fixed-choice answers, 2 comments, 3 open-ended answers

    // What went wrong in the last call that reported a failure or damage (for the caller's message).
    std::string lastProblem;
    // Called after a respondent was appended (the analysis program refreshes its count labels).
    std::function<void()> refreshSurveyCounts;

    // Sizes the tables and working answers for the header's question count.
    void prepareForQuestions();
};

}  // namespace core
