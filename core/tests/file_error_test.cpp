/*
 * Pins down how a file error number turns into a message, a box and a decision to try again or
 * give up. The first tests ask for the text and the box directly; the later ones run failing
 * statements through the retry scopes and count the tries, while the fake host records the boxes
 * and answers them from a queue that has to be filled beforehand. With the queue empty a retry
 * question is answered Cancel, which some of the counts rely on. The last test checks which help
 * file and key are opened.
 */
#include "core/file_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

#include "core/tests/fake_host.h"
#include "platform/files/files.h"
#include "testing/temp_folder.h"

using namespace core;
using core_test::FakeHost;
using forms::MsgResult;

namespace {

TEST(FileErrorTest, MessagesPerProgram) {
    struct Case {
        int number;
        const char* standard;
        const char* interviewing;
    };
    // The texts are compared to the last character: 52, 54, 61, 64, 71 and 482 differ between the
    // columns by their closing mark alone, while 53, 55, 70 and 75 are the same for all three
    // programs.
    const Case cases[] = {
        {52, "That file name is illegal.", "That file name is illegal"},
        {53, "Cannot overwrite a file,\r\nopen by another user.", "Cannot overwrite a file,\r\nopen by another user."},
        {54, "File type access error.", "File type access error"},
        {55, "File already open", "File already open"},
        {61, "Disk is full!", "Disk is full"},
        {64, "That file name is illegal!", "That file name is illegal"},
        {70, "Access To File Denied!", "Access To File Denied!"},
        {71, "Insert Disk & Close Door!", "Insert Disk & Close Door"},
        {75,
         "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is Temporarily Locked!",
         "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is Temporarily Locked!"},
        {482, "Printer Error!", "Printer Error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileErrorMessage(c.number, Program::Tabulon), c.standard);
        EXPECT_EQ(fileErrorMessage(c.number, Program::Quillmark), c.standard);
        EXPECT_EQ(fileErrorMessage(c.number, Program::Vantrel), c.interviewing);
    }
    // A number without a text gives a result that tests as false, not an empty message.
    for (int unknown : {5, 56, 60, 74, 0}) EXPECT_FALSE(fileErrorMessage(unknown, Program::Tabulon)) << unknown;
}

TEST(FileErrorTest, AnswersAndReshowFlag) {
    struct Case {
        int number;
        Program program;
        MsgResult answer;
        int16_t result;
        int16_t reshow;
        forms::MsgButtons buttons;
    };
    // Result 0 means go on and 2 means give up. OK is not enough to tell them apart: it gives 0
    // for the printer error but 2 for error 54. The reshow flag becomes -1 in the first case
    // alone; the same error and answer under Vantrel, or error 52 under Tabulon, leave it at 0.
    const Case cases[] = {
        {64, Program::Tabulon, MsgResult::Retry, 0, -1, forms::MsgButtons::RetryCancel},
        {64, Program::Quillmark, MsgResult::Cancel, 2, 0, forms::MsgButtons::RetryCancel},
        {52, Program::Tabulon, MsgResult::Retry, 0, 0, forms::MsgButtons::RetryCancel},
        {64, Program::Vantrel, MsgResult::Retry, 0, 0, forms::MsgButtons::RetryCancel},
        {70, Program::Tabulon, MsgResult::Cancel, 2, 0, forms::MsgButtons::RetryCancel},
        {482, Program::Tabulon, MsgResult::OK, 0, 0, forms::MsgButtons::OK},
        // A name that is not a plain file: no retry can read it, so the box offers none.
        {54, Program::Tabulon, MsgResult::OK, 2, 0, forms::MsgButtons::OK},
        {54, Program::Quillmark, MsgResult::OK, 2, 0, forms::MsgButtons::OK},
        {54, Program::Vantrel, MsgResult::OK, 2, 0, forms::MsgButtons::OK},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.answers = {c.answer};
        int16_t reshow = 0;
        EXPECT_EQ(showFileError(host, c.number, c.program, &reshow), c.result) << c.number;
        EXPECT_EQ(reshow, c.reshow) << c.number;
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].title, "Error Message");
        EXPECT_EQ(host.boxes[0].buttons, c.buttons);
    }
}

// Result 3 is kept apart from 0 and 2 so that a caller can tell that the user has seen nothing.
TEST(FileErrorTest, UnknownNumberShowsNothing) {
    FakeHost host;
    int16_t reshow = 0;
    for (int n : {5, 56, 60}) EXPECT_EQ(showFileError(host, n, Program::Tabulon, &reshow), 3);
    EXPECT_TRUE(host.boxes.empty());
}

