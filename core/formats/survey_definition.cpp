/*
 * Converts survey definition records between their 2048 stored bytes and structs, and holds the
 * checks for what was read. Decoding accepts a record of any length or content, so the verdict
 * comes afterwards: checkSurveyHeader weighs the header against the file length,
 * checkQuestionRecord weighs a question against its type, and both return an empty string for
 * success. packTextBlock joins a question's texts into one block; splitTextBlock and
 * skipFieldValue take it apart again. The remaining functions derive the access code's stored form
 * and the names of related files and printouts. The functions share no state, only the layout
 * constants.
 */
#include "core/formats/survey_definition.h"

#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "platform/basic/basic.h"

namespace core {

std::string SurveyHeader::encode() const {
    std::string r(SurveyRecordLength, ' ');
    bytes::put<int16_t>(r, headerOffset::FileMark, fileMark);
    bytes::put<float>(r, headerOffset::FormatVersion, formatVersion);
    bytes::put<int16_t>(r, headerOffset::QuestionCount, questionCount);
    bytes::put<int32_t>(r, headerOffset::RespondentCount, respondentCount);
    bytes::putText(r, headerOffset::SurveyTitle, surveyTitle, SurveyTitleWidth);
    const SurveyOptions& o = surveyOptions;
    // The order here is the file order and must match both the member order of SurveyOptions and
    // the w[0] to w[12] list in decode. Swapping two entries would still compile but exchange two
    // options in the file.
    const int16_t words[OptionWordCount] = {o.optionReserved,    o.maxRespondents, o.commentsEnabled, o.skipPatternsEnabled,
                               o.autoAdvance,       o.textSizeMode,   o.textAlignment,   o.useLetterLabels,
                               o.allowPrintAnswers, o.allowReview,    o.showQuestionStatus, o.timerEnabled,
                               o.timerDuration};
    // Two bytes per word: word 0 lies at 72, word 1 at 74 and word 12 at 96, just before the
    // access code at 98.
    for (std::size_t i = 0; i < OptionWordCount; ++i) bytes::put<int16_t>(r, headerOffset::OptionWords + 2 * i, words[i]);
    bytes::putText(r, headerOffset::AccessCode, accessCode, AccessCodeWidth);
    for (std::size_t i = 0; i < AddressLineCount; ++i)
        bytes::putText(r, headerOffset::AddressLines + AddressLineWidth * i, addressLines[i], AddressLineWidth);
    return r;   // the reserve (from headerOffset::Reserve to the record's end) stays blank
}

SurveyHeader SurveyHeader::decode(std::string_view record) {
    // Taking a substring first drops whatever follows the record, so a longer buffer may be passed
    // as long as it starts at the record.
    std::string r(record.substr(0, SurveyRecordLength));
    r.resize(SurveyRecordLength, '\0');   // a short file reads as zero bytes past its end
    SurveyHeader h;
    h.fileMark = bytes::get<int16_t>(r, headerOffset::FileMark);
    h.formatVersion = bytes::get<float>(r, headerOffset::FormatVersion);
    h.questionCount = bytes::get<int16_t>(r, headerOffset::QuestionCount);
    h.respondentCount = bytes::get<int32_t>(r, headerOffset::RespondentCount);
    // Texts keep their full stored width: a title "Poll" written by encode comes back as 60
    // characters, so a decoded header does not compare equal to the one it was encoded from.
    h.surveyTitle = r.substr(headerOffset::SurveyTitle, SurveyTitleWidth);
    int16_t w[OptionWordCount];
    for (std::size_t i = 0; i < OptionWordCount; ++i) w[i] = bytes::get<int16_t>(r, headerOffset::OptionWords + 2 * i);
    // Aggregate initialisation fills the members in declaration order, so inserting or moving a
    // member of SurveyOptions changes which word it receives.
    h.surveyOptions = {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12]};
    h.accessCode = r.substr(headerOffset::AccessCode, AccessCodeWidth);
    for (std::size_t i = 0; i < AddressLineCount; ++i)
        h.addressLines[i] = r.substr(headerOffset::AddressLines + AddressLineWidth * i, AddressLineWidth);
    return h;
}

