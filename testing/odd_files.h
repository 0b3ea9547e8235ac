#pragma once
// Names taken by something that is not a plain file (a named pipe, a socket, a device, a folder),
// made where a test wants one, and a snapshot of a folder to show that nothing in it changed.
// Standard library and POSIX only, so tests of every layer may include it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace survey_testing {

inline bool makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);   // the name stays on the disk
    return bound;
}

struct OddKind {
    const char* name;
    std::function<bool(const std::string&)> make;   // makes one at the path; false when it could not
};

// Every kind of name that is not a plain file.
inline const std::vector<OddKind>& oddKinds() {
    static const std::vector<OddKind> kinds = {
        {"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"socket", makeSocket},
        {"device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
    };
    return kinds;
}

// The extensions of a survey's own files, each of which a test puts such a node in place of.
inline const std::vector<std::string>& surveyFileExtensions() {
    static const std::vector<std::string> extensions = {".sdb", ".rdb", ".tdb"};
    return extensions;
}

// The extensions of the work files of a change, a new survey or a reset beside a survey's own
// files: the open of a survey settles what a cut-off run left under them.
inline const std::vector<std::string>& surveyWorkFileExtensions() {
    static const std::vector<std::string> extensions = {".tmp", ".rmp", ".jnl", ".jnw", ".tnw", ".tdw"};
    return extensions;
}

// Puts a node of `kind` in the place of the file `path` (removing the file first).
inline bool replaceWithOdd(const std::string& path, const OddKind& kind) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return kind.make(path);
}

// Puts each kind of node in the place of each of a survey's files (or of the files with the
// given extensions) in turn, each case in a fresh folder below `root` with the survey
// `writeSurvey(folder)` writes there (answering its .sdb path), and runs
// `open(sdbPath, oddPath, label)`. Answers the labels of the cases in which anything in the folder
// changed (empty when nothing did) and of those the node could not be made for.
using OpenWithOddFile =
    std::function<void(const std::string& sdbPath, const std::string& oddPath, const std::string& label)>;
inline std::vector<std::string> changedByOpeningWithOddFiles(
    const std::string& root, const std::function<std::string(const std::string& folder)>& writeSurvey,
    const OpenWithOddFile& open, const std::vector<std::string>& extensions = surveyFileExtensions());

// Every name in `folder` with its kind (not following links), its size and, for a plain file,
// its bytes: two snapshots compare equal when nothing in the folder changed.
inline std::map<std::string, std::string> folderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        std::string what = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_size) + " ";
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            what.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        snapshot[entry.path().filename().string()] = what;
    }
    return snapshot;
}

inline std::vector<std::string> changedByOpeningWithOddFiles(
    const std::string& root, const std::function<std::string(const std::string& folder)>& writeSurvey,
    const OpenWithOddFile& open, const std::vector<std::string>& extensions) {
    std::vector<std::string> changed;
    for (const std::string& extension : extensions) {
        for (const OddKind& kind : oddKinds()) {
            const std::string label = std::string(kind.name) + " as " + extension;
            const std::string place = root + "/" + kind.name + extension;
            std::filesystem::create_directories(place);
            const std::string sdbPath = writeSurvey(place);
            const std::string odd = sdbPath.substr(0, sdbPath.size() - 4) + extension;
            if (!replaceWithOdd(odd, kind)) {
                changed.push_back(label + " (not made)");
                continue;
            }
            const auto before = folderSnapshot(place);
            open(sdbPath, odd, label);
            if (folderSnapshot(place) != before) changed.push_back(label);
        }
    }
    return changed;
}

}  // namespace survey_testing
