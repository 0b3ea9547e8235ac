/*
 * Turns the web exchange's settings into request targets and the server's replies into values, and
 * sends nothing itself. relayBase gives a start ending in "?orvaliscope/", and the tail functions
 * give the encoded text that names a file. The tails encode but do not judge a name:
 * readDirectoryList drops unfit names itself, while a directory from readAccountRecord still has
 * to pass safeUserDirectory. The functions share no state.
 */
#include "tabulon/respondent-data/web_exchange.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "platform/net/transfer.h"

namespace tabulon {

namespace {

// Colon and brackets admit a port and an IPv6 address such as [::1]:8080. Slash, question mark, at
// sign and blank stay out, so the host cannot run on into a path, a query or a user part.
bool hostCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':' || c == '[' || c == ']';
}

bool startsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && basic::equalsNoCase(text.substr(0, start.size()), start);
}

// The user's folder, each of its names encoded, joined by "/".
std::string encodedDirectory(const std::string& directory) {
    // Pieces are encoded one at a time so that the slashes between them stay separators. The last
    // piece, with no slash after it, ends the loop.
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t slash = directory.find('/', pos);
        out += net::encodeUrlPart(directory.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos));
        if (slash == std::string::npos) break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

}  // namespace

// The bytes are taken as unsigned: as a signed char, E9 would be negative, count as below 32 and
// get an accented name refused.
bool hasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c == 127) return true;
    return false;
}

// base is written only on success and why only on failure, but plainHttp is set in both cases,
// before the checks.
bool relayBase(const std::string& serverBox, const std::string& cgiBox, const std::string& scriptBox,
               std::string& base, bool& plainHttp, std::string& why) {
    std::string host = serverBox;
    std::string scheme = "https://";
    plainHttp = false;
    if (startsWithNoCase(host, "https://")) {
        host = host.substr(8);
    } else if (startsWithNoCase(host, "http://")) {
        host = host.substr(7);
        scheme = "http://";
        plainHttp = true;
    }
    // hostCharacter lets a colon through for the port, so ":8080", a port without a host, needs a
    // test of its own.
    bool ok = !host.empty() && host.front() != ':';
    for (unsigned char c : host) ok = ok && hostCharacter(c);
    if (!ok) {
        why = "The web server must be a host name, optionally with \"https://\" or \"http://\" before it "
              "and a port after it.";
        return false;
    }
    if (hasControlCharacter(cgiBox) || hasControlCharacter(scriptBox)) {
        why = "The cgi directory and the cgi-script cannot contain control characters.";
        return false;
    }
    // The flag lets the cgi directory keep its slashes: "a b/c" becomes "a%20b/c".
    base = scheme + host + "/" + net::encodeUrlPart(cgiBox, true) + "/" + net::encodeUrlPart(scriptBox) +
           "?orvaliscope/";
    return true;
}

// Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
bool safeServerName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos || hasControlCharacter(name)) return false;
    return name.find_first_of("/\\") == std::string::npos;
}

// Each piece must pass as a name of its own, so an empty one fails: "a//b" and "a/" are refused
// like "/abs".
bool safeUserDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    std::size_t pos = 0;
    while (true) {
        std::size_t slash = directory.find('/', pos);
        std::string part = directory.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!safeServerName(part)) return false;
        if (slash == std::string::npos) return true;
        pos = slash + 1;
    }
}

std::string logOnTail(const std::string& userName) { return net::encodeUrlPart(userName) + ".uaf"; }

std::string fileListTail(const std::string& userDirectory, int16_t downloadKind) {
    return encodedDirectory(userDirectory) + (downloadKind == 1 ? "/dir.jdb" : "/dir.pos");
}

std::string downloadTail(const std::string& userDirectory, const std::string& entry, int16_t downloadKind) {
    return encodedDirectory(userDirectory) + "/" + net::encodeUrlPart(entry) + (downloadKind == 1 ? ".jdb" : ".pos");
}

// The file name brings its own extension, so none is added.
std::string uploadTail(const std::string& userDirectory, const std::string& fileName) {
    return encodedDirectory(userDirectory) + "/" + net::encodeUrlPart(fileName);
}

