#pragma once
// Reading respondents: one response record and its texts into the working answers, a scan over
// all respondents, and the multiple-choice helpers. Reads take no lock and are not repeated.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_status.h"
#include "core/survey_session.h"

namespace core {

// Reads record `record` of an open response file into session.answers.responseRecord. A record
// number outside 1..the file's records gives Damaged; a file error gives Failed. On either the
// working answers are emptied and the modified flags (answers, comment) cleared; nothing is
// written (the caller reports it and empties its comment box).
ReadStatus readRespondentRecord(SurveySession& session, files::ByteFile& rdb, int32_t record);

// Copies the record buffers into the working answers and reads their texts from the text store.
// Every text is bounded by the text store's length and its question's maximum; a text that does
// not fit reads as empty, its reference is cleared and the respondent is reported Damaged (the
// other answers are kept). Without a text store the texts and the comment are empty.
ReadStatus loadRespondentAnswers(SurveySession& session);

// Reads respondent `record` and the texts of `questions` (and the comment when `comment` is set)
// with reads of their own, as readRespondentRecord and loadRespondentAnswers do; the working
// answers of the other questions stay empty.
ReadStatus readRespondentAnswers(SurveySession& session, int32_t record, const std::vector<int>& questions,
                                 bool comment);

// One step of a scan (currentRespondent + 1); Finished once past lastRespondent. A respondent
// that cannot be read is reported by the status and never written; the scan may go on.
ReadStatus readNextRespondent(SurveySession& session);
// The same step for the printed verbatim report: noMoreRespondents is cleared before the load.
ReadStatus advanceToNextRespondent(SurveySession& session);

// A part of the text store held in memory during a pass over many respondents.
struct TextWindow {
    static constexpr long long Size = 1 << 18;
    files::BlockBuffer bytes;
    long long start = 0;      // 1-based position of bytes[0]; 0 = nothing held
};

// A pass over every respondent in record order (the analysis run): the same steps and outcomes
// as readNextRespondent, but the response file is read in blocks of records (one length check
// and one lock test a block) and the texts through a window of the text store, and only the
// answers of `questions` (and the comment when `comment` is set) are loaded; the working answers
// of the other questions stay empty. A block that cannot be read whole is read record by record,
// so each respondent reports its own outcome.
class RespondentScan {
public:
    static constexpr int32_t BlockRecords = 2048;
    RespondentScan(SurveySession& session, std::vector<int> questions, bool comment,
                   int32_t blockRecords = BlockRecords);
    ReadStatus next();
    // Questions whose stored values the caller reads straight from record(): while it is not
    // null they are not loaded into the working answers.
    void setDirectQuestions(const std::vector<int>& questions);
    // The current respondent's record as stored, when it was read whole and its values stand
    // (not after a failed read); null otherwise, and the working answers then hold every answer.
    const char* record() const { return record_; }

private:
    void readBlock(int32_t first);
    ReadStatus decodeRecord(int32_t record);

    SurveySession& s_;
    std::vector<int> questions_;
    std::vector<int> loaded_;                     // questions_ without the direct ones
    bool comment_;
    int32_t blockSize_;
    const char* record_ = nullptr;
    files::BlockBuffer block_;
    int32_t blockFirst_ = 0, blockRecords_ = 0;   // records held in block_
    int32_t blockEnd_ = 0;                        // one past the last record the block covers
    bool blockFailed_ = false;                    // read the covered records one by one
    TextWindow window_;
    long long storeLength_ = 0;                   // the text store's length when the block was read
};

// One block of a pass over every respondent, for counting blocks on several threads at once:
// records read whole, and the part of the text store that holds the texts their answers name.
// Filling one touches no working answers, only the open files (each read checks the others'
// locks on its range, as every read does), so blocks may be filled on several threads.
struct RecordBlock {
    int32_t first = 0;            // respondent number of the first record
    int32_t covered = 0;          // respondents the block stands for
    int32_t held = 0;             // of them, those whose record the response file holds
    int32_t recordLength = 0;
    files::BlockBuffer records;   // the held records as stored
    long long storeLength = -1;   // the text store's length when the block was read; -1: none open
    long long textStart = 0;      // 1-based position of texts[0]; 0: no texts held
    std::string texts;            // the texts held, then BlockTextPadding blanks (no meaning while textStart is 0)
    std::size_t textsHeld = 0;    // bytes of the store in texts

