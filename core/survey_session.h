#pragma once
// The state a program holds for its open survey: the three open files, the header, the current
// question with its unpacked texts, the per-question tables and the working answers of the
// current respondent. Each program creates one SurveySession; nothing here is global.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/program.h"
#include "core/formats/question_text.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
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

// Per-question tables filled when a survey is opened (entries 0..N, entry 0 unused).
struct QuestionTables {
    std::vector<int16_t> questionTypes, answerCounts, fieldLengths, fieldTypes;
    std::vector<std::string> questionLabels;     // "<number> - <keyword>" (analysis program)
    void resize(int questionCount);
    int questionCount() const { return questionTypes.empty() ? 0 : static_cast<int>(questionTypes.size()) - 1; }
};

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
    // Moves on whenever the open survey is closed or its responses are deleted: work that began
    // under one value (an analysis counting and then showing its output) delivers nothing under
    // another.
    uint32_t surveyGeneration = 0;

    // What went wrong in the last call that reported a failure or damage (for the caller's message).
    std::string lastProblem;
    // Called after a respondent was appended (the analysis program refreshes its count labels).
    std::function<void()> refreshSurveyCounts;

    // Sizes the tables and working answers for the header's question count.
    void prepareForQuestions();
};

}  // namespace core
