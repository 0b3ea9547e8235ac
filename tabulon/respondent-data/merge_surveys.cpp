#include "tabulon/respondent-data/merge_surveys.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "core/respondent_store.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/merge_data.h"

namespace tabulon {

namespace {

constexpr int MergeTries = 50;
constexpr int32_t LongTextLimit = 32767;
const std::string CannotMergeTitle = "Cannot Merge Survey Files";

void inform(forms::Host& host, const std::string& text, const std::string& title,
            forms::MsgIcon icon = forms::MsgIcon::Information) {
    host.msgBox(text, forms::MsgButtons::OK, icon, title);
}

std::string numberList(const std::vector<int32_t>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i == 8) return out + ", ...";
        out += (i ? ", " : "") + std::to_string(numbers[i]);
    }
    return out;
}

// The old-format source: offer to have the converter rewrite it, and after it started, to merge
// the converted file. The converter gets the path as one argument, without a shell.
void offerConversion(MergeContext& m) {
    forms::Host& host = m.survey.host;
    if (host.msgBox("This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\n"
                    "Would you like to convert it now?",
                    forms::MsgButtons::YesNo, forms::MsgIcon::Critical,
                    "Convert to new file format?") != forms::MsgResult::Yes)
        return;
    std::string folder = m.programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string converter = (folder == "/" ? "" : folder) + "/zentconv";
    bool started = false;
    try {
        started = host.startProgram(converter, {m.data.sourcePath});
    } catch (...) {
        // Whatever stopped the start, the converter did not run: the message below says so.
        started = false;
    }
    if (!started) {
        inform(host, "The converter " + converter + " could not be started.\r\nThe file " + m.data.sourcePath +
                         " was not converted.",
               "File Conversion Error", forms::MsgIcon::Critical);
        return;
    }
    if (host.msgBox("If file conversion process completed\r\nsuccessfully, you can merge the file.\r\n\r\n"
                    "Would you like to merge it now?",
                    forms::MsgButtons::YesNo, forms::MsgIcon::Question,
                    "Convert to new file format!") == forms::MsgResult::Yes)
        m.reopenRequested = -1;
}

// The answer types whose Other texts end in byte 255 and are cut to this survey's length.
bool hasOtherText(int16_t type) {
    return type == core::singleChoice || type == core::multipleChoice || type == core::dualScale;
}

// Compares the source's questions with the open survey's. Empty when they match, else the
// message to show (the first difference of the first kind wins).
std::string compatibilityProblem(const core::QuestionTables& t, const MergeSourceState& src, int sourceQuestions) {
    const int n = t.questionCount();
    if (n != sourceQuestions) return "Surveys contain different questions.";
    for (int q = 1; q <= n; ++q)
        if (t.questionTypes[q] != src.sourceQuestionTypes[q]) return "Incompatible Question Types.";
    for (int q = 1; q <= n; ++q)
        if (t.answerCounts[q] != src.sourceAnswerCounts[q]) return "Incompatible Question Intervals.";
    // Ranking and numeric fields are stored as fixed-width fields: another width or another kind
    // of field would be sliced wrongly.
    for (int q = 1; q <= n; ++q) {
        const int16_t type = t.questionTypes[q];
        if ((type == core::ranking || type == core::multiField) && t.fieldLengths[q] != src.sourceFieldLengths[q])
            return "Incompatible Question Field Lengths (question " + std::to_string(q) + ").";
        if (type == core::multiField && t.fieldTypes[q] != src.sourceFieldTypes[q])
            return "Incompatible Question Field Types (question " + std::to_string(q) + ").";
    }
    return {};
}

enum class Stop { None, FileError, Damaged, AlreadyProcessed, NoAnswers };

// Copies one source respondent's texts (the working answers hold its record) to the end of this
// survey's text store and points the record at them. Texts that cannot be carried leave a zero
// reference; a position or length that does not fit the source's text store marks the respondent
// damaged. `carried` gets the decoded texts of types 5 to 8 (the mail-diskette answer check).
struct TextCarrier {
    TextCarrier(MergeContext& context, files::RetryScope& scope) : m(context), retry(scope) {}
    MergeContext& m;
    files::RetryScope& retry;
    long long sourceLength = 0;
    bool damaged = false;
    std::vector<std::string> carried;

