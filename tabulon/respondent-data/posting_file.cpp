/*
 * Reads a posting file into lines and finds and decodes the values in them. PostingFile opens the
 * file and passes its bytes through a block reader to PostingLines, whose next() feeds every byte
 * except line ends to add(). Each "&" and each line end closes a pair, which is then kept, held
 * back or dropped. Held pairs join the line only when it ends, so a filtered line can order its
 * pairs differently from the file. The key searches and the sender lookup work on finished lines,
 * filtered or not.
 */
#include "tabulon/respondent-data/posting_file.h"

#include <algorithm>

#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace tabulon {

namespace {

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value runs to the next "&" or the line's end. In "QS1=3&QS2=4" with the key at 0 and length
// 4, raw is "3" and next is 6, where the following search can start.
std::optional<PostingValue> valueAt(std::string_view line, std::size_t keyAt, std::size_t keyLength) {
    const std::size_t from = keyAt + keyLength;
    const std::size_t amp = line.find('&', from);
    PostingValue v;
    v.raw = postingValue(line.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from));
    v.next = amp == std::string_view::npos ? line.size() : amp + 1;
    return v;
}

// Shared by postingValue and PostingLines::add, which must cut a value alike.
constexpr std::size_t KeptLeadingBlanks = 2;

bool atPairStart(std::string_view line, std::size_t at) { return at == 0 || line[at - 1] == '&'; }

}  // namespace

PostingKeys senderKeys() { return PostingKeys{{}, {"IPA=", "IPS="}, {}}; }

// Three blanks before "12" become two. A value of blanks alone keeps at most two, and substr at
// the very end then adds nothing.
std::string postingValue(std::string_view raw) {
    std::size_t blanks = raw.find_first_not_of(' ');
    if (blanks == std::string_view::npos) blanks = raw.size();
    std::string kept(std::min(blanks, KeptLeadingBlanks), ' ');
    kept += raw.substr(blanks, PostingValueLimit);
    return kept;
}

// Both arguments are kept by reference or pointer and must outlive the reader. The scan stops one
// byte early because each candidate is compared with the byte after it.
PostingLines::PostingLines(BlockBytes& bytes, const PostingKeys* keys) : bytes_(bytes), keys_(keys) {
    const long long length = bytes_.length();
    for (long long i = 0; i + 1 < length; ++i) {
        const char c = bytes_.at(i);
        if (!lineEnd(c)) continue;
        textMode_ = c == '\r' && bytes_.at(i + 1) == '\n';
        break;
    }
    if (keys_)
        for (std::size_t list = 0; list < keys_->ascending.size(); ++list)
            for (std::size_t rank = 0; rank < keys_->ascending[list].size(); ++rank)
                ascendingRank_.emplace(keys_->ascending[list][rank], std::pair{list, rank});
}

void PostingLines::add(char c) {
    if (c == '&') {
        endPair();
    } else if (keys_ == nullptr) {
        // Bytes past the limit are dropped while reading goes on, so a very long pair costs no
        // more memory.
        if (pair_.size() < PostingPairLimit) pair_ += c;
    } else if (!named_) {
        // The name, as far as a key's name can reach; the value is kept only for a key.
        if (name_.size() < PostingNameLimit) name_ += c;
        else nameCut_ = true;
        // The "=" is already in name_ here, so the name compares directly with keys written with
        // their "=". Later "=" bytes belong to the value.
        if (c == '=') {
            named_ = true;
            wanted_ = !nameCut_ && (keys_->first.contains(name_) || ascendingRank_.contains(name_) ||
                                    std::find(keys_->last.begin(), keys_->last.end(), name_) != keys_->last.end());
        }
    } else if (wanted_) {
        // As postingValue keeps it: two of the leading blanks, then the first bytes of the rest.
        if (!valueStarted_ && c == ' ') {
            if (leadingBlanks_ < KeptLeadingBlanks) {
                ++leadingBlanks_;
                value_ += c;
            }
        } else {
            valueStarted_ = true;
            if (value_.size() < leadingBlanks_ + PostingValueLimit) value_ += c;
        }
    }
}

