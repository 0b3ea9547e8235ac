#pragma once
// A fresh folder in the system's temporary folder for one test, removed with everything in it
// afterwards. Uses nothing beyond the standard library (and POSIX mkdtemp), so tests of every
// layer may include it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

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

}  // namespace survey_testing
