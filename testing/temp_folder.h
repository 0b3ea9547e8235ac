#pragma once
// A fresh folder in the system's temporary folder for one test, removed with everything in it
// afterwards. Uses nothing beyond the standard library (and POSIX mkdtemp), so tests of every
// layer may include it.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace survey_testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "survey_test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the folder; nothing is created.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }
    // Creates the subfolder `name` (with any missing parents) and returns its path.
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(file(name));
        return file(name);
    }

private:
    std::string path_;
};

// A file name of `utf8Bytes` bytes on disk ending in `extension`: plain letters, or letters of two
// UTF-8 bytes each ("é", one byte each in the programs' own encoding) — names at the length limit
// of a folder.
inline std::string longName(std::size_t utf8Bytes, bool wide, const std::string& extension) {
    const std::size_t stem = utf8Bytes - extension.size();
    if (!wide) return std::string(stem, 'a') + extension;
    return std::string(stem / 2, '\xE9') + std::string(stem % 2, 'a') + extension;
}

// The names in `folder` as the system spells them, sorted.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// `names` sorted, to compare with `namesIn`.
inline std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace survey_testing
