/*
 * Moves records between the survey file and the Designer's buffers and converts a question's text
 * block to and from separate texts and skip targets. Reading decodes a record, checks it against
 * the buffer limits and unpacks it. Writing encodes the record as it stands, so edited texts or
 * targets must go through packQuestionText before putSurveyRecord. The header is record 1 and
 * question n is record n + 1. File access runs inside a retry scope, and giving up is reported to
 * the caller as a result.
 */
#include "quillmark/store/record_layer.h"

#include "core/file_error.h"
#include "core/respondent_store.h"
#include "platform/basic/basic.h"

namespace quillmark {

namespace {

// Extra labels are stored behind the answers in answerLabels and, unlike answers, have no skip
// field.
int labelCount(int16_t type) {
    if (type == core::ratingScale || type == core::scrollBar) return 3;
    if (type == core::dualScale) return 2;
    return 0;
}

// Everything that indexes by type or answer count relies on this check, including
// defaultCountByType and the label slots behind the answers.
bool recordFits(const core::QuestionRecord& r) {
    return r.questionType >= core::infoText && r.questionType <= core::dualScale && r.answerCount >= 0 &&
           r.answerCount <= answerCountLimit(r.questionType);
}

void clearBuffers(Designer& d) {
    d.questionText().clear();
    for (auto& l : d.answerLabels()) l.clear();
    d.skipTargets().fill(0);
}

// Expects n of at least 1. A list of 3 entries grows to 5 for n = 5, with entry 4 left empty.
void setKeywordEntry(Designer& d, int32_t n, const std::string& keyword) {
    if (d.keywordList.size() < static_cast<std::size_t>(n)) d.keywordList.resize(static_cast<std::size_t>(n));
    d.keywordList[static_cast<std::size_t>(n - 1)] = keyword;
}

}  // namespace

// Slot 0 belongs to the question and the labels need slots after the answers, so a rating scale
// may have at most AnswerTableSize - 4 answers.
int answerCountLimit(int16_t type) { return core::AnswerTableSize - 1 - labelCount(type); }

bool unpackQuestion(Designer& d, const core::QuestionRecord& record) {
    clearBuffers(d);
    // On a refusal the text and target buffers are already empty, but the previous question record
    // is still in place.
    if (!recordFits(record)) return false;
    d.questionRecord() = record;
    // Segments in order; a block cut short has lost its last end marks, and the segments it no
    // longer holds read as empty texts without targets.
    const std::vector<std::string> segments = core::splitTextBlock(record.textBlock);
    auto segment = [&](std::size_t i) -> std::string { return i < segments.size() ? segments[i] : std::string(); };
    auto takeSkipped = [&](std::size_t i, int16_t& target, std::string& text) {
        const std::string s = segment(i);
        // The first three characters are the target and the rest is the text: "12 Age?" gives 12
        // and "Age?". A shorter segment leaves the cleared values.
        if (s.size() > 2) target = core::skipFieldValue(std::string_view(s).substr(0, 3));
        if (s.size() > 3) text = s.substr(3);
    };
    takeSkipped(0, d.skipTargets()[0], d.questionText());
    const int count = record.answerCount;
    for (int i = 1; i <= count; ++i) takeSkipped(static_cast<std::size_t>(i), d.skipTargets()[i], d.answerLabels()[i]);
    const int labels = labelCount(record.questionType);
    // For a rating scale with 5 answers the labels come from segments 6 to 8 and go into the same
    // slots, each taken whole.
    for (int k = 1; k <= labels; ++k) d.answerLabels()[count + k] = segment(static_cast<std::size_t>(count + k));
    d.answerKind() = core::answerKindOf(record.questionType);
    return true;
}

core::ReadStatus getSurveyRecord(Designer& d, int32_t n) {
    core::RecordRetryScope retry(d.host);
    if (n <= 0) {
        core::SurveyHeader header;
        // Decoded into a local header first, so a failed read leaves d.surveyHeader as it was.
        if (!retry.run([&] { header = core::SurveyHeader::decode(d.files.sdb.get(1)); })) return core::ReadStatus::GaveUp;
        d.surveyHeader = header;
        return core::ReadStatus::Read;
    }
    core::QuestionRecord record;
    const bool read = retry.run([&] {
        record = core::QuestionRecord::decode(d.files.sdb.get(n + 1));
        // A record outside the limits of the buffers is treated like one that cannot be read.
        if (!recordFits(record)) throw basic::BasicError(basic::err::SubscriptOutOfRange, "Subscript out of range");
    });
    if (!read) {
        // The placeholder: a blank instruction-text question, so that the caller can go on.
        d.view().clearQuestionEditor();
        clearBuffers(d);
        core::QuestionRecord blank;
        blank.questionType = core::infoText;
        blank.answerCount = 0;
        blank.keyword = basic::fixedField(LockedKeyword, 32);
        d.questionRecord() = blank;
        // Builds the placeholder's text block from the cleared buffers, so that record and buffers
        // agree.
        packQuestionText(d);
        setKeywordEntry(d, n, LockedKeyword);
        return core::ReadStatus::GaveUp;
    }
    setKeywordEntry(d, n, basic::rtrim(record.keyword));
    // The type is a valid index here because recordFits passed inside the read; the latest count
    // read for each type is the one kept.
    d.defaultCountByType[static_cast<std::size_t>(record.questionType)] = record.answerCount;
    unpackQuestion(d, record);
    return core::ReadStatus::Read;
}

bool putSurveyRecord(Designer& d, int32_t n) {
    core::RecordRetryScope retry(d.host);
    // Encoded once before the retries, so each attempt writes the same bytes.
    const std::string bytes = n <= 0 ? d.surveyHeader.encode() : d.questionRecord().encode();
    return retry.run([&] { d.files.sdb.put(n <= 0 ? 1 : n + 1, bytes); });
}

std::string skipFieldText(int target) {
    // Limits of a three-character field: 7 becomes "7" and two blanks, while 1000 gives an empty
    // text, which packQuestionText takes as not fitting.
    if (target < -99 || target > 999) return {};
    std::string s = std::to_string(target);
    s.resize(3, ' ');
    return s;
}

// Counts three characters of target and one end mark around each text, and only the end mark for
// labels. A 10-character question with two 4-character answers needs 14 + 8 + 8 = 30.
std::size_t packedQuestionLength(const Designer& d) {
    const auto& q = d.question;
    const int count = q.questionRecord.answerCount;
    std::size_t length = 3 + q.questionText.size() + 1;
    for (int i = 1; i <= count && i < core::AnswerTableSize; ++i) length += 3 + q.answerLabels[i].size() + 1;
    const int labels = labelCount(q.questionRecord.questionType);
    for (int k = 1; k <= labels && count + k < core::AnswerTableSize; ++k) length += q.answerLabels[count + k].size() + 1;
    return length;
}

// All checks come before the record is touched, so a refused question keeps its previous text
// block. The answer count is checked first because the loops below index by it.
PackResult packQuestionText(Designer& d) {
    PackResult result;
    const auto& q = d.question;
    const int count = q.questionRecord.answerCount;
    if (count < 0 || count > answerCountLimit(q.questionRecord.questionType)) {
        result.status = PackResult::TooLong;
        result.message = "The question has more answers than a question can hold.";
        return result;
    }
    for (int i = 0; i <= count; ++i) {
        if (skipFieldText(q.skipTargets[i]).empty()) {
            result.status = PackResult::TargetTooLarge;
            // Names the offending target for the caller: 0 for the question, otherwise the
            // answer's number.
            result.slot = i;
            result.message = "The skip target " + std::to_string(q.skipTargets[i]) +
                             (i == 0 ? std::string(" of the question") : " of answer " + std::to_string(i)) +
                             " does not fit: skip targets go up to question 999.";
            return result;
        }
    }
    result.length = packedQuestionLength(d);
    if (result.length > static_cast<std::size_t>(core::TextBlockLength)) {
        result.status = PackResult::TooLong;
        result.message = "The question text and its answers need " + std::to_string(result.length) +
                         " characters, but a question holds " + std::to_string(core::TextBlockLength) +
                         ".\r\nPlease shorten them by " +
                         std::to_string(result.length - static_cast<std::size_t>(core::TextBlockLength)) +
                         " characters.";
        return result;
    }
    // A byte 255 inside a text would end its segment early and shift every later segment.
    std::string text = skipFieldText(q.skipTargets[0]) + core::withoutSegmentMarks(q.questionText) + core::SegmentEnd;
    for (int i = 1; i <= count; ++i)
        text += skipFieldText(q.skipTargets[i]) + core::withoutSegmentMarks(q.answerLabels[i]) + core::SegmentEnd;
    const int labels = labelCount(q.questionRecord.questionType);
    for (int k = 1; k <= labels; ++k) text += core::withoutSegmentMarks(q.answerLabels[count + k]) + core::SegmentEnd;
    // Filled up to the fixed block length; the length check above ensures that no text is cut off
    // here.
    d.questionRecord().textBlock = basic::fixedField(text, core::TextBlockLength);
    return result;
}

// Takes the change as a function to apply to the header, not a finished header, and lets the core
// run it within the retry scope.
bool updateHeaderFields(Designer& d, const std::function<void(core::SurveyHeader&)>& change) {
    core::RecordRetryScope retry(d.host);
    return core::updateSurveyHeader(d, retry, change);
}

}  // namespace quillmark
