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

std::vector<std::string> readPostingLines(const std::string& path) {
    std::string bytes;
    {
        files::ByteFile file;
        file.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        const long long length = file.length();
        if (length > 0) bytes = file.read(1, static_cast<std::size_t>(length));
        file.close();
    }
    const std::size_t length = bytes.size();
    bool textMode = false;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (!lineEnd(bytes[i])) continue;
        textMode = bytes[i] == '\r' && bytes[i + 1] == '\n';
        break;
    }
    std::vector<std::string> lines;
    if (textMode) {
        // Line Input: a line ends with CR or CR LF; a lone LF belongs to the line.
        std::size_t p = 0;
        while (p < length) {
            std::string line;
            while (p < length && bytes[p] != '\r') line += bytes[p++];
            if (p < length) {
                ++p;
                if (p < length && bytes[p] == '\n') ++p;
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }
    // Byte mode with 1-based p, starting just before byte 1.
    std::size_t p = 0;
    while (p < length) {
        ++p;
        if (p <= length && lineEnd(bytes[p - 1])) ++p;
        std::string line;
        while (p <= length && !lineEnd(bytes[p - 1])) line += bytes[p++ - 1];
        lines.push_back(std::move(line));
    }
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
