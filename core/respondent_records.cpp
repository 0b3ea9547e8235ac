#include "core/respondent_records.h"

#include <algorithm>

namespace core {

namespace {

constexpr int32_t LongTextLimit = 32767;   // longest open-ended text or comment a record can name

bool inQuestions(const SurveySession& s, int q) { return q >= 1 && q <= s.answers.questionCount(); }

void failRead(SurveySession& s, std::string problem) {
    WorkingAnswers& w = s.answers;
    w.clearAnswers();
    std::fill(w.answerModified.begin(), w.answerModified.end(), int16_t{0});
    w.commentModified = 0;
    s.lastProblem = std::move(problem);
}

// Reads a text of at most `maxLength` bytes from `position`, bounded by the store's length; with
// `stopAtMark` it ends before the first byte 255 (or, with `keepTwoMarks`, after the second).
// Returns false when the position lies outside the store.
bool readMarkedText(files::ByteFile& tdb, long long storeLength, int32_t position, long long maxLength,
                    bool keepTwoMarks, std::string& out) {
    out.clear();
    if (position < 1 || position > storeLength || maxLength <= 0) return position >= 1 && position <= storeLength;
    const long long n = std::min(maxLength, storeLength - position + 1);
    std::string raw = tdb.read(position, static_cast<std::size_t>(n));
    swapNibbles(raw);
    if (!keepTwoMarks) {
        const std::size_t end = raw.find(SegmentEnd);
        out = end == std::string::npos ? raw : raw.substr(0, end);
        return true;
    }
    const std::size_t first = raw.find(SegmentEnd);
    const std::size_t second = first == std::string::npos ? first : raw.find(SegmentEnd, first + 1);
    out = second == std::string::npos ? raw : raw.substr(0, second + 1);
    return true;
}

bool readExactText(files::ByteFile& tdb, long long storeLength, int32_t position, int32_t length,
                   long long maxLength, std::string& out) {
    out.clear();
    if (length > maxLength || position < 1 || static_cast<long long>(position) + length - 1 > storeLength)
        return false;
    out = tdb.read(position, static_cast<std::size_t>(length));
    swapNibbles(out);
    return true;
}

}  // namespace

ReadStatus readRespondentRecord(SurveySession& s, files::ByteFile& rdb, int32_t record) {
    WorkingAnswers& w = s.answers;
    const int n = w.questionCount();
    w.responseRecordLength = responseRecordLength(n);
    w.responseRecordPosition = responseRecordPosition(n, record);
    try {
        const long long length = rdb.length();
        if (record < 1 || w.responseRecordPosition - 1 + w.responseRecordLength > length) {
            failRead(s, "Respondent " + std::to_string(record) + " has no record in the response file.");
            return ReadStatus::Damaged;
        }
        const std::string bytes = rdb.read(w.responseRecordPosition, static_cast<std::size_t>(w.responseRecordLength));
        w.responseRecord = ResponseRecord::decode(bytes, n);
    } catch (const basic::BasicError& e) {
        failRead(s, "Respondent " + std::to_string(record) + " could not be read (error " +
                        std::to_string(e.number()) + ").");
        return ReadStatus::Failed;
    }
    return ReadStatus::Read;
}

ReadStatus loadRespondentAnswers(SurveySession& s) {
    WorkingAnswers& w = s.answers;
    const int n = w.questionCount();
    ResponseRecord& rec = w.responseRecord;
    for (auto& c : w.choiceLists) c.clear();
    for (int q = 1; q <= n; ++q) {
        w.chosenAnswers[static_cast<std::size_t>(q)] = rec.answerValues[static_cast<std::size_t>(q)];
        w.textRefs[static_cast<std::size_t>(q)] = rec.answerTextRefs[static_cast<std::size_t>(q)];
    }
    // Without a text store no text of this respondent can be read: nothing of the previous one
    // may stay behind.
    for (auto& t : w.verbatimTexts) t.clear();
    w.respondentComment.clear();
    if (!s.files.tdbOpen()) return ReadStatus::Read;

    std::string damaged;
    auto noteDamage = [&](const std::string& what) { damaged += (damaged.empty() ? "" : ", ") + what; };
    try {
        files::ByteFile& tdb = s.files.tdb;
        const long long storeLength = tdb.length();
        const int tablesN = s.tables.questionCount();
        for (int q = 1; q <= n && q <= tablesN; ++q) {
            const auto i = static_cast<std::size_t>(q);
            const int16_t type = s.tables.questionTypes[i];
            const long long answers = std::max<int16_t>(s.tables.answerCounts[i], 0);
            const long long fieldLength = std::max<int16_t>(s.tables.fieldLengths[i], 0);
            int32_t& value = w.chosenAnswers[i];
            int32_t& ref = w.textRefs[i];
            const std::string label = "question " + std::to_string(q);
            switch (type) {
            case singleChoice:
                if (ref != 0 && !readMarkedText(tdb, storeLength, ref, fieldLength, false, w.verbatimTexts[i])) {
                    noteDamage(label);
                    ref = 0;
                }
                break;
            case multipleChoice:
                if (value != 0 && !readMarkedText(tdb, storeLength, value, 3 * answers + 3, false, w.choiceLists[i])) {
                    noteDamage(label);
                    value = 0;
                }
                if (ref != 0 && !readMarkedText(tdb, storeLength, ref, fieldLength, false, w.verbatimTexts[i])) {
                    noteDamage(label);
                    ref = 0;
                }
                break;
            case dualScale:
                if (ref != 0 && !readMarkedText(tdb, storeLength, ref, 2 * fieldLength + 2, true, w.verbatimTexts[i])) {
                    noteDamage(label);
                    ref = 0;
                }
                break;
            case ranking:
            case multiField:
            case openEnded: {
                const long long maxLength = type == ranking      ? answers * 2
                                            : type == multiField ? answers * fieldLength
                                                                 : LongTextLimit;
                if (ref < 0 || (ref > 0 && !readExactText(tdb, storeLength, value, ref, maxLength, w.verbatimTexts[i]))) {
                    noteDamage(label);
                    ref = 0;
                    value = 0;
                }
                break;
            }
            default:
                break;
            }
        }
        if (rec.commentLength < 0 ||
            (rec.commentLength > 0 &&
             !readExactText(tdb, storeLength, rec.commentPosition, rec.commentLength, LongTextLimit, w.respondentComment))) {
            noteDamage("the comment");
            rec.commentPosition = 0;
            rec.commentLength = 0;
        }
    } catch (const basic::BasicError& e) {
        failRead(s, "The texts of the respondent could not be read (error " + std::to_string(e.number()) + ").");
        return ReadStatus::Failed;
    }
    if (!damaged.empty()) {
        s.lastProblem = "The respondent's record is damaged: the texts of " + damaged + " could not be read.";
        return ReadStatus::Damaged;
    }
    return ReadStatus::Read;
}

namespace {
ReadStatus scanStep(SurveySession& s, bool clearBeforeLoad) {
    WorkingAnswers& w = s.answers;
    ++w.currentRespondent;
    if (w.currentRespondent > w.lastRespondent) {
        w.noMoreRespondents = -1;
        return ReadStatus::Finished;
    }
    if (clearBeforeLoad) w.noMoreRespondents = 0;
    ReadStatus status = readRespondentRecord(s, s.files.rdb, w.currentRespondent);
    if (status == ReadStatus::Read) status = loadRespondentAnswers(s);
    w.noMoreRespondents = 0;
    return status;
}
}  // namespace

ReadStatus readNextRespondent(SurveySession& s) { return scanStep(s, false); }
ReadStatus advanceToNextRespondent(SurveySession& s) { return scanStep(s, true); }

void parseMultiChoice(SurveySession& s, int question) {
    WorkingAnswers& w = s.answers;
    const int n = inQuestions(s, question) && question <= s.tables.questionCount()
                      ? std::max<int16_t>(s.tables.answerCounts[static_cast<std::size_t>(question)], 0)
                      : 0;
    w.choiceFlags.assign(static_cast<std::size_t>(n) + 1, 0);
    if (!inQuestions(s, question)) return;
    for (int a : parseChoiceString(w.choiceLists[static_cast<std::size_t>(question)], n))
        w.choiceFlags[static_cast<std::size_t>(a)] = -1;
}

void setChoiceFlag(SurveySession& s, int question, int answer, int16_t value) {
    if (!inQuestions(s, question) || question > s.tables.questionCount()) return;
    WorkingAnswers& w = s.answers;
    const int n = std::max<int16_t>(s.tables.answerCounts[static_cast<std::size_t>(question)], 0);
    if (w.choiceFlags.size() != static_cast<std::size_t>(n) + 1) w.choiceFlags.resize(static_cast<std::size_t>(n) + 1, 0);
    if (answer >= 1 && answer <= n) w.choiceFlags[static_cast<std::size_t>(answer)] = value;
    std::vector<int> chosen;
    for (int i = 1; i <= n; ++i)
        if (w.choiceFlags[static_cast<std::size_t>(i)] != 0) chosen.push_back(i);
    w.choiceLists[static_cast<std::size_t>(question)] = buildChoiceString(chosen);
}

int16_t answerIsChosen(SurveySession& s, int question, int32_t code) {
    if (!inQuestions(s, question)) return 0;
    const int16_t type = s.question.questionRecord.questionType;
    const int32_t v = s.answers.responseRecord.answerValues[static_cast<std::size_t>(question)];
    if (type > scrollBar && type != dualScale) return 0;
    if (type == dualScale) return (code == getLowWord(v) || static_cast<double>(code) == getHighWord(v)) ? 1 : 0;
    if (type == multipleChoice) {
        parseMultiChoice(s, question);
        return code >= 1 && static_cast<std::size_t>(code) < s.answers.choiceFlags.size() &&
                       s.answers.choiceFlags[static_cast<std::size_t>(code)] != 0
                   ? 1
                   : 0;
    }
    return v == code ? 1 : 0;
}

}  // namespace core
