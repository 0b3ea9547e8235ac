#pragma once
// A designer with its publishing state on a scripted host, a temporary folder per test, and a
// survey opened the way the design program opens it.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "quillmark/publishing/publishing.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/survey_opening.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace publishing_test {

using TempDir = survey_testing::TempFolder;

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// Host first, then the designer and its publishing state, so that they go first.
// Counts what publishing tells the program around it.
struct CountingProgram : quillmark::PublishingProgram {
    int menusEnabled = 0;
    int shared = 0;
    void shareNumberingAndAddress(int16_t, int16_t) override { ++shared; }
    void enableMainMenus() override { ++menusEnabled; }
};

struct PublishingFixture : ::testing::Test {
    forms::TestHost host;
    quillmark::Designer designer{host};
    quillmark::Publishing publishing{designer};
    TempDir dir;

    PublishingFixture() { designer.programFolder = dir.folder("program"); }
    ~PublishingFixture() override {
        files::clearInjectedFailures();
        unsetenv("SURVEY_DRIVE_A");
        unsetenv("SURVEY_DRIVE_B");
    }

    std::string open(const survey_testing::SurveyBuilder& b, const std::string& folder, const std::string& base) {
        const std::string path = b.write(folder, base);
        designer.sdbPath = path;
        quillmark::openSurveyForEditing(designer);
        EXPECT_EQ(designer.sdbOpen, -1);
        return path;
    }
    std::string open(const survey_testing::SurveyBuilder& b, const std::string& base = "Poll") {
        return open(b, dir.folder("survey"), base);
    }
};

}  // namespace publishing_test