bool readAccountRecord(const std::string& reply, AccountRecord& record) {
    // The last field ends at 148 + 40 = 188, so this one test covers every offset read below.
    if (reply.size() < 188) return false;
    // Low byte first: 2 then 1 gives 2 + 256 = 258. Without the unsigned casts a low byte of 0x80
    // or more could be negative, and its sign bits would overwrite the high byte.
    auto int16At = [&](std::size_t at) {
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(reply[at]) |
                                                          (static_cast<unsigned char>(reply[at + 1]) << 8)));
    };
    record.uploadPrivilege = int16At(73);
    record.downloadPrivilege = int16At(75);
    record.spareFlag = int16At(77);
    std::string directory;
    // NULs go before the trim, so that blanks in front of NUL padding count as trailing ones.
    for (char c : reply.substr(148, 40))
        if (c != '\0') directory += c;
    record.userDirectory = basic::trim(directory);
    return true;
}

std::vector<std::string> readDirectoryList(const std::string& reply) {
    std::vector<std::string> names;
    std::string gathered;
    for (char c : reply) {
        // The LF of a CRLF finds nothing gathered and adds no name. Text after the last line end
        // is not added, so a name cut off there is not taken for a whole one.
        if (c == '\r' || c == '\n') {
            std::string name = basic::trim(gathered);
            if (!name.empty() && safeServerName(name)) names.push_back(name);
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    return names;
}

std::vector<std::string> listedNames(std::vector<std::string> names) {
    // Stable, so that of equal names the first in the reply leads its run and stays.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return basic::compareNoCase(a, b) < 0; });
    // unique compares neighbours only, so it relies on the sort folding case the same way as this
    // comparison.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return basic::equalsNoCase(a, b); }),
                names.end());
    return names;
}

std::string failureCause(net::Failure failure, const std::string& errorText) {
    switch (failure) {
    case net::Failure::None: return "";
    case net::Failure::Untrusted: return "The server's certificate is not trusted";
    case net::Failure::NoReply: return "No reply from the server for 60 seconds";
    case net::Failure::CutShort: return "The reply was cut short";
    case net::Failure::TooLarge: return "The reply is too large";
    case net::Failure::Unreadable: return "The file to send cannot be read";
    case net::Failure::Unreachable: return "The server cannot be reached";
    case net::Failure::LocalFile: return "The downloaded file cannot be created in its folder";
    case net::Failure::Other: break;
    }
    // Failure::Other arrives here with its own text. An empty one has to leave now, since the step
    // below changes the first byte.
    if (errorText.empty()) return "";
    std::string cause = errorText;
    cause[0] = static_cast<char>(basic::upperByte(static_cast<unsigned char>(cause[0])));
    return cause;
}

std::string fileNameOf(const std::string& path) {
    std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string uploadKindOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return "BINARY";
    const std::string extension = name.substr(dot + 1);
    for (const char* text : {"jtm", "atm", "htm", "dfj", "dfh", "msg", "pos"})
        if (basic::equalsNoCase(extension, text)) return "ASCII";
    return "BINARY";
}

std::string uploadContentType(const std::string& uploadKind) {
    return uploadKind == "ASCII" ? "orvaliscope/write-text" : "orvaliscope/write-binary";
}

// The program folder is used if it can be written to; a missing one fails that check. Then come
// XDG_CONFIG_HOME, .config under HOME, and the current folder, where a variable set to an empty
// text counts as unset. The folder is only named here, not created.
std::string profilePath(const std::string& programFolder) {
    std::string folder = programFolder;
    if (folder.empty() || ::access(folder.c_str(), W_OK) != 0) {
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
            folder = std::string(config) + "/tabulon";
        else if (const char* home = std::getenv("HOME"); home && *home)
            folder = std::string(home) + "/.config/tabulon";
        else
            folder = ".";
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + ProfileFileName;
}

bool readProfile(const std::string& path, std::string& server, std::string& folder, std::string& script) {
    try {
        files::TextFile file;
        file.open(path, files::TextFile::Mode::Input);
        // Read into locals first: if a later field is missing, the caller's three strings are
        // still untouched.
        std::string a = file.inputField();
        std::string b = file.inputField();
        std::string c = file.inputField();
        file.close();
        server = a;
        folder = b;
        script = c;
        return true;
    } catch (const basic::BasicError&) {
        return false;
    }
}

}  // namespace tabulon
