#pragma once
// The process's current folder in a folder of the test, which may then be removed, as when a
// program was started in a folder that is deleted while it runs. The current folder belongs to the
// whole process: the folder it was before is restored when the object ends, so that the tests
// after it in the same process work where they expect. Uses nothing beyond the standard library.
#include <filesystem>
#include <string>
#include <system_error>

namespace survey_testing {

// Makes `folder` (with its parents) and goes into it.
class InCurrentFolder {
public:
    explicit InCurrentFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~InCurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(before_, ec);
    }
    InCurrentFolder(const InCurrentFolder&) = delete;
    InCurrentFolder& operator=(const InCurrentFolder&) = delete;

private:
    std::filesystem::path before_;
};

// Goes into `folder`, then removes `removed` with everything in it: the folder itself, or a
// folder above it.
class InRemovedFolder : public InCurrentFolder {
public:
    InRemovedFolder(const std::string& folder, const std::string& removed) : InCurrentFolder(folder) {
        std::filesystem::remove_all(removed);
    }
};

}  // namespace survey_testing