// Of the names searched in turn, a pair is found when no pair of an earlier name in the list was
// found after the pair found before it: it replaces the pairs found so far from the first of a
// later name on (their searches now start past it), unless a pair of its own name was found
// already, and then the searches that follow it find nothing sooner.
void PostingLines::keepAscending(std::size_t list, std::size_t rank, std::string pair) {
    auto& found = ascendingPairs_[list];
    std::size_t at = 0;
    while (at < found.size() && found[at].first < rank) ++at;
    if (at < found.size() && found[at].first == rank) return;
    // The pairs found are in rising rank, so cutting at this place drops exactly the later names.
    // With ranks 0, 2 and 3 found, a pair of rank 1 leaves 0 and 1.
    found.resize(at);
    found.emplace_back(rank, std::move(pair));
}

void PostingLines::endPair() {
    std::string& line = *line_;
    ++pairsRead_;
    std::optional<std::string> kept;
    if (keys_ == nullptr) {
        kept = std::move(pair_);
    } else if (wanted_) {
        // A pair that never had a "=" is not wanted and does not get here, so name_ is complete
        // with its "=".
        std::string pair = name_ + value_;
        if (const auto it = keys_->first.find(name_); it != keys_->first.end()) {
            int& taken = taken_[name_];
            if (taken < it->second) {
                ++taken;
                kept = pair;
            }
        }
        if (const auto it = ascendingRank_.find(name_); it != ascendingRank_.end())
            keepAscending(it->second.first, it->second.second, pair);
        // A later pair of the same name overwrites the earlier one, and endLine puts the survivor
        // into the line.
        for (std::size_t k = 0; k < keys_->last.size(); ++k)
            if (keys_->last[k] == name_) lastPairs_[k] = pair;
    }
    if (kept) {
        // Unfiltered, every pair keeps its place, empty ones too.
        if (keys_ == nullptr ? pairsRead_ > 1 : pairsKept_ > 0) line += '&';
        line += *kept;
        ++pairsKept_;
    }
    startPair();
}

void PostingLines::startPair() {
    pair_.clear();
    name_.clear();
    value_.clear();
    named_ = nameCut_ = wanted_ = valueStarted_ = false;
    leadingBlanks_ = 0;
}

// The last pair has no "&" after it, so it is closed here before the held pairs are added. Without
// keys both held lists are empty and nothing is added.
void PostingLines::endLine() {
    endPair();
    const auto append = [&](const std::string& pair) {
        if (pairsKept_++ > 0) *line_ += '&';
        *line_ += pair;
    };
    for (const auto& found : ascendingPairs_)
        for (const auto& [rank, pair] : found) append(pair);
    for (const auto& last : lastPairs_)
        if (last) append(*last);
    line_ = nullptr;
}

// At the end of the file the caller's string is left untouched. Otherwise all per-line state is
// reset first, since the counts and held pairs of one line must not reach the next.
bool PostingLines::next(std::string& line) {
    const long long length = bytes_.length();
    long long& p = position_;
    if (p >= length) return false;
    line.clear();
    line_ = &line;
    startPair();
    pairsRead_ = pairsKept_ = 0;
    taken_.clear();
    lastPairs_.assign(keys_ ? keys_->last.size() : 0, std::nullopt);
    ascendingPairs_.assign(keys_ ? keys_->ascending.size() : 0, {});
    if (textMode_) {
        // Line Input: a line ends with CR or CR LF; a lone LF belongs to the line.
        char c = 0;
        while (p < length && (c = bytes_.at(p)) != '\r') {
            add(c);
            ++p;
        }
        // Stepping over the CR and its LF leaves the position at the next line's first byte, so a
        // file ending in CR LF gives no extra empty line.
        if (p < length) {
            ++p;
            if (p < length && bytes_.at(p) == '\n') ++p;
        }
        endLine();
        return true;
    }
    // Byte mode with 1-based p, starting just before byte 1.
    ++p;
    // The previous line left p on its line end and the step above moved past it, so a second
    // line-end byte is skipped here. Three LFs between "A" and "B" therefore give one empty line.
    if (p <= length && lineEnd(bytes_.at(p - 1))) ++p;
    char c = 0;
    while (p <= length && !lineEnd(c = bytes_.at(p - 1))) {
        add(c);
        ++p;
    }
    endLine();
    return true;
}

namespace {

// Returns the file so that a member initializer can open it before the block reader is built on
// it.
files::ByteFile& openedForReading(files::ByteFile& file, const std::string& path) {
    file.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
    return file;
}

}  // namespace

