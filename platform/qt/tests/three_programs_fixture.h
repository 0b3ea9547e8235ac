// The three programs on one real-window host, each with its own copy of the demo survey in a
// fresh folder of the test. A message box that no step expects fails the test and is answered, so
// that no test hangs on it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "examples/demo_survey.h"
#include "interview/interview.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/form_window.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"

namespace qt_test {

class ThreeProgramsFixture : public ::testing::Test {
protected:
    // `group`: the folder under the build's test folders that holds each test's surveys.
    explicit ThreeProgramsFixture(std::string group) : group_(std::move(group)) {}

    void SetUp() override {
        folder = freshFolder(group_, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* p : {"vantrel", "tabulon", "quillmark"}) {
            std::filesystem::create_directories(folder + "/" + p);
            examples::writeDemoSurvey(folder + "/" + p + "/demo.sdb");
        }
        watchdog = failOnUnexpectedBoxes();

        interview = std::make_unique<vantrel::Interview>(host);
        interview->commandLine = folder + "/vantrel/demo.sdb";
        interview->programFolder = folder + "/vantrel";
        interview->hooks.endProgram = [] {};
        session = std::make_unique<tabulon::Session>(host);
        session->commandLine = folder + "/tabulon/demo.sdb";
        session->programFolder = folder + "/tabulon";
        design = std::make_unique<quillmark::DesignProgram>(host);
        design->commandLine = folder + "/quillmark/demo.sdb";
        design->programFolder = folder + "/quillmark";
        design->endProgram = [] {};
    }
    void TearDown() override {
        watchdog.reset();
        host.closeWindows();
        design.reset();
        session.reset();
        interview.reset();
        QCoreApplication::processEvents();
    }

    // The analysis program (started, on a survey with respondents) reviews its first respondent
    // on `question`: `act` runs in the review window, which is closed afterwards.
    void inReview(int question, const std::function<void(tabulon::Questions&)>& act) {
        auto press = [this](const forms::Control& c) {
            QTest::mouseClick(host.widgetOf(c), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        bool ran = false;
        when(
            [this] { return session->review.Questions.isLoaded() && session->review.Questions->visible(); },
            [&] {
                tabulon::Questions& q = *session->review.Questions;
                for (int guard = 0; guard < 10 && session->review.currentQuestion < question; ++guard)
                    press(q.buttonNextQuestion);
                EXPECT_EQ(session->review.currentQuestion, question);
                if (session->review.currentQuestion == question) act(q);
                ran = true;
                press(q.buttonClose);
            },
            5000);
        if (!session->review.Answers.isLoaded() || !session->review.Answers->visible()) {
            ASSERT_TRUE(session->formMain->menuEditResponses.choose());
            QCoreApplication::processEvents();
        }
        press(session->review.Answers->buttonReviewAnswers);
        for (int i = 0; i < 500 && !ran; ++i) QTest::qWait(10);
        EXPECT_TRUE(ran) << "the review window never showed";
    }

    forms::QtHost host{forms::QtHost::Options{true}};
    std::unique_ptr<QTimer> watchdog;
    std::string folder;
    std::unique_ptr<vantrel::Interview> interview;
    std::unique_ptr<tabulon::Session> session;
    std::unique_ptr<quillmark::DesignProgram> design;

private:
    std::string group_;
};

}  // namespace qt_test