std::string QuestionRecord::encode() const {
    std::string r(SurveyRecordLength, ' ');
    bytes::putText(r, questionOffset::Keyword, keyword, KeywordWidth);
    bytes::put<int16_t>(r, questionOffset::QuestionType, questionType);
    bytes::put<int16_t>(r, questionOffset::AnswerCount, answerCount);
    bytes::put<int16_t>(r, questionOffset::DisplayStyle, displayStyle);
    bytes::put<int16_t>(r, questionOffset::MatrixFlag, matrixFlag);
    bytes::put<int16_t>(r, questionOffset::FieldLength, fieldLength);
    bytes::put<int16_t>(r, questionOffset::FieldType, fieldType);
    bytes::put<double>(r, questionOffset::MustEqualTotal, mustEqualTotal);
    // The maximum precedes the minimum in the record, at 52 and 60.
    bytes::put<double>(r, questionOffset::MaxValue, maxValue);
    bytes::put<double>(r, questionOffset::MinValue, minValue);
    bytes::putText(r, questionOffset::TextBlock, textBlock, TextBlockLength);
    return r;
}

QuestionRecord QuestionRecord::decode(std::string_view record) {
    std::string r(record.substr(0, SurveyRecordLength));
    // Missing bytes become zeros, so an empty record decodes as infoText with no answers and
    // passes checkQuestionRecord. The length test in checkSurveyHeader is what notices absent
    // question records.
    r.resize(SurveyRecordLength, '\0');
    QuestionRecord q;
    q.keyword = r.substr(questionOffset::Keyword, KeywordWidth);
    q.questionType = bytes::get<int16_t>(r, questionOffset::QuestionType);
    q.answerCount = bytes::get<int16_t>(r, questionOffset::AnswerCount);
    q.displayStyle = bytes::get<int16_t>(r, questionOffset::DisplayStyle);
    q.matrixFlag = bytes::get<int16_t>(r, questionOffset::MatrixFlag);
    q.fieldLength = bytes::get<int16_t>(r, questionOffset::FieldLength);
    q.fieldType = bytes::get<int16_t>(r, questionOffset::FieldType);
    q.mustEqualTotal = bytes::get<double>(r, questionOffset::MustEqualTotal);
    q.maxValue = bytes::get<double>(r, questionOffset::MaxValue);
    q.minValue = bytes::get<double>(r, questionOffset::MinValue);
    q.textBlock = r.substr(questionOffset::TextBlock, TextBlockLength);
    return q;
}

bool isAcceptedFormat(const SurveyHeader& h) {
    // Exact comparison of floats works here because 9 and 10 have exact float representations; a
    // version of 9.5 is refused.
    return h.fileMark == SurveyFileMark && (h.formatVersion == 9.0f || h.formatVersion == 10.0f);
}

bool isOldFormat(const SurveyHeader& h) { return h.fileMark == OldSurveyFileMark; }

std::string checkSurveyHeader(const SurveyHeader& h, long long sdbLength) {
    // Tested before the general format test, which an old mark also fails; in the other order this
    // more specific message would never appear.
    if (isOldFormat(h)) return "The survey file has the older format.";
    if (!isAcceptedFormat(h)) return "The file is not a survey file of this format.";
    if (h.questionCount < 0) return "The survey file names a negative question count.";
    if (h.respondentCount < 0) return "The survey file names a negative respondent count.";
    // One record for the header plus one per question: 3 questions need 4 * 2048 = 8192 bytes. A
    // longer file is accepted.
    if (sdbLength < static_cast<long long>(h.questionCount + 1) * SurveyRecordLength)
        return "The survey file is shorter than its " + std::to_string(h.questionCount) + " questions need.";
    return {};
}

