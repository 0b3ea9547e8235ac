/*
 * Loads the survey header or one question into the session, with retries when a read fails. A
 * question's record is read, checked and only then moved into session.question, where its text
 * block is split into question text, answer labels and skip targets. loadQuestionTables repeats
 * this for the number of questions the header names, so the header must be loaded before it.
 * selectQuestion takes the same path for a single question.
 */
#include "core/question_reader.h"

#include "core/file_error.h"

namespace core {

namespace {

// A segment is a three-character skip field followed by the text: "12 Which?" gives 12 and
// "Which?". A shorter segment leaves the target or the text untouched, so the caller clears both
// beforehand.
void unpackSegment(const std::string& segment, int16_t& target, std::string& text) {
    if (segment.size() > 2) target = skipFieldValue(std::string_view(segment).substr(0, 3));
    if (segment.size() > 3) text = segment.substr(3);
}

}  // namespace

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
    // Record question + 1 must lie wholly in the file, so question 3 needs four full records. A
    // length that could not be had counts as 0 and ends here as Damaged.
    if (length < static_cast<long long>(question + 1) * SurveyRecordLength) {
        s.lastProblem = "Question " + std::to_string(question) + " is missing from the survey file.";
        return ReadStatus::Damaged;
    }
    QuestionRecord record = QuestionRecord::decode(bytes);
    // The check runs on a local record, so a damaged one leaves the current question as it was. It
    // also bounds the answer count, which serves as an index below.
    if (const std::string problem = checkQuestionRecord(record); !problem.empty()) {
        s.lastProblem = "Question " + std::to_string(question) + " is damaged: " + problem + ".";
        return ReadStatus::Damaged;
    }

    CurrentQuestion& q = s.question;
    q.questionRecord = std::move(record);
    q.skipTargets.fill(0);
    q.questionText.clear();
    // A segment that the block no longer holds (cut at its full length) reads as an empty text
    // with no skip target.
    const std::vector<std::string> segments = splitTextBlock(q.questionRecord.textBlock);
    auto segment = [&](std::size_t i) -> const std::string& {
        // The lambda returns a reference, so the empty text has to outlive the call.
        static const std::string none;
        return i < segments.size() ? segments[i] : none;
    };
    unpackSegment(segment(0), q.skipTargets[0], q.questionText);
    if (split) {
        for (auto& label : q.answerLabels) label.clear();
        const int n = q.questionRecord.answerCount;
        for (int i = 1; i <= n; ++i)
            unpackSegment(segment(static_cast<std::size_t>(i)), q.skipTargets[static_cast<std::size_t>(i)],
                          q.answerLabels[static_cast<std::size_t>(i)]);
        int labels = 0;
        if (q.questionRecord.questionType == ratingScale || q.questionRecord.questionType == scrollBar) labels = 3;
        if (q.questionRecord.questionType == dualScale) labels = 2;
        // End labels and column headings carry no skip field, so their segments are taken whole.
        for (int i = n + 1; i <= n + labels; ++i)
            q.answerLabels[static_cast<std::size_t>(i)] = segment(static_cast<std::size_t>(i));
    }
    q.answerKind = answerKindOf(q.questionRecord.questionType, q.answerKind);
    return ReadStatus::Read;
}

ReadStatus loadQuestion(SurveySession& s, int32_t question) {
    // Emptied before the read: if that fails, the old labels are gone although the rest of the
    // previous question is still there.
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
        // An early return leaves the tables filled only up to the question before this one.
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
