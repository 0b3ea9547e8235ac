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

// Where a respondent's texts are read from: straight from the text store, or, in a pass over
// many respondents, from a window of it that is read in large blocks and serves every text lying
// inside it.
class TextReader {
public:
    TextReader(files::ByteFile& tdb, long long storeLength, TextWindow* window)
        : tdb_(tdb), storeLength_(storeLength), window_(window) {}
    long long storeLength() const { return storeLength_; }

    void read(long long position, std::size_t n, std::string& out) {
        if (!window_) {
            tdb_.read(position, n, out);
            return;
        }
        TextWindow& w = *window_;
        const auto held = static_cast<long long>(w.bytes.size());
        if (w.start == 0 || position < w.start || position + static_cast<long long>(n) > w.start + held) {
            const long long rest = storeLength_ - position + 1;
            const long long size = std::max<long long>(static_cast<long long>(n), std::min<long long>(TextWindow::Size, rest));
            tdb_.read(position, static_cast<std::size_t>(size), w.bytes);
            w.start = position;
        }
        out.assign(w.bytes, static_cast<std::size_t>(position - w.start), n);
    }

private:
    files::ByteFile& tdb_;
    long long storeLength_;
    TextWindow* window_;
};

// Reads a text of at most `maxLength` bytes from `position`, bounded by the store's length; with
// `stopAtMark` it ends before the first byte 255 (or, with `keepTwoMarks`, after the second).
// Returns false when the position lies outside the store.
bool readMarkedText(TextReader& tdb, int32_t position, long long maxLength, bool keepTwoMarks, std::string& out) {
    out.clear();
    const long long storeLength = tdb.storeLength();
    if (position < 1 || position > storeLength || maxLength <= 0) return position >= 1 && position <= storeLength;
    const long long n = std::min(maxLength, storeLength - position + 1);
    tdb.read(position, static_cast<std::size_t>(n), out);
    swapNibbles(out);
    const std::size_t first = out.find(SegmentEnd);
    if (!keepTwoMarks) {
        if (first != std::string::npos) out.resize(first);
        return true;
    }
    const std::size_t second = first == std::string::npos ? first : out.find(SegmentEnd, first + 1);
    if (second != std::string::npos) out.resize(second + 1);
    return true;
}