int maxAnswerCount(int16_t type) {
    switch (type) {
    case ratingScale:
    case ranking:
    case multiField:
    case dualScale: return AnswerControlCount;       // one answer control each, both columns together
    // 116 - 1 - 3 = 112 answers, which leaves entries 113 to 115 for the end labels.
    case scrollBar: return AnswerTableSize - 1 - 3;   // three end labels follow the answers
    // Answers are numbered from 1 and entry 0 is not one of them, so 116 entries hold 115 answers.
    default: return AnswerTableSize - 1;
    }
}

int16_t answerKindOf(int16_t type, int16_t unknown) {
    switch (type) {
    case infoText: return 0;
    case singleChoice:
    case multipleChoice:
    case ranking:
    case multiField: return 1;
    case ratingScale:
    case scrollBar: return 2;
    case openEnded: return 3;
    case dualScale: return 4;
    // With the default of 0 an unknown type looks the same as infoText; a caller that must tell
    // them apart passes another value.
    default: return unknown;
    }
}

std::string checkQuestionRecord(const QuestionRecord& q) {
    // The type comes first because maxAnswerCount has no error result: an unknown type would fall
    // into its default and be granted 115 answers.
    if (q.questionType < infoText || q.questionType > dualScale)
        return "unknown question type " + std::to_string(q.questionType);
    // Every type: the answers and their skip targets are read into the tables whatever the type.
    if (q.answerCount < 0 || q.answerCount > maxAnswerCount(q.questionType))
        return "answer count " + std::to_string(q.answerCount) + " out of range";
    // The two columns share one count, so 24 means 12 answers in each and an odd count cannot be
    // divided.
    if (q.questionType == dualScale && q.answerCount % 2 != 0)
        return "odd answer count " + std::to_string(q.answerCount) + " of a dual scale";
    if (q.fieldLength < 0 || q.fieldLength > TextBlockLength)
        return "field length " + std::to_string(q.fieldLength) + " out of range";
    return {};
}

std::string skipField(int target) {
    // After this the number has at most three digits, so the resize below only adds blanks and
    // never cuts a digit: 7 becomes "7  ", while -1 and 1000 both become "0  ".
    if (target < 0 || target > 999) target = 0;
    std::string s = std::to_string(target);
    s.resize(3, ' ');
    return s;
}

int16_t skipFieldValue(std::string_view field) {
    double v = 0;
    try {
        v = basic::val(field);
    } catch (const basic::BasicError&) {
        return 0;
    }
    // Checked before the conversion so that a number too large for 16 bits counts as no target,
    // like text that val rejects.
    if (v < -32768 || v > 32767) return 0;
    try {
        return basic::cint16(v);
    } catch (const basic::BasicError&) {
        return 0;
    }
}

std::string withoutSegmentMarks(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == SegmentEnd) c = '?';
    return s;
}

// Must stay in step with packTextBlock: three characters of skip field and one end mark around the
// question and each answer, but only the end mark for a label. "Colour?" with answers "Red" and
// "Blue" gives 11 + 7 + 8 = 26. Replacing a byte 255 by "?" keeps the length, so the raw texts can
// be measured.
std::size_t packedTextLength(std::string_view questionText, const std::vector<BlockAnswer>& answers,
                             const std::vector<std::string>& labels) {
    std::size_t n = 3 + questionText.size() + 1;
    for (const auto& a : answers) n += 3 + a.text.size() + 1;
    for (const auto& l : labels) n += l.size() + 1;
    return n;
}

std::string packTextBlock(std::string_view questionText, int skipTarget0, const std::vector<BlockAnswer>& answers,
                          const std::vector<std::string>& labels) {
    std::string block = skipField(skipTarget0) + withoutSegmentMarks(questionText) + SegmentEnd;
    for (const auto& a : answers) block += skipField(a.skipTarget) + withoutSegmentMarks(a.text) + SegmentEnd;
    for (const auto& l : labels) block += withoutSegmentMarks(l) + SegmentEnd;
    // A cut can remove the last end marks, and splitTextBlock then drops the segments that lost
    // theirs. Comparing packedTextLength with TextBlockLength beforehand shows whether that would
    // happen.
    return basic::fixedField(block, TextBlockLength);
}

