#pragma once
// Folders and file contents for the transfer tests that write replies and bodies to disk.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace net::testfiles {

// A fresh, empty folder of this test process for reply and body files.
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("net_tests_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// The whole content of a file ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace net::testfiles