    // Reads up to `limit` characters at `position`, stopping before the first byte 255, or (with
    // `twoMarks`) after the second one. Nothing when the position lies outside the store.
    std::optional<std::string> readMarked(int32_t position, long long limit, bool twoMarks) {
        if (position < 1 || position > sourceLength) return std::nullopt;
        const long long count = std::min(std::max(limit, 0LL), sourceLength - position + 1);
        std::string raw;
        if (count > 0 && !retry.run([&] { raw = m.source.sourceTdbFile.read(position, static_cast<std::size_t>(count)); }))
            throw Stop::FileError;
        core::swapNibbles(raw);
        const std::size_t first = raw.find(core::SegmentEnd);
        if (!twoMarks) return first == std::string::npos ? raw : raw.substr(0, first);
        const std::size_t second = first == std::string::npos ? first : raw.find(core::SegmentEnd, first + 1);
        return second == std::string::npos ? raw : raw.substr(0, second + 1);
    }
    std::optional<std::string> readExact(int32_t position, int32_t length, long long limit) {
        if (length < 1 || length > limit || position < 1 ||
            static_cast<long long>(position) + length - 1 > sourceLength)
            return std::nullopt;
        std::string raw;
        if (!retry.run([&] { raw = m.source.sourceTdbFile.read(position, static_cast<std::size_t>(length)); }))
            throw Stop::FileError;
        return core::swapNibbles(raw);
    }

    void carry(bool commentsInBoth) {
        core::SurveySession& s = m.survey;
        const int n = s.tables.questionCount();
        const bool bothOpen = s.files.tdbOpen() && m.source.sourceTdbOpen == -1;
        carried.assign(static_cast<std::size_t>(n) + 1, std::string());
        core::TextAppender texts;
        if (bothOpen && !retry.run([&] { sourceLength = m.source.sourceTdbFile.length(); })) throw Stop::FileError;
        for (int q = 1; q <= n; ++q) carryAnswer(static_cast<std::size_t>(q), bothOpen, texts);
        carryComment(bothOpen, commentsInBoth, texts);
        if (bothOpen && !texts.flush(retry, s.files.tdb)) throw Stop::FileError;
    }

    // The texts of question i's answer, by its type.
    void carryAnswer(std::size_t i, bool bothOpen, core::TextAppender& texts) {
        core::WorkingAnswers& w = m.survey.answers;
        const core::QuestionTables& t = m.survey.tables;
        const int16_t type = t.questionTypes[i];
        const long long fieldLength = std::max<int16_t>(t.fieldLengths[i], 0);
        int32_t& ref = w.textRefs[i];
        switch (type) {
        case core::singleChoice:
            if (!bothOpen || ref == 0) {
                ref = 0;
            } else if (auto text = readMarked(ref, fieldLength, false)) {
                texts.add(*text + core::SegmentEnd, [&w, i](int32_t p) { w.textRefs[i] = p; });
            } else {
                damaged = true;
                ref = 0;
            }
            break;
        case core::multipleChoice:
            carryChoices(i, bothOpen, texts);
            break;
        case core::dualScale:
            if (!bothOpen || ref == 0) {
                ref = 0;
            } else if (auto pair = readMarked(ref, 2 * fieldLength + 2, true)) {
                carried[i] = *pair;
                if (pair->empty()) {
                    ref = 0;
                } else {
                    texts.add(*pair, [&w, i](int32_t p) { w.textRefs[i] = p; });
                }
            } else {
                damaged = true;
                ref = 0;
            }
            break;
        case core::ranking:
        case core::multiField:
        case core::openEnded:
            carryFieldText(i, bothOpen, texts);
            break;
        default:
            break;
        }
    }

