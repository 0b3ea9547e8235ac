#include "core/question_reader.h"

#include "core/file_error.h"
#include "core/formats/question_text.h"

namespace core {

ReadStatus loadQuestion(SurveySession& s, int32_t question, bool split) {
    RecordRetryScope retry(s.host);
    std::string bytes;
    if (question == 0) {
        if (!retry.run([&] { bytes = s.files.sdb.get(1); })) {
            s.lastProblem = "The survey header could not be read.";
            return ReadStatus::GaveUp;
        }
        s.surveyHeader = SurveyHeader::decode(bytes);
        return ReadStatus::Read;
    }
    if (question < 0 || question > 32766) {
        s.lastProblem = "Question " + std::to_string(question) + " does not exist.";
        return ReadStatus::Damaged;
    }
    if (!retry.run([&] { bytes = s.files.sdb.get(question + 1); })) {
        s.lastProblem = "Question " + std::to_string(question) + " could not be read.";
        return ReadStatus::GaveUp;
    }
    long long length = 0;
    try {
        length = s.files.sdb.length();
    } catch (const basic::BasicError&) {
        length = 0;
    }
    if (length < static_cast<long long>(question + 1) * SurveyRecordLength) {
        s.lastProblem = "Question " + std::to_string(question) + " is missing from the survey file.";
        return ReadStatus::Damaged;
    }
    QuestionRecord record = QuestionRecord::decode(bytes);
    if (const std::string problem = checkQuestionRecord(record); !problem.empty()) {
        s.lastProblem = "Question " + std::to_string(question) + " is damaged: " + problem + ".";
        return ReadStatus::Damaged;
    }
    unpackQuestion(s.question, std::move(record), split);
    return ReadStatus::Read;
}

ReadStatus loadQuestion(SurveySession& s, int32_t question) {
    if (question != 0)
        for (auto& label : s.question.answerLabels) label.clear();
    return loadQuestion(s, question, true);
}

ReadStatus selectQuestion(SurveySession& s, int16_t question) {
    s.question.currentQuestion = question;
    return loadQuestion(s, question, s.analysisSource == 1);
}

ReadStatus loadQuestionTables(SurveySession& s) {
    const int n = s.surveyHeader.questionCount;
    if (n < 0) {
        s.lastProblem = "The survey file names a negative question count.";
        return ReadStatus::Damaged;
    }
    s.tables.resize(n);
    for (int q = 1; q <= n; ++q) {
        const ReadStatus status = loadQuestion(s, q, true);
        if (status != ReadStatus::Read) return status;
        const QuestionRecord& r = s.question.questionRecord;
        const auto i = static_cast<std::size_t>(q);
        s.tables.questionTypes[i] = r.questionType;
        s.tables.answerCounts[i] = r.answerCount;
        s.tables.fieldLengths[i] = r.fieldLength;
        s.tables.fieldTypes[i] = r.fieldType;
        std::string keyword = r.keyword;
        while (!keyword.empty() && keyword.back() == ' ') keyword.pop_back();
        s.tables.questionLabels[i] = std::to_string(q) + " - " + keyword;
    }
    return ReadStatus::Read;
}

}  // namespace core
