// The HTML survey in a real browser: the design program writes the single-screen and the
// multi-screen page of the demo survey through its options dialog; a headless Chromium loads
// them, walks the screens (start, next, previous, a skip, comments) and sends both forms to a
// loopback stand-in of the posting script, which appends each posting to a posting file; the
// analysis program's posting import stores them; and each stored respondent equals the one the
// interviewing program stores when a respondent gives the same answers on its screens.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "examples/demo_survey.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "platform/files/files.h"
#include "platform/system/system.h"
#include "platform/testing/test_host.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/html_survey_writer.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/survey_opening.h"
#include "tabulon/respondent-data/posting_import.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace {

using survey_testing::readSurvey;

// The demo survey, with one skip: "Online review" of question 2 leads to question 8.
void writeDemoWithSkip(const std::string& path) {
    // The whole demo survey is written first and one record is then replaced, so the other
    // questions stay as the demo defines them.
    examples::writeDemoSurvey(path);
    const auto questions = examples::demoQuestions();
    core::QuestionRecord record = questions[1].record;
    // A number beside an answer is the question it leads to, and 0 means no skip. The 8 stands at
    // the fourth answer, which must agree with the "--skip-answer 4" and "--skip-screen 8" that
    // the browser script gets further down.
    record.textBlock = core::packTextBlock(
        questions[1].text, 0,
        {{"From a friend", 0}, {"An advertisement", 0}, {"Walking past", 0}, {"Online review", 8}, {"Other", 0}}, {});
    files::RecordFile sdb;
    sdb.open(path, core::SurveyRecordLength, files::Share::Exclusive);
    // Question 2 is index 1 in the vector but record 3 in the file, so the index and the record
    // number must not be mixed up.
    sdb.put(3, record.encode());
    sdb.close();
}

// Writes both pages through the Internet menu's commands and the options dialog.
void writePages(const std::string& sdbPath, const std::string& folder) {
    forms::TestHost host;
    quillmark::Designer designer{host};
    quillmark::Publishing publishing{designer};
    designer.sdbPath = sdbPath;
    quillmark::openSurveyForEditing(designer);
    // An ASSERT in a helper leaves just that helper. The test therefore asks HasFatalFailure after
    // each helper that asserts before it goes on.
    ASSERT_EQ(designer.sdbOpen, -1);
    struct Page {
        void (*command)(quillmark::Publishing&);
        std::string name;
    };
    for (const Page& page : {Page{quillmark::menuGenerateHTML_Click, "single.htm"},
                             Page{quillmark::menuComplexHTML_Click, "multi.htm"}}) {
        // The dialog is modal: the command below does not return until this handler has clicked
        // OK, so the handler has to be registered first.
        host.onModal<quillmark::formExportHTML>([&](quillmark::formExportHTML& f) {
            f.textBoxFormAction.setText("/cgi-bin/post.pl?../../Demo.pos");
            f.textboxFilename.setText(folder + "/" + page.name);
            f.scrollBarBorder.setValue(1);
            f.buttonExportOk.click();
        });
        // This box is allowed rather than expected because it does not come both times. The first
        // OK finds no definitions file and writes one without asking; the second page finds that
        // file and the question appears.
        host.allowMsgBox("Save HTML Definition Parameters", "Save the current HTML Form Settings?", forms::MsgResult::Yes);
        host.expectMsgBox("Launch Internet Browser", "Would like to view the\r\nHTML survey file now?",
                          forms::MsgResult::No);
        page.command(publishing);
        ASSERT_TRUE(std::filesystem::exists(folder + "/" + page.name));
    }
}

// Runs the browser script and answers its exit status; its output goes to `output`.
int runDriver(const std::vector<std::string>& args, std::string& output) {
    // Standard output and standard error share one pipe, so the script's messages arrive in the
    // order in which they were written and can be shown when the test fails.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        std::vector<char*> argv;
        // execv wants pointers to non-const characters but does not change them. The strings
        // belong to args, which lives until the new program replaces this process.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv does not search the PATH, so the first argument must be a path and not a bare
        // program name.
        execv(argv[0], argv.data());
        // Reached just when execv fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied buffers a second time; 127 is the shell's status
        // for a command that was not found.
        _exit(127);
    }
    // The parent must give up its own writing end. While it stays open, read never reports the end
    // of the data and the loop below would hang after the child has gone.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained. The other way round, a script that fills the pipe
    // would block on writing while this process blocks on waiting.
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which the caller's comparison
    // with 0 also treats as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The analysis program imports the posting file into the survey.