    // A multiple-choice answer: its list of choices and its Other text, which is written even
    // when empty (a lone end mark).
    void carryChoices(std::size_t i, bool bothOpen, core::TextAppender& texts) {
        core::WorkingAnswers& w = m.survey.answers;
        const core::QuestionTables& t = m.survey.tables;
        const long long answers = std::max<int16_t>(t.answerCounts[i], 0);
        const long long fieldLength = std::max<int16_t>(t.fieldLengths[i], 0);
        int32_t& value = w.chosenAnswers[i];
        int32_t& ref = w.textRefs[i];
        if (!bothOpen) {
            value = 0;
            ref = 0;
            return;
        }
        if (value != 0) {
            if (auto choices = readMarked(value, 3 * answers + 3, false)) {
                texts.add(*choices + core::SegmentEnd, [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
            } else {
                damaged = true;
                value = 0;
            }
        }
        std::string other;
        if (ref != 0) {
            if (auto text = readMarked(ref, fieldLength, false)) {
                other = *text;
            } else {
                damaged = true;
            }
        }
        texts.add(other + core::SegmentEnd, [&w, i](int32_t p) { w.textRefs[i] = p; });
    }

    // A ranking, multi-field or open answer: a text of a known length, at most what the question
    // can hold.
    void carryFieldText(std::size_t i, bool bothOpen, core::TextAppender& texts) {
        core::WorkingAnswers& w = m.survey.answers;
        const core::QuestionTables& t = m.survey.tables;
        const int16_t type = t.questionTypes[i];
        const long long answers = std::max<int16_t>(t.answerCounts[i], 0);
        const long long fieldLength = std::max<int16_t>(t.fieldLengths[i], 0);
        int32_t& value = w.chosenAnswers[i];
        int32_t& ref = w.textRefs[i];
        const long long limit = type == core::ranking      ? answers * 2
                                : type == core::multiField ? answers * fieldLength
                                                           : LongTextLimit;
        if (!bothOpen || ref <= 0) {
            if (bothOpen && ref < 0) damaged = true;
            value = 0;
            ref = 0;
        } else if (auto text = readExact(value, ref, limit)) {
            carried[i] = *text;
            texts.add(*text, [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
        } else {
            damaged = true;
            value = 0;
            ref = 0;
        }
    }

    // The respondent's comment, when both surveys collect comments.
    void carryComment(bool bothOpen, bool commentsInBoth, core::TextAppender& texts) {
        core::WorkingAnswers& w = m.survey.answers;
        core::ResponseRecord& rec = w.responseRecord;
        w.respondentComment.clear();
        if (rec.commentLength < 0) damaged = true;
        if (bothOpen && commentsInBoth && rec.commentLength > 0) {
            if (auto comment = readExact(rec.commentPosition, rec.commentLength, LongTextLimit)) {
                w.respondentComment = *comment;
                texts.add(*comment, [&rec](int32_t p) { rec.commentPosition = p; });
            } else {
                damaged = true;
                rec.commentPosition = 0;
                rec.commentLength = 0;
            }
        } else {
            rec.commentPosition = 0;
            rec.commentLength = 0;
        }
    }
};

// The mail-diskette check: does the respondent hold any answer?
bool hasAnswer(const core::SurveySession& s, const TextCarrier& c, bool commentsInBoth) {
    const core::QuestionTables& t = s.tables;
    for (int q = 1; q <= t.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        const int16_t type = t.questionTypes[i];
        if (type >= core::singleChoice && type <= core::scrollBar && s.answers.chosenAnswers[i] != 0) return true;
        if (type >= core::ranking && type <= core::dualScale && !basic::trim(c.carried[i]).empty()) return true;
    }
    return commentsInBoth && !basic::trim(s.answers.respondentComment).empty();
}

}  // namespace

void closeMergeSource(MergeContext& m) {
    MergeSourceState& src = m.source;
    src.sourceFile.close();
    src.sourceRdbFile.close();
    src.sourceRdbOpen = 0;
    src.sourceTdbFile.close();
    src.sourceTdbOpen = 0;
    m.data.sourceOpen = 0;
}

namespace {

// Runs one file step of opening the source; when the user gives the step up, the source is closed.
template <class Step>
bool sourceStep(MergeContext& m, core::RetryScope& retry, Step&& step) {
    if (retry.run(std::forward<Step>(step))) return true;
    closeMergeSource(m);
    return false;
}

// Opens a file found beside the source survey read-only, shared, under the case its name has on
// disk (`path` takes that case).
bool openSourceFile(MergeContext& m, core::RetryScope& retry, std::string& path, files::ByteFile& file) {
    path = files::resolveCase(path);
    return sourceStep(m, retry, [&] { file.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly); });
}

// Closes the source and says why it cannot be merged.
void refuseSource(MergeContext& m, const std::string& text, const std::string& title) {
    closeMergeSource(m);
    inform(m.survey.host, text, title);
}

// Opens the source's survey definition and checks its header; a source of another format is
// offered to the converter. False when the merge stops here (the source is then closed).
bool openSourceDefinition(MergeContext& m, core::RetryScope& retry) {
    RespondentDataState& d = m.data;
    MergeSourceState& src = m.source;
    if (!sourceStep(m, retry, [&] { src.sourceFile.open(d.sourcePath, core::SurveyRecordLength, files::Share::Shared); }))
        return false;
    std::string record;
    long long sdbLength = 0;
    if (!sourceStep(m, retry, [&] {
            record = src.sourceFile.get(1);
            sdbLength = src.sourceFile.length();
        }))
        return false;
    src.mergeSourceHeader = core::SurveyHeader::decode(record);
    const core::SurveyHeader& h = src.mergeSourceHeader;
    if (!core::isAcceptedFormat(h)) {
        closeMergeSource(m);
        offerConversion(m);
        return false;
    }
    if (const std::string problem = core::checkSurveyHeader(h, sdbLength); !problem.empty()) {
        refuseSource(m, d.sourcePath + " cannot be merged:\r\n" + problem, CannotMergeTitle);
        return false;
    }
    return true;
}

// Reads the type and sizes of every question of the source; a damaged question refuses it.
bool readSourceQuestions(MergeContext& m, core::RetryScope& retry, int sourceQuestions) {
    MergeSourceState& src = m.source;
    const std::size_t size = static_cast<std::size_t>(sourceQuestions) + 1;
    src.sourceQuestionTypes.assign(size, 0);
    src.sourceAnswerCounts.assign(size, 0);
    src.sourceFieldLengths.assign(size, 0);
    src.sourceFieldTypes.assign(size, 0);
    for (int q = 1; q <= sourceQuestions; ++q) {
        std::string bytes;
        if (!sourceStep(m, retry, [&] { bytes = src.sourceFile.get(q + 1); })) return false;
        const core::QuestionRecord question = core::QuestionRecord::decode(bytes);
        if (const std::string problem = core::checkQuestionRecord(question); !problem.empty()) {
            refuseSource(m, "Question " + std::to_string(q) + " of " + m.data.sourcePath + " is damaged:\r\n" + problem,
                         CannotMergeTitle);
            return false;
        }
        const auto i = static_cast<std::size_t>(q);
        src.sourceQuestionTypes[i] = question.questionType;
        src.sourceAnswerCounts[i] = question.answerCount;
        src.sourceFieldLengths[i] = question.fieldLength;
        src.sourceFieldTypes[i] = question.fieldType;
    }
    return true;
}

// Opens the source's response file read-only. Every counted respondent must have its whole
// record: a shorter file is a damaged source.
bool openSourceResponses(MergeContext& m, core::RetryScope& retry, int sourceQuestions) {
    MergeSourceState& src = m.source;
    const core::SurveyHeader& h = src.mergeSourceHeader;
    src.sourceRdbPath = core::siblingPath(m.data.sourcePath, ".rdb");
    bool rdbFound = false;
    if (!sourceStep(m, retry, [&] { rdbFound = files::exists(src.sourceRdbPath); })) return false;
    if (!rdbFound) {
        if (h.respondentCount != 0)
            refuseSource(m, src.sourceRdbPath + " file not found...\r\nCannot Merge Survey Data!", "Open File Warning");
        else
            closeMergeSource(m);
        return false;
    }
    if (!openSourceFile(m, retry, src.sourceRdbPath, src.sourceRdbFile)) return false;
    src.sourceRdbOpen = -1;
    long long rdbLength = 0;
    if (!sourceStep(m, retry, [&] { rdbLength = src.sourceRdbFile.length(); })) return false;
    if (rdbLength < static_cast<long long>(h.respondentCount) * core::responseRecordLength(sourceQuestions)) {
        refuseSource(m, src.sourceRdbPath + " holds fewer response records than its survey counts.\r\n"
                                            "The survey is damaged: Cannot Merge Survey Data!",
                     CannotMergeTitle);
        return false;
    }
    return true;
}

// Opens the source's text store read-only; without one, the merge goes on without its texts.
bool openSourceTexts(MergeContext& m, core::RetryScope& retry) {
    MergeSourceState& src = m.source;
    src.sourceTdbPath = core::siblingPath(m.data.sourcePath, ".tdb");
    bool tdbFound = false;
    if (!sourceStep(m, retry, [&] { tdbFound = files::exists(src.sourceTdbPath); })) return false;
    if (!tdbFound) {
        inform(m.survey.host, src.sourceTdbPath + " file not found...\r\nSome answers may not be available!",
               "Warning - Open File Error");
        return true;
    }
    if (!openSourceFile(m, retry, src.sourceTdbPath, src.sourceTdbFile)) return false;
    src.sourceTdbOpen = -1;
    return true;
}

// True when one of the source's three files is one of the open survey's, under whatever name or
// link (same device and inode): a copied definition beside the open survey's response file or
// text store is the open survey all the same.
bool sharesAFileWithOpenSurvey(const core::SurveyFiles& open, const std::string& sourcePath) {
    if (!open.sdb.isOpen()) return false;
    const std::string& ownPath = open.sdb.path();
    const std::string own[] = {ownPath, open.rdb.isOpen() ? open.rdb.path() : core::siblingPath(ownPath, ".rdb"),
                               open.tdb.isOpen() ? open.tdb.path() : core::siblingPath(ownPath, ".tdb")};
    for (const std::string& source :
         {sourcePath, core::siblingPath(sourcePath, ".rdb"), core::siblingPath(sourcePath, ".tdb")})
        for (const std::string& file : own)
            if (files::sameFile(source, file)) return true;
    return false;
}

// Other texts longer than this survey allows are shortened when they are copied: say so first.
void announceShortenedOthers(MergeContext& m) {
    const core::QuestionTables& t = m.survey.tables;
    std::vector<int32_t> shortened;
    for (int q = 1; q <= t.questionCount(); ++q)
        if (hasOtherText(t.questionTypes[q]) && t.fieldLengths[q] < m.source.sourceFieldLengths[q])
            shortened.push_back(q);
    if (!shortened.empty())
        inform(m.survey.host, "The Other answers of question " + numberList(shortened) +
                                  " may be longer in the survey to merge:\r\nthey will be shortened to this survey's length.",
               "Merge Survey Data");
}

}  // namespace

void openMergeSource(MergeContext& m) {
    RespondentDataState& d = m.data;
    MergeSourceState& src = m.source;
    core::SurveySession& s = m.survey;
    forms::Host& host = s.host;
    if (d.fileChosen != -1) return;
    m.reopenRequested = 0;
    d.sourcePath = d.chosenFolder + d.chosenFileName;
    core::RetryScope retry(host, MergeTries, core::Program::Tabulon, &s.reshowDialog);

    if (const std::string problem = core::surveyNameProblem(d.sourcePath); !problem.empty())
        return refuseSource(m, problem + "\r\nCannot Merge Survey Data!", CannotMergeTitle);
    bool found = false;
    if (!retry.run([&] { found = core::surveyExists(d.sourcePath); })) return closeMergeSource(m);
    if (!found)
        return refuseSource(m, d.sourcePath + " file not found...\r\nCannot Merge Survey Data!", "Open File Warning");
    d.sourcePath = files::resolveCase(d.sourcePath);
    // Merging the open survey into itself would copy every respondent a second time.
    bool ownFile = false;
    if (!retry.run([&] { ownFile = sharesAFileWithOpenSurvey(s.files, d.sourcePath); })) return closeMergeSource(m);
    if (ownFile)
        return refuseSource(m, "The survey chosen is the open survey itself.\r\nCannot Merge Survey Data!",
                            CannotMergeTitle);

    if (!openSourceDefinition(m, retry)) return;
    const core::SurveyHeader& h = src.mergeSourceHeader;
    const int sourceQuestions = h.questionCount;
    if (!readSourceQuestions(m, retry, sourceQuestions)) return;
    if (!openSourceResponses(m, retry, sourceQuestions)) return;
    if (!openSourceTexts(m, retry)) return;

    d.sourceOpen = -1;
    d.fileChosen = 0;

    if (const std::string problem = compatibilityProblem(s.tables, src, sourceQuestions); !problem.empty())
        return refuseSource(m, problem, CannotMergeTitle);
    announceShortenedOthers(m);

    tabulon::MergeData& dialog = m.MergeData.get();
    dialog.labelRespondentCount.setCaption(std::to_string(h.respondentCount) + " Respondents");
    dialog.labelQuestionCount.setCaption(std::to_string(h.questionCount) + " Questions");
    dialog.labelSurveyTitle.setCaption(basic::trim(h.surveyTitle));
    dialog.labelFilename.setCaption("Import: " + d.sourcePath);
}

namespace {

// Copies source respondent r as respondent count + 1 of the open survey, texts first. Throws the
// reason when the merge must stop.
void copyRespondent(MergeContext& m, files::RetryScope& retry, int32_t r, int32_t count, bool commentsInBoth,
                    std::vector<int32_t>& damagedRespondents) {
    core::SurveySession& s = m.survey;
    MergeSourceState& src = m.source;
    core::WorkingAnswers& w = s.answers;
    const int questions = s.tables.questionCount();
    const bool fromMailDisk = src.mergeFromMailDisk == -1;
    const int32_t recordLength = core::responseRecordLength(questions);
    std::string bytes;
    const long long position = core::responseRecordPosition(questions, r);
    long long length = 0;
    if (!retry.run([&] {
            length = src.sourceRdbFile.length();
            bytes = src.sourceRdbFile.read(position, static_cast<std::size_t>(recordLength));
        }))
        throw Stop::FileError;
    // Never copy a record that is not in the file as a whole.
    if (position - 1 + recordLength > length) throw Stop::Damaged;
    w.responseRecord = core::ResponseRecord::decode(bytes, questions);
    if (fromMailDisk && w.responseRecord.stamp == src.lastDiskStamp) throw Stop::AlreadyProcessed;
    for (auto& c : w.choiceLists) c.clear();
    for (int q = 1; q <= questions; ++q) {
        const auto i = static_cast<std::size_t>(q);
        w.chosenAnswers[i] = w.responseRecord.answerValues[i];
        w.textRefs[i] = w.responseRecord.answerTextRefs[i];
    }
    TextCarrier carrier{m, retry};
    carrier.carry(commentsInBoth);
    if (fromMailDisk && !hasAnswer(s, carrier, commentsInBoth)) throw Stop::NoAnswers;
    if (carrier.damaged) damagedRespondents.push_back(r);
    core::storeRespondentAnswers(s);
    if (!retry.run([&] { core::writeRespondentRecord(s, s.files.rdb, count + 1); })) throw Stop::FileError;
}

// Copies every source respondent under the lock on record 1, then counts them all in one write
// of the header; until then none of them counts. Answers why the copy stopped, if it did.
Stop copyRespondentsUnderLock(MergeContext& m, files::RetryScope& retry, bool commentsInBoth,
                              std::vector<int32_t>& damagedRespondents) {
    core::SurveySession& s = m.survey;
    forms::Host& host = s.host;
    const int32_t n = m.source.mergeSourceHeader.respondentCount;
    Stop stop = Stop::None;
    bool locked = false;
    try {
        if (!core::lockRecordOneForStoring(s, retry)) throw Stop::FileError;
        locked = true;
        std::string header;
        if (!retry.run([&] { header = s.files.sdb.get(1); })) throw Stop::FileError;
        s.surveyHeader = core::SurveyHeader::decode(header);
        int32_t count = s.surveyHeader.respondentCount;
        if (count < 0 || static_cast<long long>(count) + n > 2147483647LL) throw Stop::Damaged;
        for (int32_t r = 1; r <= n; ++r) {
            host.doEvents();
            if (core::Status* status = m.data.Status.ifLoaded())
                status->labelProcessingQuestion.setCaption(
                    " " + std::to_string(static_cast<long long>(std::floor(100.0 * r / n))) + "%");
            copyRespondent(m, retry, r, count, commentsInBoth, damagedRespondents);
            ++count;
        }
        // Every respondent is written: now they count.
        core::bytes::put<int32_t>(header, core::headerOffset::RespondentCount, count);
        if (!retry.run([&] { s.files.sdb.put(1, header); })) throw Stop::FileError;
        s.surveyHeader = core::SurveyHeader::decode(header);
    } catch (Stop reason) {
        stop = reason;
    }
    if (locked && !retry.run([&] { s.files.sdb.unlockRecord(1); })) core::releaseRecordOneLock(s);
    return stop;
}

// Tells the user how the merge ended.
void reportMergeEnd(MergeContext& m, Stop stop, const basic::BasicError& lastError,
                    const std::vector<int32_t>& damagedRespondents) {
    forms::Host& host = m.survey.host;
    const std::string& sourcePath = m.data.sourcePath;
    switch (stop) {
    case Stop::AlreadyProcessed:
        host.msgBox("This disk already processed!", forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "");
        break;
    case Stop::NoAnswers:
        m.source.lastDiskStamp = LeaveMarker;
        host.msgBox("This diskette appears to have no answers.\r\nVerify by opening as a survey file and using\r\n"
                    "the Edit - Responses option Review Answers",
                    forms::MsgButtons::OK, forms::MsgIcon::None, "Error - Import Mail Diskette");
        break;
    case Stop::FileError: {
        const auto text = core::fileErrorMessage(lastError.number(), core::Program::Tabulon);
        inform(host,
               (text ? *text : core::unexpectedFileErrorMessage(lastError)) +
                   "\r\nThe merge was stopped: no respondent was merged.",
               "Error Message", forms::MsgIcon::Critical);
        break;
    }
    case Stop::Damaged:
        inform(host, sourcePath + " is damaged: its response records do not match its respondent count.\r\n"
                                  "The merge was stopped: no respondent was merged.",
               CannotMergeTitle, forms::MsgIcon::Critical);
        break;
    case Stop::None:
        if (!damagedRespondents.empty())
            inform(host, "Respondent " + numberList(damagedRespondents) + " of " + sourcePath +
                             " held damaged texts:\r\nthose texts were not merged.",
                   "Merge Survey Data", forms::MsgIcon::Exclamation);
        break;
    }
}

}  // namespace

void mergeRespondents(MergeContext& m) {
    RespondentDataState& d = m.data;
    MergeSourceState& src = m.source;
    core::SurveySession& s = m.survey;
    forms::Host& host = s.host;
    if (d.sourceOpen != -1) return;
    core::WorkingAnswers& w = s.answers;
    const bool commentsInBoth =
        s.surveyHeader.surveyOptions.commentsEnabled == 1 && src.mergeSourceHeader.surveyOptions.commentsEnabled == 1;

    basic::BasicError lastError(0, "");
    std::vector<int32_t> damagedRespondents;
    // While record 1 is locked no message may wait for the user (other programs would wait on
    // the lock): a statement that keeps failing gives the merge up, and the error is shown once
    // the lock is released.
    files::RetryScope retry(host, MergeTries, [&lastError](const basic::BasicError& e) {
        lastError = e;
        return files::RetryAnswer::Cancel;
    });
    const Stop stop = src.mergeSourceHeader.respondentCount >= 1
                          ? copyRespondentsUnderLock(m, retry, commentsInBoth, damagedRespondents)
                          : Stop::None;

    if (stop != Stop::None) {
        // The count in memory goes back to the stored count: none of this merge's respondents count.
        if (core::loadQuestion(s, 0, false) != core::ReadStatus::Read) s.surveyHeader.respondentCount = 0;
    }
    closeMergeSource(m);
    if (reopenSurveyFiles(d)) {
        if (s.refreshSurveyCounts) s.refreshSurveyCounts();
        w.lastRespondent = s.surveyHeader.respondentCount;
    }
    host.setPointer(forms::Pointer::Default);
    reportMergeEnd(m, stop, lastError, damagedRespondents);
}

}  // namespace tabulon
