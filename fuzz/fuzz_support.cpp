#include "fuzz_support.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fuzzing {

QuietHost::QuietHost() {
    setVerifyOnDestruction(false);
    setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        switch (box.buttons) {
            case forms::MsgButtons::YesNo: return forms::MsgResult::Yes;
            case forms::MsgButtons::RetryCancel: return forms::MsgResult::Cancel;
            default: return forms::MsgResult::OK;
        }
    });
}

namespace {

constexpr const char* ScratchPrefix = "survey_fuzz_";

// The folder of this process, kept where the end of the process can still read it: a static
// string would be destroyed before the exit handler runs. A forked child inherits both: the
// owner's process number tells them apart.
const std::string* ownFolder = nullptr;
pid_t ownFolderProcess = 0;

void removeOwnFolder() {
    if (ownFolder == nullptr || ownFolderProcess != ::getpid()) return;
    std::error_code ignored;
    std::filesystem::remove_all(*ownFolder, ignored);
}

// The process a scratch folder's name belongs to ("survey_fuzz_<pid>_XXXXXX"), 0 when the name
// is not one of ours.
pid_t ownerOf(const std::string& name) {
    if (name.rfind(ScratchPrefix, 0) != 0) return 0;
    const std::string rest = name.substr(std::char_traits<char>::length(ScratchPrefix));
    const std::size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string::npos || rest.size() - cut != 7) return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < cut; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// A process that ends on a crash, a timeout or a memory limit ends with _Exit and cannot remove
// its folder: the next process removes the folders whose process is gone.
void removeFoldersOfEndedProcesses(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const pid_t pid = ownerOf(entry.path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;   // still running (or not ours to ask)
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

std::string scratchBase() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
}

const std::string& scratchFolder() {
    if (ownFolder != nullptr && ownFolderProcess == ::getpid()) return *ownFolder;
    const std::string base = scratchBase();
    removeFoldersOfEndedProcesses(base);
    std::string pattern = base + "/" + ScratchPrefix + std::to_string(::getpid()) + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const bool handlerSet = ownFolder != nullptr;   // inherited from the process that forked this one
    ownFolder = new std::string(pattern);            // never freed: the exit handler reads it
    ownFolderProcess = ::getpid();
    if (!handlerSet) std::atexit(removeOwnFolder);
    return *ownFolder;
}

void writeBytes(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace fuzzing
