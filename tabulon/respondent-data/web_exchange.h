#pragma once
// The web exchange with the survey server's relay script: what the analysis program keeps of it
// between openings of its window (formDownload), the five requests (log on, file list, the two
// downloads, upload), the readers of their replies, the account record and the profile file
// "Webloom_Profile.cfg".
//
// Requests go over https unless the server box names "http://" (the window warns first); every
// piece of a request target is percent-encoded, and names that come from the server (the user's
// folder, list entries) are refused when they could leave their place ("..", "/", "\", control
// characters). The password lives only in memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/transport.h"

namespace tabulon {

struct WebExchangeState {
    explicit WebExchangeState(std::string& sharedTargetPath) : targetPath(sharedTargetPath) {}
    WebExchangeState(const WebExchangeState&) = delete;
    WebExchangeState& operator=(const WebExchangeState&) = delete;

    int16_t webLoggedOn = 0;            // -1 after an accepted log on, for the log-on period
    std::string webUser, webPassword;   // copies of the user name and password boxes
    std::string webServer;              // host name (optionally "http://" or "https://" before it)
    std::string cgiDirectory = "cgi-bin";
    std::string postScript = "qxrelay";
    int16_t webOperation = 0;           // 1 log on, 2 file list, 3 and 4 downloads, 5 upload
    int16_t downloadKind = 0;           // 1 Java survey data (".jdb"), 2 postings (".pos")
    int16_t downloadDone = 0;           // -1: the user asked to process a finished download now
    std::string webUserDirectory;       // from the last accepted account record
    int16_t webUploadPrivilege = 0;
    int16_t webDownloadPrivilege = 0;
    std::string& targetPath;            // the local file of a transfer (shared with the conversion)

    // A PEM file of certificates to trust for https (a private server); "" for the system's.
    std::string trustedCertificateFile;

    struct Hooks {
        std::function<std::string()> programFolder;   // where the profile file lives
        std::function<std::string()> startFolder;     // first folder of the save and open dialogs
    } hooks;
};

// Request kinds (webOperation).
inline constexpr int16_t WebLogOn = 1, WebFileList = 2, WebDownloadJdb = 3, WebDownloadPostings = 4,
                         WebUpload = 5;

// The start of every request: the scheme and server of the server box, "/", the script folder,
// "/", the script, "?orvaliscope/". The box may begin with "https://" (the default) or "http://"
// (`plainHttp` is then set); what follows must be a host name with an optional port. The folder
// keeps its "/"; every other byte outside letters, digits and "-._~" is percent-encoded. False
// with `why` when the server box cannot name a server.
bool relayBase(const std::string& serverBox, const std::string& cgiBox, const std::string& scriptBox,
               std::string& base, bool& plainHttp, std::string& why);

// Whether a text holds a byte below 32 or 127.
bool hasControlCharacter(const std::string& text);

// A name the server gave (a list entry) that can stand as one file name: not empty, no "/", "\",
// "..", nor control characters.
bool safeServerName(const std::string& name);
// The user's folder from the account record: "/"-separated names, each a safe server name.
bool safeUserDirectory(const std::string& directory);

// The tails after "?orvaliscope/", encoded.
std::string logOnTail(const std::string& userName);
std::string fileListTail(const std::string& userDirectory, int16_t downloadKind);
std::string downloadTail(const std::string& userDirectory, const std::string& entry, int16_t downloadKind);
std::string uploadTail(const std::string& userDirectory, const std::string& fileName);

// The account record of an accepted log on: 16-bit little-endian privileges at offsets 73 and 75,
// the spare flag at 77, the user's folder in the 40 bytes at 148 with every NUL removed and
// blanks trimmed. False for a record shorter than 188 bytes.
struct AccountRecord {
    int16_t uploadPrivilege = 0;
    int16_t downloadPrivilege = 0;
    int16_t spareFlag = 0;
    std::string userDirectory;
};
bool readAccountRecord(const std::string& reply, AccountRecord& record);

// The names of a file-list reply: each ended by CR or LF, trimmed of blanks, empty ones skipped,
// text after the last line end not taken; names that are not safe server names are left out.
std::vector<std::string> readDirectoryList(const std::string& reply);
// The file list as the window shows it: in alphabetical order without regard to case (the order
// of a sorted list box), each name once (of names equal but for case, the first in the reply).
// Sorting takes time that grows with n log n, so a list of 100,000 names fills at once.
std::vector<std::string> listedNames(std::vector<std::string> names);

// "ASCII" for the extensions jtm, atm, htm, dfj, dfh, msg and pos (any case; the extension is
// the text after the first "." of the file name), else "BINARY".
std::string uploadKindOf(const std::string& path);
// The content type of an upload of that kind ("" counts as binary).
std::string uploadContentType(const std::string& uploadKind);

// What the window says beneath "Communication Error with Host" about a failed transfer: the
// kind of failure in a few words; for a failure of no known kind, the transfer's own text.
std::string failureCause(net::Failure failure, const std::string& errorText);

// The file name part of a path (after its last "/").
std::string fileNameOf(const std::string& path);

// ---- the profile file ----
inline constexpr const char* ProfileFileName = "Webloom_Profile.cfg";
// The program folder when it can be written, else the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config, then "tabulon"); the file name appended.
std::string profilePath(const std::string& programFolder);
// The three values of a profile: the first three fields of the file (a field ends at a comma or a
// line end; one that begins with a double quote runs to the next one). False when the file is
// missing or cannot be read; the values are then untouched.
bool readProfile(const std::string& path, std::string& server, std::string& folder, std::string& script);

}  // namespace tabulon