std::vector<std::string> splitTextBlock(std::string_view textBlock) {
    const std::string stripped = basic::rtrim(textBlock);
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = stripped.find(SegmentEnd, start);
        if (end == std::string::npos) break;
        // Two marks in a row give an empty segment, which is kept so that later segments hold
        // their positions. The skip field is still at the front of question and answer segments.
        segments.push_back(stripped.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

std::string encodeAccessCode(std::string_view typedCode) {
    std::string code = basic::trim(typedCode);
    if (code.size() > AccessCodeWidth) code.resize(AccessCodeWidth);
    // Swapping comes before padding so that the padding stays real blanks: "ab" is stored as the
    // bytes 0x16 0x26 and eight times 0x20.
    swapNibbles(code);
    return basic::fixedField(code, AccessCodeWidth);
}

std::string decodeAccessCode(std::string_view stored) {
    // The padding has to go before the swap, which would turn each blank 0x20 into 0x02, a byte
    // that a later trim of blanks leaves in place.
    std::string code = basic::rtrim(stored);
    return swapNibbles(code);
}

bool accessCodeMatches(std::string_view stored, std::string_view typedCode) {
    // The comparison uses the decoded text because case is lost in the stored form: "A" and "a"
    // are stored as 0x14 and 0x16, which are not two cases of one letter.
    return basic::equalsNoCase(basic::rtrim(decodeAccessCode(stored)), basic::rtrim(typedCode));
}

namespace {
// 1-based position of the first "." of the file-name part, 0 when it has none.
std::size_t firstDotOfName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Searching from here keeps a dot in a folder name from being taken for the extension, as in
    // "my.polls/Poll".
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find('.', nameStart);
    return dot == std::string_view::npos ? 0 : dot + 1;
}
}  // namespace

std::string siblingPath(std::string_view surveyPath, std::string_view extension) {
    std::string path(surveyPath);
    const std::size_t dot = firstDotOfName(path);
    if (dot == 0) return path + std::string(extension);
    // For "Poll.sdb" the position is 5 and ".rdb" gives "Poll.rdb". Characters beyond the
    // extension's length survive, so "Sales.sdb4" becomes "Sales.rdb4".
    basic::midAssign(path, static_cast<long>(dot), extension);
    return path;
}

bool isMadeDefinitionName(std::string_view name) {
    const std::size_t dot = name.find('.');
    // The npos test must come first, since substr throws when it starts past the end of the name.
    return dot != std::string_view::npos && basic::equalsNoCase(name.substr(dot, 4), ".sdb");
}

std::string questionPicturePath(std::string_view surveyPath, int question) {
    std::string digits = std::to_string(question < 0 ? 0 : question);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string path(surveyPath);
    const std::size_t dot = firstDotOfName(path);
    if (dot == 0) return path + "." + digits;
    // Overwriting cannot lengthen the path, so longer numbers replace the whole extension:
    // question 1000 of "Poll.sdb" gives "Poll.1000".
    if (digits.size() > 3) return path.substr(0, dot) + digits;
    // One past the dot, which stays: question 7 gives "Poll.007".
    basic::midAssign(path, static_cast<long>(dot) + 1, digits);
    return path;
}

std::string printoutName(std::string_view surveyPath, std::string_view what) {
    const std::size_t slash = surveyPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? surveyPath : surveyPath.substr(slash + 1);
    // Without a dot, find returns npos and the whole name is kept; a name that starts with a dot
    // becomes empty and is handled like an empty path.
    name = name.substr(0, name.find('.'));
    if (name.empty()) return std::string(what);
    return std::string(name) + " " + std::string(what);
}

}  // namespace core