bool readExactText(TextReader& tdb, int32_t position, int32_t length, long long maxLength, std::string& out) {
    out.clear();
    if (length > maxLength || position < 1 || static_cast<long long>(position) + length - 1 > tdb.storeLength())
        return false;
    tdb.read(position, static_cast<std::size_t>(length), out);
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

namespace {

// Reads the texts of one question of the loaded respondent (its value and reference already in
// the working answers). False when a text does not fit: its reference is then cleared.
bool loadQuestionTexts(SurveySession& s, TextReader& tdb, int q) {
    WorkingAnswers& w = s.answers;
    const auto i = static_cast<std::size_t>(q);
    const int16_t type = s.tables.questionTypes[i];
    const long long answers = std::max<int16_t>(s.tables.answerCounts[i], 0);
    const long long fieldLength = std::max<int16_t>(s.tables.fieldLengths[i], 0);
    int32_t& value = w.chosenAnswers[i];
    int32_t& ref = w.textRefs[i];
    bool sound = true;
    switch (type) {
    case singleChoice:
        if (ref != 0 && !readMarkedText(tdb, ref, fieldLength, false, w.verbatimTexts[i])) {
            sound = false;
            ref = 0;
        }
        break;
    case multipleChoice:
        if (value != 0 && !readMarkedText(tdb, value, 3 * answers + 3, false, w.choiceLists[i])) {
            sound = false;
            value = 0;
        }
        if (ref != 0 && !readMarkedText(tdb, ref, fieldLength, false, w.verbatimTexts[i])) {
            sound = false;
            ref = 0;
        }
        break;
    case dualScale:
        if (ref != 0 && !readMarkedText(tdb, ref, 2 * fieldLength + 2, true, w.verbatimTexts[i])) {
            sound = false;
            ref = 0;
        }
        break;
    case ranking:
    case multiField:
    case openEnded: {
        const long long maxLength = type == ranking      ? answers * 2
                                    : type == multiField ? answers * fieldLength
                                                         : LongTextLimit;
        if (ref < 0 || (ref > 0 && !readExactText(tdb, value, ref, maxLength, w.verbatimTexts[i]))) {
            sound = false;
            ref = 0;
            value = 0;
        }
        break;
    }
    default:
        break;
    }
    return sound;
}

// Copies the record buffers of the questions `only` names (every question when null) into the
// working answers and reads their texts, and the comment when `comment` is set. Texts are read
// through `window` when given.
ReadStatus loadAnswers(SurveySession& s, TextWindow* window, const std::vector<int>* only, bool comment,
                       long long storeLength = -1) {
    WorkingAnswers& w = s.answers;
    const int n = w.questionCount();
    ResponseRecord& rec = w.responseRecord;
    const auto forEachQuestion = [&](auto&& f) {
        if (only) {
            for (int q : *only)
                if (q >= 1 && q <= n) f(q);
        } else {
            for (int q = 1; q <= n; ++q) f(q);
        }
    };
    forEachQuestion([&](int q) {
        const auto i = static_cast<std::size_t>(q);
        w.choiceLists[i].clear();
        w.chosenAnswers[i] = rec.answerValues[i];
        w.textRefs[i] = rec.answerTextRefs[i];
        // Without a text store no text of this respondent can be read: nothing of the previous
        // one may stay behind.
        w.verbatimTexts[i].clear();
    });
    w.respondentComment.clear();
    if (!s.files.tdbOpen()) return ReadStatus::Read;

    std::string damaged;
    auto noteDamage = [&](const std::string& what) { damaged += (damaged.empty() ? "" : ", ") + what; };
    try {
        TextReader tdb(s.files.tdb, storeLength >= 0 ? storeLength : s.files.tdb.length(), window);
        const int tablesN = s.tables.questionCount();
        forEachQuestion([&](int q) {
            if (q <= tablesN && !loadQuestionTexts(s, tdb, q)) noteDamage("question " + std::to_string(q));
        });
        if (comment && (rec.commentLength < 0 ||
                        (rec.commentLength > 0 && !readExactText(tdb, rec.commentPosition, rec.commentLength,
                                                                 LongTextLimit, w.respondentComment)))) {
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

}  // namespace

ReadStatus loadRespondentAnswers(SurveySession& s) { return loadAnswers(s, nullptr, nullptr, true); }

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

RespondentScan::RespondentScan(SurveySession& session, std::vector<int> questions, bool comment,
                               int32_t blockRecords)
    : s_(session), questions_(std::move(questions)), comment_(comment), blockSize_(std::max(blockRecords, 1)) {
    std::sort(questions_.begin(), questions_.end());
    questions_.erase(std::unique(questions_.begin(), questions_.end()), questions_.end());
    loaded_ = questions_;
    s_.answers.clearAnswers();
}

void RespondentScan::setDirectQuestions(const std::vector<int>& direct) {
    loaded_.clear();
    for (int q : questions_)
        if (std::find(direct.begin(), direct.end(), q) == direct.end()) loaded_.push_back(q);
}

void RespondentScan::readBlock(int32_t first) {
    WorkingAnswers& w = s_.answers;
    const int n = w.questionCount();
    const long long length = responseRecordLength(n);
    const int32_t wanted = static_cast<int32_t>(std::min<long long>(blockSize_, static_cast<long long>(w.lastRespondent) - first + 1));
    blockFirst_ = first;
    blockEnd_ = first + wanted;
    blockRecords_ = 0;
    blockFailed_ = false;
    window_.start = 0;   // texts are read afresh for every block
    try {
        storeLength_ = s_.files.tdbOpen() ? s_.files.tdb.length() : 0;
        const long long position = responseRecordPosition(n, first);
        const long long inFile = (s_.files.rdb.length() - (position - 1)) / length;
        blockRecords_ = static_cast<int32_t>(std::clamp<long long>(inFile, 0, wanted));
        if (blockRecords_ > 0)
            s_.files.rdb.read(position, static_cast<std::size_t>(blockRecords_ * length), block_);
    } catch (const basic::BasicError&) {
        blockFailed_ = true;
        blockRecords_ = 0;
    }
}

ReadStatus RespondentScan::decodeRecord(int32_t record) {
    WorkingAnswers& w = s_.answers;
    const int n = w.questionCount();
    w.responseRecordLength = responseRecordLength(n);
    w.responseRecordPosition = responseRecordPosition(n, record);
    if (record - blockFirst_ >= blockRecords_) {
        failRead(s_, "Respondent " + std::to_string(record) + " has no record in the response file.");
        return ReadStatus::Damaged;
    }
    const char* r = block_.data() + static_cast<std::size_t>(record - blockFirst_) * static_cast<std::size_t>(w.responseRecordLength);
    const auto int32At = [r](std::size_t at) {
        uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(b)]);
        return static_cast<int32_t>(v);
    };
    ResponseRecord& rec = w.responseRecord;
    if (rec.questionCount() != n) rec.resize(n);
    rec.stamp.assign(r, 20);
    rec.commentPosition = int32At(20);
    rec.commentLength = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(r[24]) |
                                                                   (static_cast<unsigned char>(r[25]) << 8)));
    const std::size_t refs = static_cast<std::size_t>(ResponseRecordFixedLength) + 4 * static_cast<std::size_t>(n);
    for (int q : loaded_) {
        if (q < 1 || q > n) continue;
        const auto i = static_cast<std::size_t>(q);
        rec.answerValues[i] = int32At(static_cast<std::size_t>(ResponseRecordFixedLength) + 4 * (i - 1));
        rec.answerTextRefs[i] = int32At(refs + 4 * (i - 1));
    }
    return ReadStatus::Read;
}

ReadStatus RespondentScan::next() {
    WorkingAnswers& w = s_.answers;
    ++w.currentRespondent;
    if (w.currentRespondent > w.lastRespondent) {
        w.noMoreRespondents = -1;
        return ReadStatus::Finished;
    }
    const int32_t record = w.currentRespondent;
    if (record < blockFirst_ || record >= blockEnd_) readBlock(record);
    record_ = nullptr;
    ReadStatus status;
    if (blockFailed_) {
        status = readRespondentRecord(s_, s_.files.rdb, record);
        if (status == ReadStatus::Read) status = loadAnswers(s_, &window_, &questions_, comment_);
    } else {
        status = decodeRecord(record);
        if (status == ReadStatus::Read) {
            status = loadAnswers(s_, &window_, &loaded_, comment_, storeLength_);
            if (status != ReadStatus::Failed)
                record_ = block_.data() + static_cast<std::size_t>(record - blockFirst_) *
                                              static_cast<std::size_t>(w.responseRecordLength);
        }
    }
    w.noMoreRespondents = 0;
    return status;
}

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