// The members are built in the order they are declared: the file is opened before bytes_ uses it,
// and keys_ is filled before lines_ takes its address.
PostingFile::PostingFile(const std::string& path, std::size_t blockSize, std::optional<PostingKeys> keys)
    : bytes_(openedForReading(file_, path), blockSize), keys_(std::move(keys)), lines_(bytes_, keys_ ? &*keys_ : nullptr) {}

// After a failure the line may be partly filled, and every later call returns false, even after
// rewind(). False alone does not tell the end from an error, so callers ask failed().
bool PostingFile::next(std::string& line) {
    if (failed_) return false;
    try {
        return lines_.next(line);
    } catch (const basic::BasicError&) {
        failed_ = true;
        return false;
    }
}

std::vector<std::string> readPostingLines(const std::string& path, std::size_t blockSize, const PostingKeys* keys) {
    std::vector<std::string> lines;
    files::ByteFile file;
    BlockBytes bytes(openedForReading(file, path), blockSize);
    PostingLines reader(bytes, keys);
    for (std::string line; reader.next(line);) lines.push_back(line);
    return lines;
}

// A hit inside another name or a value is passed over by one byte. Searching "QS1=" in
// "XQS1=5&QS1=2" rejects the hit at 1 and takes the one at 7.
std::optional<PostingValue> findPostingKey(std::string_view line, std::string_view key, std::size_t start) {
    std::size_t at = start;
    while ((at = line.find(key, at)) != std::string_view::npos) {
        if (atPairStart(line, at)) return valueAt(line, at, key.size());
        ++at;
    }
    return std::nullopt;
}

std::optional<PostingValue> findLastPostingKey(std::string_view line, std::string_view key) {
    std::size_t at = line.size();
    while (at > 0) {
        // rfind also accepts a hit that starts at the position given, so at - 1 keeps a rejected
        // hit from being found again.
        const std::size_t found = line.rfind(key, at - 1);
        if (found == std::string_view::npos) break;
        if (atPairStart(line, found)) return valueAt(line, found, key.size());
        if (found == 0) break;
        at = found;
    }
    return std::nullopt;
}

std::string urlDecode(std::string& text) {
    text = basic::trim(text);
    if (text.empty()) return {};
    // Done before the "%" codes are decoded, so that a coded plus stays a plus: "a%2Bb+c" becomes
    // "a+b c".
    for (char& c : text)
        if (c == '+') c = ' ';
    std::string decoded;
    if (text.find('%') == std::string::npos) {
        decoded = text;
    } else {
        std::size_t s = 0;
        std::size_t p;
        while ((p = text.find('%', s)) != std::string::npos) {
            decoded.append(text, s, p - s);
            int code = 0;
            // "%41" gives 4 * 16 + 1 = 65, the letter "A". A character that is no hexadecimal
            // digit ends the number, yet both places after the "%" are still skipped.
            for (std::size_t i = p + 1; i < text.size() && i <= p + 2; ++i) {
                const char c = text[i];
                if (c == ' ' || c == '\t' || c == '\n') continue;
                const int d = hexDigit(c);
                if (d < 0) break;
                code = code * 16 + d;
            }
            decoded += static_cast<char>(code);
            s = p + 3;
            // append throws when its start lies past the end. For "100%" the "%" is at 3, so s
            // would be 6 and is brought back to 4.
            if (s > text.size()) s = text.size();
        }
        decoded.append(text, s, std::string::npos);
    }
    // Outside input never brings control bytes or the stored texts' separator into a text.
    std::string clean;
    // Filtering follows decoding so that bytes written as "%" codes are caught too: "%00" and
    // "%FF" are bytes 0 and 255 only by now.
    clean.reserve(decoded.size());
    for (char c : decoded) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 255) clean += ' ';
        else if (b >= 32 || c == '\t' || c == '\r' || c == '\n') clean += c;
    }
    return clean;
}

std::optional<std::string> senderAddress(std::string_view line) {
    if (auto ipa = findLastPostingKey(line, "IPA=")) {
        // The length is that of the untrimmed value, so a blank and one digit pass. A value of
        // blanks alone trims to nothing and falls through to "IPS=".
        if (ipa->raw.size() >= 2) {
            std::string address = basic::trim(ipa->raw);
            if (address != "127.0.0.1" && !address.empty()) return address;
        }
    }
    if (auto ips = findLastPostingKey(line, "IPS=")) {
        std::string address = basic::trim(ips->raw);
        if (!address.empty()) return address;
    }
    return std::nullopt;
}

}  // namespace tabulon
