#include "tabulon/respondent-data/posting_file.h"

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

std::optional<PostingValue> valueAt(std::string_view line, std::size_t keyAt, std::size_t keyLength) {
    const std::size_t from = keyAt + keyLength;
    const std::size_t amp = line.find('&', from);
    PostingValue v;
    v.raw = std::string(line.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from));
    v.next = amp == std::string_view::npos ? line.size() : amp + 1;
    return v;
}

bool atPairStart(std::string_view line, std::size_t at) { return at == 0 || line[at - 1] == '&'; }

}  // namespace

PostingKeys senderKeys() { return PostingKeys{{}, {"IPA=", "IPS="}}; }

PostingLines::PostingLines(BlockBytes& bytes, const PostingKeys* keys) : bytes_(bytes), keys_(keys) {
    const long long length = bytes_.length();
    for (long long i = 0; i + 1 < length; ++i) {
        const char c = bytes_.at(i);
        if (!lineEnd(c)) continue;
        textMode_ = c == '\r' && bytes_.at(i + 1) == '\n';
        break;
    }
}

void PostingLines::add(char c) {
    if (c == '&') endPair();
    else if (pair_.size() < PostingPairLimit) pair_ += c;
}

void PostingLines::endPair() {
    std::string& line = *line_;
    ++pairsRead_;
    bool keep = keys_ == nullptr;
    if (!keep) {
        const std::size_t equals = pair_.find('=');
        if (equals != std::string::npos) {
            const std::string name = pair_.substr(0, equals + 1);
            if (const auto it = keys_->first.find(name); it != keys_->first.end()) {
                int& taken = taken_[name];
                keep = taken < it->second;
                if (keep) ++taken;
            }
            for (std::size_t k = 0; k < keys_->last.size(); ++k)
                if (keys_->last[k] == name) lastPairs_[k] = pair_;
        }
    }
    if (keep) {
        // Unfiltered, every pair keeps its place, empty ones too.
        if (keys_ == nullptr ? pairsRead_ > 1 : pairsKept_ > 0) line += '&';
        line += pair_;
        ++pairsKept_;
    }
    pair_.clear();
}

void PostingLines::endLine() {
    endPair();
    for (auto& last : lastPairs_) {
        if (!last) continue;
        if (pairsKept_++ > 0) *line_ += '&';
        *line_ += *last;
    }
    line_ = nullptr;
}

bool PostingLines::next(std::string& line) {
    const long long length = bytes_.length();
    long long& p = position_;
    if (p >= length) return false;
    line.clear();
    line_ = &line;
    pair_.clear();
    pairsRead_ = pairsKept_ = 0;
    taken_.clear();
    lastPairs_.assign(keys_ ? keys_->last.size() : 0, std::nullopt);
    if (textMode_) {
        // Line Input: a line ends with CR or CR LF; a lone LF belongs to the line.
        char c = 0;
        while (p < length && (c = bytes_.at(p)) != '\r') {
            add(c);
            ++p;
        }
        if (p < length) {
            ++p;
            if (p < length && bytes_.at(p) == '\n') ++p;
        }
        endLine();
        return true;
    }
    // Byte mode with 1-based p, starting just before byte 1.
    ++p;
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

files::ByteFile& openedForReading(files::ByteFile& file, const std::string& path) {
    file.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
    return file;
}

}  // namespace

PostingFile::PostingFile(const std::string& path, std::size_t blockSize, std::optional<PostingKeys> keys)
    : bytes_(openedForReading(file_, path), blockSize), keys_(std::move(keys)), lines_(bytes_, keys_ ? &*keys_ : nullptr) {}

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
            for (std::size_t i = p + 1; i < text.size() && i <= p + 2; ++i) {
                const char c = text[i];
                if (c == ' ' || c == '\t' || c == '\n') continue;
                const int d = hexDigit(c);
                if (d < 0) break;
                code = code * 16 + d;
            }
            decoded += static_cast<char>(code);
            s = p + 3;
            if (s > text.size()) s = text.size();
        }
        decoded.append(text, s, std::string::npos);
    }
    // Outside input never brings control bytes or the stored texts' separator into a text.
    std::string clean;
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