TEST(RetryScopeTest, FiftySilentTriesThenTheDialog) {
    FakeHost host;
    // Set to something other than Default so that the check at the end can see the scope change
    // it.
    host.setPointer(forms::Pointer::Hourglass);
    host.answers = {MsgResult::Retry, MsgResult::Cancel};
    RetryScope retry(host, 50, Program::Tabulon);
    int tries = 0;
    // When the user cancels, run answers false instead of letting the last error out.
    const bool ok = retry.run([&] {
        ++tries;
        throw basic::BasicError(70, "Permission denied");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(tries, 100);          // 50, Retry, 50 more, Cancel
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "Access To File Denied!");
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

// Given up at once with OK, and named: the user has to take the node away before the file can be
// used, so the message says which file it is (on a line of its own) whenever the error knows it.
TEST(RetryScopeTest, ANameThatIsNotAPlainFileIsReportedAtOnceWithItsNameAndGivenUp) {
    survey_testing::TempFolder folder("file_error");
    const std::string pipe = folder / "Poll.tmp";
    // Opening a pipe for reading can block until a writer appears, and there is none here, so the
    // open case depends on the node being refused before any such wait.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    struct Case {
        const char* what;
        Program program;
        std::function<void()> statement;
        std::string message;
    };
    // The file name follows the program's own text for error 54, so the full stop before the line
    // break is there for Tabulon and Quillmark and missing for Vantrel. The path of the second
    // case is only carried by the error; no such file is needed.
    const std::vector<Case> cases = {
        {"an error without a file", Program::Vantrel, [] { throw files::fileError(files::NotAPlainFile); },
         "File type access error"},
        {"an error naming its file", Program::Tabulon,
         [] { throw files::fileError(files::NotAPlainFile, "/surveys/Poll.jnl"); },
         "File type access error.\r\n/surveys/Poll.jnl"},
        {"a named pipe opened", Program::Quillmark,
         [&] {
             files::ByteFile f;
             f.open(pipe, files::Share::Shared);
         },
         "File type access error.\r\n" + pipe},
        {"a named pipe deleted", Program::Vantrel, [&] { files::kill(pipe); }, "File type access error\r\n" + pipe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        RetryScope retry(host, 50, c.program);
        int tries = 0;
        EXPECT_FALSE(retry.run([&] {
            ++tries;
            c.statement();
        }));
        // The scope would allow 50 silent tries, but this error uses none of them.
        EXPECT_EQ(tries, 1);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.message);
        EXPECT_EQ(host.boxes[0].buttons, forms::MsgButtons::OK);
    }
}

// A success does not reset the count. The first run fails 30 times and succeeds on try 31; the
// second adds 20 failures, which makes 50, and so reaches the box after 20 tries of its own. A
// scope kept for several steps shares one allowance among them.
TEST(RetryScopeTest, CounterSpansTheWholeCall) {
    FakeHost host;
    RetryScope retry(host, 50, Program::Tabulon);
    int first = 0, second = 0;
    EXPECT_TRUE(retry.run([&] {
        if (++first <= 30) throw basic::BasicError(70, "");
    }));
    EXPECT_FALSE(retry.run([&] {
        if (++second <= 20) throw basic::BasicError(70, "");
    }));
    EXPECT_EQ(second, 20);   // the 50th error of the call asks (default answer Cancel)
    EXPECT_EQ(host.boxes.size(), 1u);
}

// An error without a message of its own still has to reach the user, with its number in the text.
// The number also stays available from lastError after giving up.
TEST(RetryScopeTest, UnknownErrorIsShownAndGivenUp) {
    FakeHost host;
    RetryScope retry(host, 3, Program::Tabulon);
    EXPECT_FALSE(retry.run([] { throw basic::BasicError(5, "Invalid procedure call"); }));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Error Message");
    EXPECT_NE(host.boxes[0].text.find("Unexpected file error 5"), std::string::npos);
    EXPECT_EQ(retry.lastError().number(), 5);
}

TEST(RecordRetryScopeTest, YesRestartsNoGivesUpPointerUntouched) {
    FakeHost host;
    host.setPointer(forms::Pointer::Hourglass);
    host.answers = {MsgResult::Yes, MsgResult::No};
    RecordRetryScope retry(host);
    int tries = 0;
    EXPECT_FALSE(retry.run([&] {
        ++tries;
        throw basic::BasicError(70, "");
    }));
    // 20 tries, Yes, 20 more, No: the answer Yes starts a full new round.
    EXPECT_EQ(tries, 40);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "Shall I try to access it again?");
    EXPECT_EQ(host.boxes[0].title, "Record locked by another user.");
    EXPECT_EQ(host.boxes[0].buttons, forms::MsgButtons::YesNo);
    // Unlike RetryScope, which leaves the pointer at Default after its box, this scope keeps the
    // hourglass.
    EXPECT_EQ(host.pointer(), forms::Pointer::Hourglass);
}

// The program can be given as a value or directly as the key text; both forms open the same help
// file.
TEST(HelpTest, OpensTheSuitesHelpFileAtTheProgramsKey) {
    FakeHost host;
    showHelp(host, Program::Vantrel);
    showHelp(host, "Quillmark");
    ASSERT_EQ(host.helpCalls().size(), 2u);
    EXPECT_EQ(host.helpCalls()[0], (forms::HelpCall{"SURVEY.HLP", "Vantrel"}));
    EXPECT_EQ(host.helpCalls()[1].key, "Quillmark");
    EXPECT_EQ(helpKey(Program::Tabulon), "Tabulon");
}

}  // namespace
