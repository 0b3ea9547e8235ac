#pragma once
// The analysis program as the tests drive it: a scripted host, a temporary survey folder, and a
// Session started the way main() starts it.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace tabulon_testing {

using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;

using TempFolder = survey_testing::TempFolder;

inline std::string readBytes(const std::string& path) { return survey_testing::readFileBytes(path); }
inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// A 24-bit BMP of w x h pixels.
inline std::string bmpBytes(int w, int h) {
    const int stride = ((w * 24 + 31) / 32) * 4;
    const int size = 54 + stride * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A survey of three questions: a single choice with an Other text, an open-ended question and a
// rating scale; `respondents` stored respondents with comments.
inline SurveyBuilder smallSurvey(int respondents, int16_t commentsEnabled = 1) {
    SurveyBuilder b;
    b.header().title = "  Customer Poll   ";
    b.header().options.commentsEnabled = commentsEnabled;
    b.addQuestion(FixtureQuestion::singleChoice("COLOUR", "Which colour?", {{"Red", 0}, {"Blue", 0}, {"Other", 0}}, 20));
    b.addQuestion(FixtureQuestion::openEnded("REMARKS", "Any remarks?", 100));
    b.addQuestion(FixtureQuestion::rating("SERVICE", "Rate us.", {{"1", 0}, {"2", 0}, {"3", 0}}, "Poor", "Good", "Fair"));
    for (int r = 1; r <= respondents; ++r) {
        FixtureRespondent resp;
        resp.answers[1].choice = 1 + r % 2;
        resp.answers[2].text = "Remark " + std::to_string(r);
        resp.answers[3].choice = 2;
        resp.comment = "Comment " + std::to_string(r);
        b.addRespondent(resp);
    }
    return b;
}

// The analysis program whose fixed-choice analysis goes to `analysisHandOver` when a test sets
// it, instead of opening the analysis set-up window.
struct TestSession : tabulon::Session {
    using Session::Session;
    std::function<void()> analysisHandOver;
    void fixedChoiceAnalysis() override {
        if (analysisHandOver)
            analysisHandOver();
        else
            Session::fixedChoiceAnalysis();
    }
};

class TabulonTest : public ::testing::Test {
protected:
    TabulonTest() { host.setVerifyOnDestruction(true); }

    tabulon::Session& newSession(const std::string& commandLine = "") {
        session.reset();
        session = std::make_unique<TestSession>(host);
        session->programFolder = folder.path() + "/program";
        std::filesystem::create_directories(session->programFolder);
        session->commandLine = commandLine;
        return *session;
    }
    // Starts the program with a command line, as main() does.
    tabulon::formMain& startWith(const std::string& commandLine = "") {
        newSession(commandLine);
        tabulon::start(*session);
        return main();
    }
    tabulon::formMain& main() { return session->formMain.get(); }

    // File > Open Survey, the user typing `name` in the dialog (opened in `dialogFolder`).
    void openThroughMenu(const std::string& dialogFolder, const std::string& name) {
        session->openFile.chosenFolder = dialogFolder + "/";
        host.onModal<core::formOpenfile>([name](core::formOpenfile& f) {
            f.TextBox.replaceText(name);
            f.DlgButton(0).click();
        });
        ASSERT_TRUE(main().menuOpenFile.choose());
    }

    // A survey written to the test folder; returns its .sdb path.
    std::string writeSurvey(const SurveyBuilder& b, const std::string& base = "Poll", bool textStore = true) {
        return b.write(folder.path(), base, textStore);
    }

    forms::TestHost host;
    TempFolder folder;
    std::unique_ptr<TestSession> session;

public:
    ~TabulonTest() override { session.reset(); }
};

// A process forked from a test stands for another program: it shares none of the test's open
// files (an inherited descriptor would keep the test program's share locks alive in it). Closes
// every descriptor but the standard ones and `keep`.
inline void closeInheritedFiles(std::initializer_list<int> keep) {
    const long last = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < last; ++fd)
        if (std::find(keep.begin(), keep.end(), fd) == keep.end()) ::close(fd);
}

// Runs `child` in a forked process that keeps running until the parent calls release(); the
// child reports readiness through a pipe before the parent goes on.
class OtherProcess {
public:
    explicit OtherProcess(const std::function<void()>& child) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            closeInheritedFiles({ready_[1], go_[0]});
            try {
                child();
            } catch (...) {
                ::_exit(1);   // never run the parent's tests in the child
            }
            char c = 1;
            if (::write(ready_[1], &c, 1) != 1) ::_exit(2);
            if (::read(go_[0], &c, 1) < 0) ::_exit(3);
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(go_[0]);
        char c = 0;
        ready = ::read(ready_[0], &c, 1) == 1;
    }
    ~OtherProcess() { release(); }
    void release() {
        if (pid_ <= 0) return;
        char c = 1;
        if (::write(go_[1], &c, 1) != 1) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(ready_[0]);
        ::close(go_[1]);
        pid_ = -1;
    }
    bool ready = false;

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Picks question q in the analysis set-up window's list as the user does: a click on its line,
// then Select Question.
inline void pickQuestion(tabulon::Analysis& a, int q) {
    const std::string prefix = std::to_string(q) + " - ";
    for (int i = 0; i < a.listBoxQuestionsSelected.listCount(); ++i)
        if (a.listBoxQuestionsSelected.list(i).rfind(prefix, 0) == 0) {
            ASSERT_TRUE(a.listBoxQuestionsSelected.chooseItem(i));
            ASSERT_TRUE(a.buttonSelectQuestion.click());
            return;
        }
    FAIL() << "question " << q << " is not listed";
}

}  // namespace tabulon_testing