    const char* record(int32_t index) const {
        return records.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(recordLength);
    }
    // The stored answer value at `offset` of record `index`.
    int32_t valueAt(int32_t index, std::size_t offset) const {
        const auto* b = reinterpret_cast<const unsigned char*>(record(index) + offset);
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    // Whether `position` names a text inside the text store.
    bool inStore(int32_t position) const { return position >= 1 && position <= storeLength; }
    // The stored (nibble-swapped) bytes of a text at `position` of at most `maxLength` bytes,
    // bounded by the store's length, when the block holds them; empty otherwise.
    std::string_view storedText(int32_t position, long long maxLength) const;
    // The answers of the choice list at `position` (an answer of `answerCount` answers), as
    // storedChoiceBits gives them, decoded where the list lies; none when the block does not
    // hold it.
    void choiceBits(int32_t position, int answerCount, int limit, uint64_t (&bits)[2]) const;
};

// The answers of choice lists in a pass, as RecordBlock::choiceBits gives them for lists of
// questions with `answerCount` answers; a short list written the usual way and met before is not
// decoded again (the lists respondents store are mostly the same few).
class ChoiceListMemo {
public:
    ChoiceListMemo(int answerCount, int limit);
    // For questions of at most 63 answers: the answers of the list the stored value `value` names,
    // as choiceBits gives them (bit a-1 for answer a), when the value names a place inside the
    // block's text store (the block must have a store); NoList otherwise. Usual lists of values
    // the block holds take no branch on the value or the list.
    static constexpr uint64_t NoList = uint64_t{1} << 63;
    [[gnu::always_inline]] uint64_t answeredChoiceSet(const RecordBlock& block, int32_t value) {
        const bool inside = static_cast<uint32_t>(value) - 1u < storeInside(block);
        const long long at = static_cast<long long>(value) - block.textStart;
        const bool whole = (block.textStart != 0) & (at >= 0) & (maxLength_ <= 24) &
                           (at + maxLength_ <= static_cast<long long>(block.textsHeld));
        if (inside & !whole) [[unlikely]]
            return setOfBlockList(block, value);
        // A value naming no list reads the empty list, and its answers are not used.
        const auto* p = whole ? reinterpret_cast<const unsigned char*>(block.texts.data()) + at : EmptyList;
        const Counted* e = counted(p);
        const uint64_t set = e != nullptr ? e->bits[0] : setUpToMark(p);
        return inside ? set : NoList;
    }
    void choiceBits(const RecordBlock& block, int32_t position, uint64_t (&bits)[2]) {
        // A list of at most three words that the block holds whole is read where it lies (the
        // block's padding makes the words after it readable).
        const long long at = static_cast<long long>(position) - block.textStart;
        if (block.textStart == 0 || at < 0 || maxLength_ > 24 || at + maxLength_ > static_cast<long long>(block.textsHeld))
            return block.choiceBits(position, answerCount_, limit_, bits);
        const auto* p = reinterpret_cast<const unsigned char*>(block.texts.data()) + at;
        if (const Counted* e = counted(p)) {
            bits[0] = e->bits[0];
            bits[1] = e->bits[1];
        } else {
            decodeUpToMark(p, bits);
        }
    }

private:
    // Any other list of at most three words, decoded up to its first segment mark (the 24 bytes
    // from `p` may be read); such lists are rare, and not remembered.
    void decodeUpToMark(const unsigned char* p, uint64_t (&bits)[2]) const {
        uint64_t w0, w1, w2;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + 8, 8);
        std::memcpy(&w2, p + 16, 8);
        decode(p, static_cast<std::size_t>(std::min({maxLength_, markIn(w0, 0), markIn(w1, 8), markIn(w2, 16)})), bits);
    }
    // answeredChoiceSet of a list the block holds but not whole, and of any other list.
    [[gnu::noinline]] uint64_t setOfBlockList(const RecordBlock& block, int32_t value) const {
        uint64_t bits[2];
        block.choiceBits(value, answerCount_, limit_, bits);
        return bits[0];
    }
    [[gnu::noinline]] uint64_t setUpToMark(const unsigned char* p) const {
        uint64_t bits[2];
        decodeUpToMark(p, bits);
        return bits[0];
    }
    static uint32_t storeInside(const RecordBlock& block) {
        return static_cast<uint32_t>(std::clamp<long long>(block.storeLength, 0, INT32_MAX));
    }
    // The empty list, readable as far as a decoder reads past a list's start.
    static constexpr unsigned char EmptyList[80] = {0xFF};
    // A list looked up by its count: its bytes (the first of which is never 0, so an unused place
    // matches no list) and its answers.
    struct Counted {
        uint64_t words[3] = {};
        uint64_t bits[2] = {};
    };
    // A list that starts the usual way, with its count as one digit and two blanks, is as long as
    // the count says when a segment mark follows there (or it is as long as a list can be): it
    // is looked up by its bytes up to there, without searching for its end: the place holding its
    // answers. Null for any other list. Only for questions whose lists fit in three words (at most
    // 7 answers), and for the empty list; the 32 bytes from `p` may be read.
    [[gnu::always_inline]] const Counted* counted(const unsigned char* p) {
        const unsigned count = storedCounts[p[0]];   // Empty: the list ends at once
        if (count > static_cast<unsigned>(answerCount_) && count != Empty) return nullptr;
        // Within the list's longest, so within the 32 bytes that may be read.
        const long long length = count == Empty ? 0 : 3LL * count + 3;
        if (length < maxLength_ && p[length] != 0xFF) return nullptr;
        uint64_t w0, w1, w2;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + 8, 8);
        std::memcpy(&w2, p + 16, 8);
        const std::array<uint64_t, 3>& keep = countedBytes[count];
        w0 &= keep[0];
        w1 &= keep[1];
        w2 &= keep[2];
        Counted& e = counted_[static_cast<std::size_t>(((w0 ^ std::rotl(w1, 21) ^ std::rotl(w2, 42)) *
                                                        0x9E3779B97F4A7C15ULL) >> (64 - CountedBits))];
        if (e.words[0] != w0 || e.words[1] != w1 || e.words[2] != w2) [[unlikely]]
            remember(e, p, length, w0, w1, w2);
        return &e;
    }
    // Per stored (nibble-swapped) first byte: the count its digit gives, Empty for a segment mark,
    // 255 for anything else.
    static constexpr unsigned Empty = 10;
    static constexpr std::array<uint8_t, 256> storedCounts = [] {
        std::array<uint8_t, 256> counts{};
        for (int b = 0; b < 256; ++b) {
            const int c = ((b & 0x0F) << 4) | (b >> 4);
            counts[static_cast<std::size_t>(b)] = c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : 255;
        }
        counts[0xFF] = Empty;
        return counts;
    }();
    // Per count 0..7 and Empty: the bytes of three words a list of that count covers.
    static constexpr std::array<std::array<uint64_t, 3>, Empty + 1> countedBytes = [] {
        std::array<std::array<uint64_t, 3>, Empty + 1> masks{};
        for (std::size_t count = 0; count < 8; ++count)
            for (std::size_t i = 0; i < 3 * count + 3; ++i) masks[count][i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
        masks[Empty][0] = 0xFF;
        return masks;
    }();
    // A list not met before: decoded up to its first segment mark (`length` at most) and kept in `e`.
    [[gnu::noinline]] void remember(Counted& e, const unsigned char* p, long long length, uint64_t w0,
                                    uint64_t w1, uint64_t w2) const;
    // The position of the first byte 255 in `word` (which starts at `start`); far past otherwise.
    static long long markIn(uint64_t word, long long start) {
        const uint64_t notMark = ~word;
        const uint64_t zero = (notMark - 0x0101010101010101ULL) & ~notMark & 0x8080808080808080ULL;
        return zero != 0 ? start + std::countr_zero(zero) / 8 : 1LL << 40;
    }
    static constexpr int CountedBits = 12;   // lists remembered: 2^12 places
    void decode(const unsigned char* list, std::size_t length, uint64_t (&bits)[2]) const;
    int answerCount_, limit_;
    long long maxLength_;
    std::vector<Counted> counted_;
};

// Blanks after a block's texts (see RecordBlock::choiceBits).
inline constexpr std::size_t BlockTextPadding = 72;

// The longest run of the text store one block reads at once; texts lying farther apart than
// this are read respondent by respondent.
inline constexpr long long BlockTextSpan = 16LL << 20;

// Reads respondents first .. first + count - 1 in one read; those past the file's end are not
// held (they have no record). False when the response file cannot be read there (a lock held
// by another program, an error): the caller then reads those respondents one by one.
bool readRecordBlock(SurveyFiles& files, int questionCount, int32_t first, int32_t count, RecordBlock& block);

// Reads the part of the text store that holds the texts named by the stored values at
// `valueOffsets` (byte offsets in a record) of every held record, each at most `maxLength`
// bytes. Values naming no position inside the store are passed over (their answers are
// damaged). Without a text store nothing is read. False when the texts lie farther apart than
// BlockTextSpan or the store cannot be read there.
bool readBlockTexts(SurveyFiles& files, RecordBlock& block, const std::vector<std::size_t>& valueOffsets,
                    long long maxLength);

// The answers 1..limit (limit at most 128) the stored choice list `stored` names, by the rule
// of forEachChoice with `answerCount`, as bits (bit a - 1 of the pair for answer a). `stored`
// holds the bytes as the text store keeps them (nibble-swapped); the list ends at the first
// segment mark. Decoded where it lies, without copying, unless a number is written in an
// unusual way.
void storedChoiceBits(std::string_view stored, int answerCount, int limit, uint64_t (&bits)[2]);

// Unpacks choiceLists(question) into choiceFlags (0..answerCount); numbers outside 1..n are ignored.
void parseMultiChoice(SurveySession& session, int question);
// Sets one answer's flag (1..answerCount; others are ignored) and rebuilds choiceLists(question).
void setChoiceFlag(SurveySession& session, int question, int answer, int16_t value);
// 1 when the loaded respondent's answer to `question` contains answer `code`, else 0. The question
// must be the current one (its type is taken from session.question).
int16_t answerIsChosen(SurveySession& session, int question, int32_t code);

}  // namespace core
