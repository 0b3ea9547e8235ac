/*
 * Brings respondents from the response file and the text store into the session's working answers,
 * and decodes stored choice lists into flags or bits. A single respondent goes through
 * readRespondentRecord and then loadAnswers, which uses the question types in the session's tables
 * to tell what a value and its reference mean. RespondentScan does the same over blocks of records
 * and a text window, and falls back to single reads when a block cannot be read. RecordBlock works
 * without the working answers: readRecordBlock comes first, then readBlockTexts, and only then
 * storedText and choiceBits.
 */
#include "core/respondent_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace core {

namespace {

constexpr int32_t LongTextLimit = 32767;   // longest open-ended text or comment a record can name

bool inQuestions(const SurveySession& s, int q) { return q >= 1 && q <= s.answers.questionCount(); }

// Empties the working answers before noting the problem, so that nothing of the previous
// respondent can be taken for the one that failed.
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
        // Positions count from 1, so a start of 0 means that the window holds nothing yet. The
        // text must lie wholly inside the window; one that begins before it or runs past its end
        // causes a new read starting at that text.
        if (w.start == 0 || position < w.start || position + static_cast<long long>(n) > w.start + held) {
            // The bytes from position to the end, both included: in a store of 100 bytes, position
            // 91 leaves 10.
            const long long rest = storeLength_ - position + 1;
            // Reads a full window or what is left of the store, but at least n bytes, so that a
            // text longer than the window is still served.
            const long long size = std::max<long long>(static_cast<long long>(n), std::min<long long>(TextWindow::Size, rest));
            tdb_.read(position, static_cast<std::size_t>(size), w.bytes);
            w.start = position;
        }
        out.assign(w.bytes.data() + (position - w.start), n);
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
    // With no length allowed, a position inside the store is still sound and gives an empty text;
    // only a position outside it is an error.
    if (position < 1 || position > storeLength || maxLength <= 0) return position >= 1 && position <= storeLength;
    // Near the end of the store the text is cut rather than refused: position 95 with a limit of
    // 50 in a store of 100 reads 6 bytes.
    const long long n = std::min(maxLength, storeLength - position + 1);
    tdb.read(position, static_cast<std::size_t>(n), out);
    swapNibbles(out);
    const std::size_t first = out.find(SegmentEnd);
    if (!keepTwoMarks) {
        if (first != std::string::npos) out.resize(first);
        return true;
    }
    // Two marked texts lie one after the other, and the result keeps both marks so that they can
    // be told apart. With fewer than two marks the text is left as read.
    const std::size_t second = first == std::string::npos ? first : out.find(SegmentEnd, first + 1);
    if (second != std::string::npos) out.resize(second + 1);
    return true;
}