void importPostings(const std::string& sdbPath, const std::string& postingPath) {
    forms::TestHost host;
    core::SurveySession survey{host, core::Program::Tabulon};
    core::openSurveyFiles(survey.files, sdbPath);
    ASSERT_EQ(core::loadQuestion(survey, 0, true), core::ReadStatus::Read);
    survey.prepareForQuestions();
    ASSERT_EQ(core::loadQuestionTables(survey), core::ReadStatus::Read);
    // The header's count is used here, so this has to come after question 0 has been loaded.
    survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
    core::ProgressLink progress;
    progress.setMainMenus = [](int16_t) {};
    core::DialogOwner owner;
    forms::FormRef<core::Status> status{host, progress, owner};
    {
        tabulon::RespondentDataState state{survey, progress, status};
        // A bad record would open a report window in the program; here it fails the test and shows
        // the report's text.
        state.windows.showBadRecordReport = [](const std::string& caption, const std::string& text) {
            ADD_FAILURE() << caption << ": " << text;
        };
        state.windows.endAnalysis = [] {};
        state.sourcePath = postingPath;
        // The path and this flag are set by hand in place of a file dialog; -1 is the program's
        // value for true.
        state.fileChosen = -1;
        // Both forms post the same answers, so the duplicate check is declined: the test needs two
        // stored respondents.
        host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", forms::MsgResult::No);
        host.expectMsgBox("Import Survey Data - Status Message",
                          "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort", forms::MsgResult::Yes);
        tabulon::parsePostingFile(state);
        state.closeImportFiles();
    }
    // The import state holds references to the survey, the progress link and this window. The
    // inner block ends its life before any of them is taken down.
    status.destroy();
    survey.files.close();
}

// The interviewing program: one respondent gives the same answers on its screens and saves.
void interview(const std::string& sdbPath, const std::string& programFolder) {
    forms::TestHost host;
    auto state = std::make_unique<vantrel::Interview>(host);
    state->commandLine = sdbPath;
    state->programFolder = programFolder;
    // The last argument keeps the handler in place for further showings instead of using it up at
    // the first.
    host.onModal<vantrel::formThankyou>([](vantrel::formThankyou& f) { f.buttonOK.click(); }, true);
    state->formMain->show();
    auto& m = *state->formMain;
    // A failed ASSERT in here leaves the lambda and not the interview, so later steps still run;
    // the caller notices the failure through HasFatalFailure.
    auto next = [&] { ASSERT_TRUE(m.buttonNextQuestion.click()); };
    ASSERT_EQ(state->shownQuestion, 1);
    next();
    // Answer 5 is "Other". Answer 4 would skip to question 8 and leave the questions between them
    // unanswered.
    ASSERT_TRUE(m.button(5).click());
    // \xe9 is one byte, an e with an acute accent in the Western Windows code page. It shows
    // whether the web route keeps letters outside ASCII.
    ASSERT_TRUE(m.textBoxAnswerOther1.typeText("Caf\xe9 au lait"));
    next();
    for (int i : {1, 3, 5}) ASSERT_TRUE(m.button(i).click());
    ASSERT_TRUE(m.textBoxAnswerOther1.typeText("Scone"));
    next();
    ASSERT_TRUE(m.buttonRate(4).click());
    next();
    ASSERT_TRUE(m.scrollBarAnswerOption.scrollTo(1406));   // the second of five steps
    next();
    for (int i : {2, 1, 4, 3}) ASSERT_TRUE(m.button(i).click());   // ranks 1, 2, 3, 4 in that order
    next();
    ASSERT_TRUE(m.textBoxFieldQTY(1).typeText("50"));
    ASSERT_TRUE(m.textBoxFieldQTY(2).typeText("30"));
    ASSERT_TRUE(m.textBoxFieldQTY(3).typeText("20"));
    next();
    ASSERT_TRUE(m.textBoxVerbatim.typeText("More seats by the window"));
    next();
    // Reaching question 9 after these steps shows that no screen was skipped or refused on the
    // way.
    ASSERT_EQ(state->shownQuestion, 9);
    ASSERT_TRUE(m.button(2).click());
    ASSERT_TRUE(m.button(6).click());
    host.onModal<vantrel::formComments>([](vantrel::formComments& f) {
        f.textBoxComments.typeText("Lovely place");
        f.buttonBackToSurvey.click();
    });
    ASSERT_TRUE(m.buttonEnterComments.click());
    host.onModal<vantrel::formConfirm>([](vantrel::formConfirm& f) { f.buttonSaveAnswers.click(); });
    next();   // past the last question: the end-of-survey choice, Save
    // Ends the interviewing program before the survey is read again. The reference m and the
    // lambda next point into it and must not be used after this.
    state.reset();
}

