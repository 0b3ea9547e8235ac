#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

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

const std::string& scratchFolder() {
    static const std::string folder = [] {
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/survey_fuzz_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }();
    return folder;
}

void writeBytes(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace fuzzing
