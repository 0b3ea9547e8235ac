#pragma once
// Small helpers of the system tests: a temporary folder and a scoped environment variable.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace systest {

using TempDir = survey_testing::TempFolder;

using survey_testing::ScopedEnv;

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace systest