// The system's own Python is preferred; otherwise the PATH is searched, because the result is
// handed to execv as it stands.
std::string python() {
    if (std::filesystem::exists("/usr/bin/python3")) return "/usr/bin/python3";
    return sys::findOnPath("python3");
}

TEST(HtmlSurveyInABrowser, PagesWorkAndTheirPostingsAreStoredAsInterviewsStoreThem) {
    const std::string chromium = sys::findOnPath("chromium");
    const std::string chromedriver = sys::findOnPath("chromedriver");
    // A machine without the browser skips the test instead of failing it.
    if (chromium.empty() || chromedriver.empty()) GTEST_SKIP() << "chromium and chromium-driver are not installed";

    survey_testing::TempFolder dir;
    const std::string web = dir.folder("web");
    const std::string demo = web + "/Demo.sdb";
    writeDemoWithSkip(demo);
    writePages(demo, web);
    if (HasFatalFailure()) return;

    std::string output;
    const int status = runDriver({python(), HTML_BROWSER_DRIVER, "--folder", web, "--single", "single.htm", "--multi",
                                  "multi.htm", "--questions", "9", "--skip-answer", "4", "--skip-screen", "8",
                                  "--chromium", chromium, "--chromedriver", chromedriver, "--screenshots",
                                  std::string(SURVEY_BUILD_DIR) + "/screenshots"},
                                 output);
    ASSERT_EQ(status, 0) << output;

    // The stand-in took the base name only: the posting stays in the survey folder.
    const std::string postings = web + "/Demo.pos";
    ASSERT_TRUE(std::filesystem::exists(postings)) << output;
    const std::string posted = survey_testing::readFileBytes(postings);
    // In the single-byte code page the accented letter is posted as %E9 and a blank as a plus
    // sign; a UTF-8 page would send %C3%A9.
    EXPECT_NE(posted.find("QSO2=Caf%E9+au+lait"), std::string::npos) << "the page posts in its own code page:\n"
                                                                      << posted;
    importPostings(demo, postings);
    if (HasFatalFailure()) return;

    // The second survey has the same file name, so it gets a folder of its own.
    const std::string interviewed = dir.folder("kiosk") + "/Demo.sdb";
    writeDemoWithSkip(interviewed);
    interview(interviewed, dir.folder("program"));
    if (HasFatalFailure()) return;

    const auto fromWeb = readSurvey(demo);
    const auto fromKiosk = readSurvey(interviewed);
    // One respondent for each form. The count is asserted because the loop below reads respondents
    // 1 and 2.
    ASSERT_EQ(fromWeb.header.respondentCount, 2) << posted;
    ASSERT_EQ(fromKiosk.header.respondentCount, 1);
    const auto expected = fromKiosk.respondent(1);
    EXPECT_EQ(expected.answers.at(2).otherText, "Caf\xe9 au lait");
    for (int r : {1, 2}) {
        SCOPED_TRACE(r == 1 ? "single-screen posting" : "multi-screen posting");
        const auto stored = fromWeb.respondent(r);
        for (const auto& [question, answer] : expected.answers) {
            ASSERT_TRUE(stored.answers.count(question)) << "question " << question;
            EXPECT_EQ(stored.answers.at(question), answer) << "question " << question;
        }
        // The loop above finds missing or different answers; comparing the sizes also finds
        // answers that just the web posting has.
        EXPECT_EQ(stored.answers.size(), expected.answers.size());
        EXPECT_EQ(stored.comment, expected.comment);
    }
}

}  // namespace
