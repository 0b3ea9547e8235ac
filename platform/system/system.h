#pragma once
// What the programs need of the operating system: their own folder and command line, the local
// clock, starting outside programs without a shell, the browser, the help stand-in, free disk
// space, the diskette drives and the temporary folder. No Qt, no forms: the Host builds on this.
#include <ctime>
#include <string>
#include <vector>

namespace sys {

enum class Program { Tabulon, Quillmark, Vantrel };

// "Tabulon", "Quillmark" or "Vantrel": the title of error-description boxes and the help key.
std::string appTitle(Program program);

// Folder of the running executable, without a trailing "/" (except for "/" itself).
std::string programFolder();

// argv[1..] joined with single blanks ("" when there are no arguments). Quotes stay as given.
std::string commandLine(int argc, const char* const* argv);

// ---- clock ------------------------------------------------------------------------------
struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
LocalTime localNow();                      // the real local clock
LocalTime localTimeAt(std::time_t t);      // a given moment in local time
std::string stampDate(const LocalTime& t); // "MM-DD-YYYY"
std::string stampTime(const LocalTime& t); // "HH:MM:SS", 24 hours

// ---- outside programs ---------------------------------------------------------------------
// Starts path with args as its argument vector: no shell, nothing is waited for, no zombie is
// left behind. A path without "/" is looked up on PATH. Returns false when the program could not
// be started (missing, not executable, exec refused).
bool startProgram(const std::string& path, const std::vector<std::string>& args);

// Full path of an executable found on PATH, "" when there is none.
std::string findOnPath(const std::string& name);

// The program that opens a web page: the desktop's opener ("xdg-open") stands in for the
// registered HTML handler. Its full path, "" when there is none.
std::string findBrowser();

// ---- help ---------------------------------------------------------------------------------
// The help stand-in: "<program folder>/help/<key>.html" and whether that file is there. The host
// shows it in the program's own help window (never in a browser), or says that it is not there.
struct HelpRequest {
    std::string file;
    bool exists = false;
};
HelpRequest helpTarget(const std::string& programFolder, const std::string& key);

// ---- disks and folders --------------------------------------------------------------------
// Bytes available to the user on the file system holding folder; 0 when it cannot be asked.
unsigned long long diskFreeBytes(const std::string& folder);

// Root of a drive letter, ending in "/": 'a'/'A' → $SURVEY_DRIVE_A, 'b'/'B' → $SURVEY_DRIVE_B,
// 'c'/'C' → "/". An unset variable or a missing folder is a drive that is not ready (error 71);
// any other letter is an unavailable device (error 68).
std::string driveRoot(char letter);

// $TEMP, else $TMPDIR, else "/tmp"; always ending in "/".
std::string tempFolder();

}  // namespace sys
