#pragma once
// The shared temporary folder of the tests, and whole-file byte helpers of the file tests.
#include <fstream>
#include <iterator>
#include <string>

#include "testing/temp_folder.h"

namespace files::testing {

using TempFolder = survey_testing::TempFolder;

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace files::testing