bool readExactText(TextReader& tdb, int32_t position, int32_t length, long long maxLength, std::string& out) {
    out.clear();
    // Here the length is exact, so a text that does not fit is refused and not cut: in a store of
    // 100 bytes, position 95 allows a length of 6 but not 7. The sum is formed in 64 bits because
    // position and length together can exceed an int32.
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
        // The position counts from 1, so position - 1 + length is where the record ends; a record
        // only partly in the file counts as missing. A missing record is Damaged, while an error
        // during the read is Failed.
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
        // The list is a three-character count followed by three characters for each choice, so
        // with 5 answers it takes at most 3 * 5 + 3 = 18 bytes.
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
        // Room for two texts of the field length and the mark after each: a field length of 50
        // gives 102 bytes.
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
        // A length of 0 means that there is no text, and the position is then not looked at. A
        // negative length is damage. Position and length are cleared together because neither
        // means anything alone.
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
    // Emptied even when the comment is not asked for, so that the previous respondent's comment
    // does not stay behind.
    w.respondentComment.clear();
    if (!s.files.tdbOpen()) return ReadStatus::Read;

    std::string damaged;
    auto noteDamage = [&](const std::string& what) { damaged += (damaged.empty() ? "" : ", ") + what; };
    try {
        // A block scan passes the length it already has, which saves asking the file again for
        // each respondent; -1 means that it has to be asked for.
        TextReader tdb(s.files.tdb, storeLength >= 0 ? storeLength : s.files.tdb.length(), window);
        const int tablesN = s.tables.questionCount();
        forEachQuestion([&](int q) {
            // The tables can cover fewer questions than the working answers, and without a type
            // the value and reference cannot be interpreted.
            if (q <= tablesN && !loadQuestionTexts(s, tdb, q)) noteDamage("question " + std::to_string(q));
        });
        if (comment && (rec.commentLength < 0 ||
                        (rec.commentLength > 0 && !readExactText(tdb, rec.commentPosition, rec.commentLength,
                                                                 LongTextLimit, w.respondentComment)))) {
            noteDamage("the comment");
            // These are cleared in the raw record itself, unlike a question's damaged reference,
            // which is cleared only in the working copy.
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

ReadStatus readRespondentAnswers(SurveySession& s, int32_t record, const std::vector<int>& questions, bool comment) {
    // Only the named questions are filled below; without this the others would still show the
    // respondent read before.
    s.answers.clearAnswers();
    const ReadStatus status = readRespondentRecord(s, s.files.rdb, record);
    return status == ReadStatus::Read ? loadAnswers(s, nullptr, &questions, comment) : status;
}

namespace {
// Steps to the next respondent. At the end currentRespondent stands one past the last and the flag
// is -1. A respondent that fails still clears the flag, so the caller can go on with the next;
// clearBeforeLoad only decides whether the flag is already 0 while the record is being read.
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
    // Sorted and freed of duplicates, so that a question named twice is loaded only once.
    std::sort(questions_.begin(), questions_.end());
    questions_.erase(std::unique(questions_.begin(), questions_.end()), questions_.end());
    loaded_ = questions_;
    s_.answers.clearAnswers();
}

// Questions named here are left out of decoding and text loading as long as blocks can be read;
// their bytes remain in the block, where record_ points. Starting again from questions_ lets a
// later call replace the earlier choice.
void RespondentScan::setDirectQuestions(const std::vector<int>& direct) {
    loaded_.clear();
    for (int q : questions_)
        if (std::find(direct.begin(), direct.end(), q) == direct.end()) loaded_.push_back(q);
}

void RespondentScan::readBlock(int32_t first) {
    WorkingAnswers& w = s_.answers;
    const int n = w.questionCount();
    const long long length = responseRecordLength(n);
    // The last block is cut to the respondents that remain: with a block size of 100, first 201
    // and last 250 give 50.
    const int32_t wanted = static_cast<int32_t>(std::min<long long>(blockSize_, static_cast<long long>(w.lastRespondent) - first + 1));
    blockFirst_ = first;
    // The range is set before the read, so after a failure it still covers the whole block. next()
    // then reads these records one by one instead of trying the block again for each of them.
    blockEnd_ = first + wanted;
    blockRecords_ = 0;
    blockFailed_ = false;
    window_.start = 0;   // texts are read afresh for every block
    try {
        storeLength_ = s_.files.tdbOpen() ? s_.files.tdb.length() : 0;
        const long long position = responseRecordPosition(n, first);
        // The division counts only records that are complete in the file. A start beyond the end
        // gives a value of 0 or less, which the clamp below turns into 0.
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
    // The block covers this record but the file ended before it, the same case that
    // readRespondentRecord reports as missing.
    if (record - blockFirst_ >= blockRecords_) {
        failRead(s_, "Respondent " + std::to_string(record) + " has no record in the response file.");
        return ReadStatus::Damaged;
    }
    const char* r = block_.data() + static_cast<std::size_t>(record - blockFirst_) * static_cast<std::size_t>(w.responseRecordLength);
    const auto int32At = [r](std::size_t at) {
        uint32_t v = 0;
        // Put together byte by byte with the lowest first, whatever the alignment or byte order of
        // the machine: the bytes 01 02 00 00 give 513.
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(b)]);
        return static_cast<int32_t>(v);
    };
    ResponseRecord& rec = w.responseRecord;
    if (rec.questionCount() != n) rec.resize(n);
    rec.stamp.assign(r + responseOffset::Stamp, StampWidth);
    rec.commentPosition = int32At(responseOffset::CommentPosition);
    const auto commentLength = [r](std::size_t at) {
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(r[at]) |
                                                          (static_cast<unsigned char>(r[at + 1]) << 8)));
    };
    rec.commentLength = commentLength(responseOffset::CommentLength);
    // All n values come first and then all n references. With 10 questions the references start 40
    // bytes after the values, so question 3 has its value at offset 8 and its reference at offset
    // 48 from there.
    const std::size_t refs = responseOffset::AnswerValues + 4 * static_cast<std::size_t>(n);
    // Entries of questions that are not loaded are not written here, so they must not be read as
    // belonging to this respondent.
    for (int q : loaded_) {
        if (q < 1 || q > n) continue;
        const auto i = static_cast<std::size_t>(q);
        rec.answerValues[i] = int32At(responseOffset::AnswerValues + 4 * (i - 1));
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
    // Null until this respondent is loaded, so that a failed one never leaves a pointer to the
    // record before it.
    record_ = nullptr;
    ReadStatus status;
    if (blockFailed_) {
        status = readRespondentRecord(s_, s_.files.rdb, record);
        // record_ stays null on this path, so every question of the scan is loaded, the direct
        // ones included.
        if (status == ReadStatus::Read) status = loadAnswers(s_, &window_, &questions_, comment_);
    } else {
        status = decodeRecord(record);
        if (status == ReadStatus::Read) {
            status = loadAnswers(s_, &window_, &loaded_, comment_, storeLength_);
            // A Damaged respondent gets the pointer as well, since its record was read and only
            // some texts are lacking. The pointer goes into block_ and holds only until the next
            // block is read.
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

// covered is what was asked for and held what the file has in full: with 30 records in the file,
// first 21 and count 20 give covered 20 and held 10. Texts of an earlier block are dropped by
// setting textStart and textsHeld to 0, so readBlockTexts has to follow before storedText gives
// anything.
bool readRecordBlock(SurveyFiles& files, int n, int32_t first, int32_t count, RecordBlock& b) {
    const long long length = responseRecordLength(n);
    b.first = first;
    b.covered = std::max(count, 0);
    b.held = 0;
    b.recordLength = static_cast<int32_t>(length);
    b.storeLength = -1;
    b.textStart = 0;
    b.textsHeld = 0;   // the texts' buffer keeps its bytes: the next read overwrites them in place
    try {
        b.storeLength = files.tdbOpen() ? files.tdb.length() : -1;
        const long long position = responseRecordPosition(n, first);
        const long long inFile = (files.rdb.length() - (position - 1)) / length;
        b.held = static_cast<int32_t>(std::clamp<long long>(inFile, 0, b.covered));
        if (b.held > 0) files.rdb.read(position, static_cast<std::size_t>(b.held * length), b.records);
    } catch (const basic::BasicError&) {
        b.held = 0;
        return false;
    }
    return true;
}

// Fetches the texts at the given value offsets of the held records with one read, from the lowest
// position to the end of the highest. With nothing to fetch it returns true and holds no texts.
// False means that the span is too wide or the read failed, and storedText then gives empty views.
bool readBlockTexts(SurveyFiles& files, RecordBlock& b, const std::vector<std::size_t>& valueOffsets,
                    long long maxLength) {
    b.textStart = 0;
    b.textsHeld = 0;
    if (b.storeLength <= 0 || valueOffsets.empty() || maxLength <= 0) return true;
    // Start values outside the store: positions count from 1, so a highest of 0 afterwards means
    // that no valid position was found.
    long long lowest = b.storeLength + 1, highest = 0;
    for (int32_t i = 0; i < b.held; ++i)
        for (const std::size_t offset : valueOffsets) {
            const int32_t v = b.valueAt(i, offset);
            if (!b.inStore(v)) continue;
            lowest = std::min<long long>(lowest, v);
            highest = std::max<long long>(highest, v);
        }
    if (highest == 0) return true;
    // The text at the highest position may need maxLength bytes, but not past the store: positions
    // 100 and 990 with a limit of 18 in a store of 1000 read 100 to 1000, which is 901 bytes.
    const long long last = std::min(highest + maxLength - 1, b.storeLength);
    if (last - lowest + 1 > BlockTextSpan) return false;
    try {
        files.tdb.read(lowest, static_cast<std::size_t>(last - lowest + 1), b.texts);
    } catch (const basic::BasicError&) {
        b.texts.clear();
        return false;
    }
    // Taken before the padding is added, so that storedText never counts padding as stored text.
    b.textsHeld = b.texts.size();
    b.texts.append(BlockTextPadding, static_cast<char>(0x02));
    // Set last, because a textStart other than 0 tells storedText that the texts are there.
    b.textStart = lowest;
    return true;
}

// Returns a view into the block's own buffer, still nibble-swapped, which holds only until the
// texts are read again. A text that is not wholly in the buffer gives an empty view and not a part
// of itself.
std::string_view RecordBlock::storedText(int32_t position, long long maxLength) const {
    if (!inStore(position) || textStart == 0 || position < textStart || maxLength <= 0) return {};
    const long long n = std::min(maxLength, storeLength - position + 1);
    const long long at = position - textStart;
    if (at + n > static_cast<long long>(textsHeld)) return {};
    return std::string_view(texts).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
}

namespace {

// What a stored (nibble-swapped) byte stands for in a choice list: 0-9 a digit, 10 a blank,
// 11 anything else.
constexpr std::array<uint8_t, 256> storedDigitKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        // The halves are swapped back before the character is classed: "5" is 0x35, lies in the
        // store as 0x53 and gets the kind 5.
        const int c = ((b & 0x0F) << 4) | (b >> 4);
        kinds[static_cast<std::size_t>(b)] = c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : c == ' ' ? 10 : 11;
    }
    return kinds;
}();

// Answer 1 is bit 0 of the first word, 65 is bit 0 of the second and 128 is its last bit. The
// answer must lie in 1 to 128, which is why the callers cut their limit to 128.
void setChoiceBit(uint64_t (&bits)[2], int answer) {
    bits[(answer - 1) >> 6] |= uint64_t{1} << ((answer - 1) & 63);
}

}  // namespace

namespace {

// A choice list is decoded where it lies when it is at most this long; the block's texts are
// followed by this many blanks more, so that a list's last word can be read whole.
constexpr std::size_t ShortList = 64;
constexpr unsigned char StoredBlank = 0x02;   // a nibble-swapped ' '

// The general rule, on a plain copy of the list: signs, points and other writings of a number.
void choiceBitsByRule(std::string_view stored, int answerCount, int limit, uint64_t (&bits)[2]) {
    // Clears what the quick way may already have set before it met something it cannot read.
    bits[0] = bits[1] = 0;
    const std::string text = swappedCopy(stored);
    forEachChoice(text, answerCount, [&](int a) {
        if (a <= limit) setChoiceBit(bits, a);
    });
}

// The choice list of `length` stored bytes at `p`, of which the ShortList + 8 bytes from p may
// be read; the list ends at its first segment mark or at `length`.
void shortChoiceBits(const unsigned char* p, std::size_t length, int answerCount, int limit, uint64_t (&bits)[2]) {
    // The list ends at its first segment mark: found word by word, without a branch per word.
    std::size_t cut = length;
    // The last word can reach up to 7 bytes past the length, which is why the caller must provide
    // readable bytes behind the list.
    for (std::size_t at = 0; at < length; at += 8) {
        uint64_t word;
        std::memcpy(&word, p + at, 8);
        const uint64_t notMark = ~word;   // a zero byte where a byte 255 lies
        // Sets the top bit of a zero byte. A borrow can mark bytes above a true zero byte wrongly,
        // but the lowest marked one is right, and that is the one taken: a mark in byte 5 sets bit
        // 47, and 47 / 8 = 5.
        const uint64_t zero = (notMark - 0x0101010101010101ULL) & ~notMark & 0x8080808080808080ULL;
        const std::size_t mark = zero != 0 ? at + static_cast<std::size_t>(std::countr_zero(zero)) / 8 : length;
        // Later words are examined too, so the smallest place wins; a mark found beyond the length
        // changes nothing.
        cut = std::min(cut, mark);
    }
    length = cut;
    if (length == 0) return;
    // The three characters at `start` as a number when they hold only digits and blanks, the way
    // the programs write them (a character past the end reads as a blank); `rubbish` is set by
    // anything else.
    const auto kindAt = [&](std::size_t i) -> unsigned { return i < length ? storedDigitKinds[p[i]] : 10u; };
    const auto number = [&](std::size_t start, bool& rubbish) {
        const unsigned k0 = kindAt(start), k1 = kindAt(start + 1), k2 = kindAt(start + 2);
        rubbish = (k0 == 11) | (k1 == 11) | (k2 == 11);
        // Blanks are passed over wherever they stand, so "12 ", " 12" and "1 2" all give 12, and
        // three blanks give 0.
        unsigned value = k0 < 10 ? k0 : 0;
        value = k1 < 10 ? value * 10 + k1 : value;
        return static_cast<int>(k2 < 10 ? value * 10 + k2 : value);
    };
    bool rubbish = false;
    int count = number(0, rubbish);
    bool plain = !rubbish;
    // A count larger than the question has answers makes the whole list count as empty.
    if (count > answerCount) count = 0;
    if (plain && answerCount <= 10) {
        // Few answers: every place an answer can stand is read, those past the count masked off,
        // so that no branch depends on the list.
        uint64_t chosen = 0;
        for (int i = 1; i <= answerCount; ++i) {
            // Place i starts at 3 * i, after the count. With 5 answers "2  1  3  " has the count 2
            // and the choices 1 and 3, which set bits 0 and 2.
            const int a = number(3 * static_cast<std::size_t>(i), rubbish);
            const bool listed = i <= count;
            // Anything unreadable matters only within the listed places; what stands behind them
            // is ignored.
            plain &= !(listed & rubbish);
            const bool take = listed & (a >= 1) & (a <= answerCount) & (a <= limit);
            // For a = 0 the shift would be -1; the mask makes it 63, and as take is then false no
            // bit is set.
            chosen |= static_cast<uint64_t>(take) << ((a - 1) & 63);
        }
        bits[0] = chosen;
    } else {
        for (int i = 1; plain && i <= count; ++i) {
            const int a = number(3 * static_cast<std::size_t>(i), rubbish);
            plain = !rubbish;
            // A choice outside the answers or above the limit is passed over and the rest of the
            // list still counts.
            if (a >= 1 && a <= answerCount && a <= limit) setChoiceBit(bits, a);
        }
    }
    if (!plain)
        choiceBitsByRule(std::string_view(reinterpret_cast<const char*>(p), length), answerCount, limit, bits);
}

}  // namespace

void storedChoiceBits(std::string_view stored, int answerCount, int limit, uint64_t (&bits)[2]) {
    bits[0] = bits[1] = 0;
    limit = std::min(limit, 128);
    if (stored.size() <= ShortList) {
        // The view may end where its memory ends, so the list is copied into a buffer with 8
        // blanks to spare for the word-wise search.
        unsigned char list[ShortList + 8];
        std::memset(list, StoredBlank, sizeof list);
        std::memcpy(list, stored.data(), stored.size());
        shortChoiceBits(list, stored.size(), answerCount, limit, bits);
        return;
    }
    if (const void* mark = std::memchr(stored.data(), static_cast<unsigned char>(SegmentEnd), stored.size()))
        stored = stored.substr(0, static_cast<std::size_t>(static_cast<const char*>(mark) - stored.data()));
    if (!stored.empty()) choiceBitsByRule(stored, answerCount, limit, bits);
}

void RecordBlock::choiceBits(int32_t position, int answerCount, int limit, uint64_t (&bits)[2]) const {
    // With 20 answers the limit is 63 bytes and the list is decoded in place; from 21 answers on
    // it can be 66 bytes and may take the longer way. A text that is not loaded comes as an empty
    // view and leaves both words 0.
    const long long maxLength = 3LL * std::max(answerCount, 0) + 3;
    const std::string_view stored = storedText(position, maxLength);
    if (stored.size() > ShortList) return storedChoiceBits(stored, answerCount, limit, bits);
    bits[0] = bits[1] = 0;
    // Read where it lies: the texts are followed by blanks enough for the last word.
    shortChoiceBits(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), answerCount,
                    std::min(limit, 128), bits);
}

ChoiceListMemo::ChoiceListMemo(int answerCount, int limit)
    : answerCount_(std::max(answerCount, 0)),
      limit_(std::min(limit, 128)),
      maxLength_(3LL * answerCount_ + 3),
      counted_(std::size_t{1} << CountedBits) {}

// Works directly on the caller's bytes, so ShortList + 8 of them must be readable from list. Both
// words are cleared first because the decoder returns early on an empty list.
void ChoiceListMemo::decode(const unsigned char* list, std::size_t length, uint64_t (&bits)[2]) const {
    bits[0] = bits[1] = 0;
    shortChoiceBits(list, length, answerCount_, limit_, bits);
}

void ChoiceListMemo::remember(Counted& e, const unsigned char* p, long long length, uint64_t w0, uint64_t w1,
                              uint64_t w2) const {
    // The three words are searched at the offsets 0, 8 and 16, and the nearest mark or the given
    // length ends the list before it is decoded.
    const long long cut = std::min({length, markIn(w0, 0), markIn(w1, 8), markIn(w2, 16)});
    decode(p, static_cast<std::size_t>(cut), e.bits);
    e.words[0] = w0;
    e.words[1] = w1;
    e.words[2] = w2;
}

void parseMultiChoice(SurveySession& s, int question) {
    WorkingAnswers& w = s.answers;
    const int n = inQuestions(s, question) && question <= s.tables.questionCount()
                      ? std::max<int16_t>(s.tables.answerCounts[static_cast<std::size_t>(question)], 0)
                      : 0;
    // Index 0 is unused, so that an answer's number is its index. An unknown question leaves just
    // that one entry, and a chosen answer is marked with -1.
    w.choiceFlags.assign(static_cast<std::size_t>(n) + 1, 0);
    if (!inQuestions(s, question)) return;
    for (int a : parseChoiceString(w.choiceLists[static_cast<std::size_t>(question)], n))
        w.choiceFlags[static_cast<std::size_t>(a)] = -1;
}

// The flags are shared by all questions, so parseMultiChoice must have run for this question
// before; otherwise its list is rebuilt from another question's flags. With 1 and 4 flagged,
// setting 3 writes a list of 1, 3 and 4. An answer out of range changes no flag, but the list is
// still rebuilt.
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
    // The type comes from the session's current question and the value from the raw record, so
    // question must be the one that was selected last.
    const int16_t type = s.question.questionRecord.questionType;
    const int32_t v = s.answers.responseRecord.answerValues[static_cast<std::size_t>(question)];
    if (type > scrollBar && type != dualScale) return 0;
    // The value holds one answer in each half, and a match with either side counts.
    if (type == dualScale) return (code == getLowWord(v) || static_cast<double>(code) == getHighWord(v)) ? 1 : 0;
    if (type == multipleChoice) {
        // Needs the choice list of this respondent to be loaded, and overwrites the shared flags
        // on the way.
        parseMultiChoice(s, question);
        return code >= 1 && static_cast<std::size_t>(code) < s.answers.choiceFlags.size() &&
                       s.answers.choiceFlags[static_cast<std::size_t>(code)] != 0
                   ? 1
                   : 0;
    }
    return v == code ? 1 : 0;
}

}  // namespace core
