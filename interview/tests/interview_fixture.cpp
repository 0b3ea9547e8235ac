/*
 * Gives each test a temporary folder of its own, an interview running on the test host, and
 * scripted answers to the windows that finishing a survey opens. SetUp makes the folders that
 * write and create rely on. An interview must be created before it is shown; launch does both.
 * Answers to windows are registered on the host ahead of the click that opens them.
 */
#include "interview_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "interview/navigation.h"

namespace vantrel_testing {

// Makes n answers numbered from 1; those beyond the end of skipTargets get target 0. For example,
// answers(3, {0, 5}) gives the targets 0, 5, 0.
std::vector<FixtureAnswer> answers(int n, std::vector<int> skipTargets) {
    std::vector<FixtureAnswer> list;
    for (int i = 1; i <= n; ++i) {
        const int target = i <= static_cast<int>(skipTargets.size()) ? skipTargets[static_cast<std::size_t>(i - 1)] : 0;
        list.push_back({"Answer " + std::to_string(i), target});
    }
    return list;
}

void InterviewTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the buffer must be writable and holds the
    // real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    programFolder = folder + "/program";
    std::filesystem::create_directories(programFolder);
}

void InterviewTest::TearDown() {
    // The interview is destroyed before its folder is removed. The error_code overload keeps a
    // failed removal from throwing.
    state.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::string InterviewTest::write(const SurveyBuilder& builder, const std::string& baseName) {
    return builder.write(folder, baseName);
}

vantrel::Interview& InterviewTest::create(const std::string& commandLine) {
    // Destroys the previous interview first; otherwise the new one would be constructed on the
    // same host while the old one still existed. References returned earlier are invalid from here
    // on.
    state.reset();
    state = std::make_unique<vantrel::Interview>(host);
    state->commandLine = commandLine;
    state->programFolder = programFolder;
    return *state;
}

void InterviewTest::showMain() { state->formMain->show(); }

vantrel::Interview& InterviewTest::launch(const std::string& commandLine) {
    create(commandLine);
    showMain();
    return *state;
}

void InterviewTest::answerConfirm(vantrel::EndChoice choice) {
    host.onModal<vantrel::formConfirm>([choice](vantrel::formConfirm& f) {
        switch (choice) {
        case vantrel::endReturn: f.buttonReturnToSurvey.click(); break;
        case vantrel::endSave: f.buttonSaveAnswers.click(); break;
        case vantrel::endDiscard: f.buttonDiscardAnswers.click(); break;
        }
    });
}

void InterviewTest::closeThankYouAlways() {
    host.onModal<vantrel::formThankyou>([](vantrel::formThankyou& f) { f.buttonOK.click(); }, true);
}

void InterviewTest::finishWith(vantrel::EndChoice choice) {
    answerConfirm(choice);
    // Discarding asks a second question, which must be expected before the click.
    if (choice == vantrel::endDiscard) host.expectMsgBox("Confirm Discard", "Discard answers?", forms::MsgResult::Yes);
    ASSERT_TRUE(main().buttonFinishSurvey.click());
}

// Writes a 1 x 1 bitmap with 24 bits per pixel. The headers take 14 + 40 = 54 bytes, which is the
// pixel offset; the single row has 3 colour bytes padded to 4, making 58 in total.
void writeTinyBmp(const std::string& path) {
    std::string b;
    // Both helpers write the low byte first, as the format requires: u32(58) gives 3A 00 00 00.
    auto u16 = [&](int v) { b += static_cast<char>(v & 255); b += static_cast<char>((v >> 8) & 255); };
    auto u32 = [&](long v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 255); };
    b += "BM";
    u32(58); u16(0); u16(0); u32(54);
    u32(40); u32(1); u32(1); u16(1); u16(24); u32(0); u32(4); u32(2835); u32(2835); u32(0); u32(0);
    // The explicit length keeps the zero bytes, at which a plain string literal would end.
    b += std::string("\xff\x00\x00\x00", 4);
    survey_testing::writeFileBytes(path, b);
}

}  // namespace vantrel_testing
