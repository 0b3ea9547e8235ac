#pragma once
// The rules both passes over a web posting file share: how the file is read into lines, how a
// line's keys are found and decoded, and how its sender address is found.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

// Reads a posting file into lines. The first CR or LF among all bytes but the last decides the
// reading: a CR followed by an LF reads the file as text (lines end with CR or CR LF); anything
// else reads it byte by byte (CR LF is one line end, and in a run of line ends every second byte
// after the first ends an empty line). The end of the file ends the last line. Lines may be of
// any length. Throws basic::BasicError when the file cannot be opened or read.
std::vector<std::string> readPostingLines(const std::string& path);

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
