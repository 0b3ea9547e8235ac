#pragma once
// The rules both passes over a web posting file share: how the file is read into lines, how a
// line's keys are found and decoded, and how its sender address is found.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/files.h"
#include "tabulon/respondent-data/block_bytes.h"
#include "tabulon/respondent-data/tab_import.h"

namespace tabulon {

// The most bytes an unfiltered line keeps of one pair (the bytes between two "&"): room for a key
// and for any text a survey stores written wholly in "%" codes. The rest of a longer pair is left out.
inline constexpr std::size_t PostingPairLimit = 3 * ImportFieldLimit + 64;

// How much of a value counts, in every reading of a line: its leading blanks up to two (every
// reading trims them; two keep a sender value's length as the sender rule counts it), then at most
// PostingValueLimit bytes of the rest, room for any text a survey stores written wholly in "%"
// codes. What is kept of a longer text still decodes to more than any stored text, so the
// TAB-delimited import cuts it and reports it as it does a long field. A value is read the same
// from the whole line and from the pairs a reader keeps, and no reading holds more of it.
inline constexpr std::size_t PostingValueLimit = 3 * ImportFieldLimit + 64;
std::string postingValue(std::string_view raw);

// The longest name (the text up to and with the first "=") a reader given keys looks at; a pair
// with a longer one is no key.
inline constexpr std::size_t PostingNameLimit = 64;

// The pairs a reader keeps of each line, by their name (the text up to and with the first "="):
// the first `first[name]` pairs of a name, and the last pair of a name in `last` (put at the end
// of the line, in the order of `last`). Each list of `ascending` names keys searched in turn, each
// search starting past the last pair found by an earlier one: of them the reader keeps the pairs
// such a search finds, in their order (put at the end of the line, before the `last` pairs), at
// most one per name. A name belongs to one of the three. Pairs of other names are left out, so
// that a line of any length holds no more than the pairs its reader looks at.
struct PostingKeys {
    std::unordered_map<std::string, int> first;
    std::vector<std::string> last;
    std::vector<std::vector<std::string>> ascending;
};

// The pairs the repeated-sender check reads: the sender keys' last values.
PostingKeys senderKeys();

// The lines of a posting file, one at a time. The first CR or LF among all bytes but the last
// decides the reading: a CR followed by an LF reads the file as text (lines end with CR or CR LF);
// anything else reads it byte by byte (CR LF is one line end, and in a run of line ends every
// second byte after the first ends an empty line). The end of the file ends the last line. Lines
// may be of any length. With `keys` only the pairs they name are kept, each value as postingValue
// keeps it; without, every pair in its place, each cut to PostingPairLimit bytes. A read failure
// throws basic::BasicError.
class PostingLines {
public:
    explicit PostingLines(BlockBytes& bytes, const PostingKeys* keys = nullptr);
    bool next(std::string& line);   // false at the end of the file
    void rewind() { position_ = 0; }

private:
    void add(char c);        // the next byte of the line
    void endPair();          // a "&" or the line's end
    void endLine();
    void startPair();
    void keepAscending(std::size_t list, std::size_t rank, std::string pair);

    BlockBytes& bytes_;
    const PostingKeys* keys_;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> ascendingRank_;   // list, place
    bool textMode_ = false;
    long long position_ = 0;   // text mode: 0-based next byte; byte mode: 1-based position reached
    // The line being read.
    std::string* line_ = nullptr;
    std::string pair_;               // unfiltered: the kept bytes of the pair being read
    // Given keys, the pair being read: its name while it is read (with a cut one marked), then
    // the kept part of its value, when the name is one of the keys.
    std::string name_;
    bool named_ = false, nameCut_ = false, wanted_ = false;
    std::string value_;
    std::size_t leadingBlanks_ = 0;  // kept of the value's leading blanks
    bool valueStarted_ = false;      // past the value's leading blanks
    int pairsRead_ = 0;              // pairs of the line read so far
    int pairsKept_ = 0;              // of them, put into the line
    std::unordered_map<std::string, int> taken_;   // by name: first pairs kept
    std::vector<std::optional<std::string>> lastPairs_;   // by keys_->last
    // By keys_->ascending: the pairs the searches in turn find so far, with their places in the list.
    std::vector<std::vector<std::pair<std::size_t, std::string>>> ascendingPairs_;
};

// A posting file opened (shared, for reading) and read line by line in blocks, so that memory does
// not grow with the file. Opening throws basic::BasicError when the file cannot be opened or read;
// a later read failure ends the lines and is kept in failed().
class PostingFile {
public:
    // Keeps the pairs `keys` names (every pair without).
    explicit PostingFile(const std::string& path, std::size_t blockSize = ImportBlockSize,
                         std::optional<PostingKeys> keys = std::nullopt);
    bool next(std::string& line);   // false at the end, or after a read failure
    void rewind() { lines_.rewind(); }
    bool failed() const { return failed_; }

private:
    files::ByteFile file_;
    BlockBytes bytes_;
    std::optional<PostingKeys> keys_;
    PostingLines lines_;
    bool failed_ = false;
};

// Every line of the posting file `path` (with the pairs `keys` names, when given); throws
// basic::BasicError when it cannot be opened or read.
std::vector<std::string> readPostingLines(const std::string& path, std::size_t blockSize = ImportBlockSize,
                                          const PostingKeys* keys = nullptr);

// One key of a posting line: its raw value and the position just past the value's "&" (or the
// end of the line).
struct PostingValue {
    std::string raw;
    std::size_t next = 0;
};
// Finds `key` (its text with the "=") as the name of a pair, searching from `start` (0-based).
// Keys are case-sensitive; a key's text inside another pair's name does not count.
std::optional<PostingValue> findPostingKey(std::string_view line, std::string_view key, std::size_t start = 0);
// The same, the last pair of that name in the line.
std::optional<PostingValue> findLastPostingKey(std::string_view line, std::string_view key);

// Decodes a URL-encoded value: trims `text` and turns its "+" into blanks (in the caller's
// variable), then returns it with every "%" and the hexadecimal number of the (at most two)
// characters after it replaced by the character of that code. NUL and the control characters
// other than TAB, CR and LF are removed from the result, and byte 255 (the separator of stored
// texts) becomes a blank.
std::string urlDecode(std::string& text);

// The sender address the posting script appended to a line: the last "IPA=" value when it has
// two or more characters and is not the loopback address, else the last "IPS=" value, trimmed.
// No address (nothing, or an empty value) gives nothing.
std::optional<std::string> senderAddress(std::string_view line);

}  // namespace tabulon
