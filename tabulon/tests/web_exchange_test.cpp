// The web exchange window driven through the main window's menus against a stand-in of the relay
// script on the loopback interface (https with the tests' own certificate, trusted through the
// named file): log on, the file list, downloads converted or imported, uploads, failures that
// write nothing, one request at a time, and the profile.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "core/file_error.h"
#include "core/formats/java_survey_data.h"
#include "core/formats/survey_definition.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "platform/net/testing/local_socket.h"
#include "platform/net/testing/relay_stand_in.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;
using net::standin::Account;
using net::standin::RelayStandIn;
using tabulon::formDownload;

// The size of one stored survey record. A .sdb file is read here as records laid end to end: the
// header at offset 0, then records at 2048, 4096 and so on.
constexpr std::size_t Rec = 2048;
const std::string CertDir = NET_TEST_CERT_DIR;
// Title and text of the box that ends the check of a posting file. Both must match what the
// program shows character for character, the "\r\n" included.
const std::string PassedTitle = "Import Survey Data - Status Message";
const std::string Passed = "Import Data Passed Verification !\r\nSelect Yes to Import, No to Abort";

// A test first starts the program, then scripts the window with host.onModal, and only then
// chooses the menu item: the menu call runs the script while the window is open and returns once
// it has closed. Values needed afterwards are copied out of the window inside the script, and
// files, session and the relay's recorded requests are checked after the call.
class WebExchangeTest : public TabulonTest {
protected:
    WebExchangeTest()
        : relay("/cgi-bin/qxrelay", {CertDir + "/loopback_cert.pem", CertDir + "/loopback_key.pem"}) {
        // A proxy set in the environment of the machine would otherwise be asked for the loopback
        // address. Both spellings are set because programs differ in which one they read, and the
        // final 1 overwrites a value already there.
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
        // The two numbers are the account's privileges, the second being the download privilege; 1
        // allows. The last field is the folder on the server, which is why request tails later
        // read "alicedir/poll.jdb".
        relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
        relay.addAccount({"bob", "pw", 0, 1, "bobdir"});
    }

    // Starts the program (with a survey when given) and trusts the stand-in's certificate.
    tabulon::formMain& start(const std::string& survey = "") {
        // Starting replaces the session, and with it the web settings and log-on state of the one
        // before. The trusted certificate therefore has to be named after this call, and again
        // after each later start; set earlier, it would be lost with the old session.
        startWith(survey);
        session->web.trustedCertificateFile = CertDir + "/loopback_cert.pem";
        return main();
    }

    // Waits, as the user does, until the request under way has ended: the window's timer polls
    // the transfer as virtual time passes.
    void waitForReply(formDownload& f) {
        // Two clocks are at work. The transfer runs over a real socket in real time, while the
        // window's timer runs on the host's virtual time. The deadline is on the real clock, so a
        // request that hangs fails the test after 15 seconds instead of blocking it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (f.Inet1.stillExecuting() && std::chrono::steady_clock::now() < until) {
            // Moves virtual time on by one poll interval so that the window's timer gets its turn.
            // Boxes and follow-up windows belonging to the reply can open inside this call, so
            // their expectations must be in place before the wait begins.
            host.advance(net::Transfer::PollIntervalMs);
            // Gives the transfer a moment of real time; without it the loop would spin through
            // virtual time faster than the reply can arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper, not the test that called it, so the steps
        // after a failed wait still run. When no request was started the loop is skipped and this
        // passes at once, which lets callers wait after a refused click too.
        ASSERT_FALSE(f.Inet1.stillExecuting()) << "the request did not end";
    }

    // Fills the log-on boxes without sending anything. An empty `server` means the fixture's relay
    // over https; tests with a relay of their own, or with plain http, pass the whole address with
    // its scheme.
    void fillLogOn(formDownload& f, const std::string& user, const std::string& password,
                   const std::string& server = "") {
        f.textboxUsername.replaceText(user);
        f.textboxPassword.replaceText(password);
        f.textboxWebserver.replaceText(server.empty() ? "https://" + relay.hostAndPort() : server);
        f.textboxcgibin.replaceText("cgi-bin");
        f.comboCgirun.setText("qxrelay");
    }

    // Logs on and insists on success, with the window's own status text as the failure message.
    // Tests that expect a failed log on use fillLogOn and click the button themselves.
    void logOn(formDownload& f, const std::string& user = "alice", const std::string& password = "s3cret") {
        fillLogOn(f, user, password);
        ASSERT_TRUE(f.buttonLogOn.click());
        waitForReply(f);
        ASSERT_EQ(f.labelLoggedOn.caption(), "Logged On") << f.labelLogStatus.caption();
    }

    // Asks for the file list and waits, but does not check the outcome, so it serves the tests
    // with failing lists as well. The window must be logged on, or the button cannot be clicked.
    void browse(formDownload& f) {
        ASSERT_TRUE(f.buttonRefresh.click());
        waitForReply(f);
    }

    // Copies the entries out of the combo box, so that a test can still compare them once the
    // window has closed.
    std::vector<std::string> listed(formDownload& f) {
        std::vector<std::string> names;
        for (int i = 0; i < f.comboFiles.listCount(); ++i) names.push_back(f.comboFiles.list(i));
        return names;
    }

    // Chooses `entry` in the list and downloads it to `target` through the save dialog.
    void download(formDownload& f, const std::string& entry, const std::string& target) {
        // Entries are shown without their extension: "poll" stands for poll.jdb on the server. A
        // missing entry gives a negative index and ends the helper here, before a dialog is
        // scripted that would never open.
        int index = f.comboFiles.findExact(entry);
        ASSERT_GE(index, 0) << entry;
        f.comboFiles.setListIndex(index);
        // The save dialog opens during the click, so its answer has to be scripted first. Boxes
        // that follow the download appear while waitForReply runs; the caller scripts those before
        // calling this helper.
        host.expectSaveDialog(target);
        ASSERT_TRUE(f.buttonDownload.click());
        waitForReply(f);
    }

    // The small survey as Java survey data, written with the design program's writer.
    std::string jdbBytes() {
        // Writes the survey as Src into the test folder and converts it record by record. The
        // first 2048 bytes go through the header conversion, the records from offset 2048 on
        // through the question conversion; a tail shorter than a full record would be left out.
        const std::string sdb = readBytes(writeSurvey(smallSurvey(2), "Src"));
        std::string jdb = core::javaHeaderRecord(sdb.substr(0, Rec));
        for (std::size_t at = Rec; at + Rec <= sdb.size(); at += Rec) jdb += core::javaQuestionRecord(sdb.substr(at, Rec));
        return jdb;
    }

    // Lets the window's timer run until the server holds `n` requests.
    void waitUntilHeld(int n) {
        // Call relay.holdReplies() before the request is sent, or the reply may pass before it can
        // be counted as held. Once this returns, the request is known to have reached the server
        // while the window still waits, a fixed point at which a test can change the surroundings.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (relay.heldRequests() < n && std::chrono::steady_clock::now() < until) {
            host.advance(net::Transfer::PollIntervalMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(relay.heldRequests(), n);
    }

    // Sorted, because a directory is walked in no particular order. Names beginning with a dot are
    // included, which the checks for leftover temporary files rely on; subfolders appear by name
    // but are not entered.
    std::vector<std::string> filesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The status line after a download names the file (a long folder may be shortened before it).
    static bool savedAs(const std::string& status, const std::string& end) {
        // Compares both ends and ignores the middle, where the folder may be cut. "Downloaded:
        // /tm.../fruit.jdb" passes for "/fruit.jdb" but not for "/Fruit.jdb", as case counts. The
        // size test comes first so that the subtraction after it cannot wrap below zero.
        return status.rfind("Downloaded: ", 0) == 0 && status.size() >= end.size() &&
               status.compare(status.size() - end.size(), end.size(), end) == 0;
    }

    // Records requests for the whole test, so counts include the log-on request and, where the
    // program is started more than once, the requests of the earlier starts. Being a member of the
    // derived class, it is destroyed before the base class drops the session.
    RelayStandIn relay;
};

// Each case gets its own server and its own program start, so neither a log-on state nor a failure
// set up for one case reaches the next. Label, window height, privilege boxes and session fields
// are all checked against the same expected state.
TEST_F(WebExchangeTest, LogOnWithRightAndWrongCredentials) {
    // `prepare` changes the case's server before the program starts; null leaves it as set up.
    struct Case {
        const char* what;
        std::string user, password;
        std::function<void(RelayStandIn&)> prepare;
        std::string loggedOn;        // the state shown afterwards
        std::size_t requests;        // requests the server saw
        std::string logStatus;
    };
    // "Failed" means a request went out and did not lead to a log on; "Logged Off" means nothing
    // was sent. A refusal by the server, such as a wrong password or error 500, leaves the log
    // status empty, while a bad account record or a cut connection is named there. A folder
    // containing ".." counts as a bad record even though name and password are right.
    const std::vector<Case> cases = {
        {"right credentials", "alice", "s3cret", nullptr, "Logged On", 1, ""},
        {"wrong password", "alice", "wrong", nullptr, "Failed", 1, ""},
        {"unknown user", "carol", "s3cret", nullptr, "Failed", 1, ""},
        {"server error", "alice", "s3cret", [](RelayStandIn& r) { r.failNext(500); }, "Failed", 1, ""},
        {"short account record", "alice", "s3cret", [](RelayStandIn& r) { r.setRecordLength(120); }, "Failed", 1,
         "Invalid Account Record"},
        {"connection cut", "alice", "s3cret", [](RelayStandIn& r) { r.dropNextReply(); }, "Failed", 1,
         "Communication Error with Host"},
        {"folder that leaves its place", "alice", "s3cret",
         [](RelayStandIn& r) { r.addAccount({"alice", "s3cret", 1, 2, "alicedir/../root"}); }, "Failed", 1,
         "Invalid Account Record"},
        {"reserved name", "  OrvaliScope ", "x", nullptr, "Logged Off", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelayStandIn server("/cgi-bin/qxrelay", {CertDir + "/loopback_cert.pem", CertDir + "/loopback_key.pem"});
        server.addAccount({"alice", "s3cret", 1, 2, "alicedir"});   // download privilege 2: not allowed
        // Runs after the ordinary account has been added, because one case adds "alice" again with
        // another folder, and that later entry is the one the log on must meet.
        if (c.prepare) c.prepare(server);
        start();
        host.onModal<formDownload>([&](formDownload& f) {
            fillLogOn(f, c.user, c.password, "https://" + server.hostAndPort());
            // The click is not asserted, since the reserved name is turned away without a request.
            // The wait then returns immediately and the same checks apply.
            f.buttonLogOn.click();
            waitForReply(f);
            EXPECT_EQ(f.labelLoggedOn.caption(), c.loggedOn);
            EXPECT_EQ(f.labelLogStatus.caption(), c.logStatus);
            // The window has its larger height only while logged on, so the height is a second
            // witness of the state next to the label.
            EXPECT_EQ(f.height(), c.loggedOn == "Logged On" ? formDownload::LoggedOnHeight : formDownload::LoggedOffHeight);
            // The account has privileges 1 and 2. The 1 ticks the first box; the 2 leaves the
            // second clear, so a test for "not zero" in the program would fail here.
            EXPECT_EQ(f.checkCreateSurveys.value(), c.loggedOn == "Logged On" ? 1 : 0);
            EXPECT_EQ(f.checkAnalyzeSurveys.value(), 0) << "only privilege 1 allows";
            // The reserved name is also removed from the user name box, not merely refused.
            if (c.requests == 0) {
                EXPECT_EQ(f.textboxUsername.text(), "");
            }
            f.buttonCancel.click();
        });
        ASSERT_TRUE(main().menuDownloadJDB.choose());
        EXPECT_EQ(server.requests().size(), c.requests);
        // The session keeps this flag as -1 for logged on and 0 for logged off, so it is compared
        // with the exact number; 1 would be wrong.
        EXPECT_EQ(session->webLoggedOn, c.loggedOn == "Logged On" ? -1 : 0);
        if (c.loggedOn == "Logged On") {
            EXPECT_EQ(session->web.webUserDirectory, "alicedir");
            EXPECT_EQ(session->web.webDownloadPrivilege, 2);
            // The log on is a read of the file named after the user, here alice.uaf. Its body is
            // the single word READFILE, eight bytes, which is what the Content-Length of 8 counts.
            const auto seen = server.requests().front();
            EXPECT_EQ(seen.tail, "alice.uaf");
            EXPECT_EQ(seen.header("Content-Type"), "orvaliscope/read-binary");
            EXPECT_EQ(seen.header("Content-Length"), "8");
            EXPECT_EQ(seen.body, "READFILE");
        }
        // The account reply is read in memory: no work file anywhere near the program.
        EXPECT_FALSE(fileExists("xng7yu"));
        EXPECT_FALSE(fileExists(session->programFolder + "/xng7yu"));
    }
}

// Three attempts must be stopped before anything is sent, and a fourth, with an awkward but
// allowed name, must arrive intact. The boxes are scripted ahead of the window because they open
// inside the button clicks.
TEST_F(WebExchangeTest, NamesThatChangeTheRequestAreRefusedOrEncoded) {
    relay.addAccount({"eve & co", "pw", 1, 1, "evedir"});
    start();
    host.expectMsgBox("Log On", "A user name cannot contain a colon (\":\").", MsgResult::OK);
    host.expectMsgBox("Log On", "A user name cannot contain control characters.", MsgResult::OK);
    // Enter in the plain-http question does not send the password in the clear.
    host.expectMsgBoxEnter("Unencrypted Connection",
                           "The web server is reached over plain http: the user name, the password and every file "
                           "travel unencrypted and can be read on the way.\r\nLog on anyway?");
    host.onModal<formDownload>([&](formDownload& f) {
        fillLogOn(f, "alice:x", "s3cret");
        f.buttonLogOn.click();   // refused: the server would see the user "alice"
        fillLogOn(f, "alice", "s3cret");
        // Set after fillLogOn, which would otherwise overwrite it. Only the user name differs from
        // a valid log on, so the box that follows can have no other cause.
        f.textboxUsername.setText("alice\x01");
        f.buttonLogOn.click();
        fillLogOn(f, "alice", "s3cret", "http://" + relay.hostAndPort());
        f.buttonLogOn.click();   // plain http, and the user presses Enter
        // None of the three attempts left a request running. Without this, a request in flight
        // could be mistaken for the fourth one below.
        EXPECT_FALSE(f.Inet1.stillExecuting());
        // A raw "&" or space would change the meaning of the query, so they travel as %26 and %20.
        // The relay decodes them again, which gives the two forms compared below: the target as
        // sent and the tail as the server understands it.
        fillLogOn(f, "eve & co", "pw");
        f.buttonLogOn.click();
        waitForReply(f);
        EXPECT_EQ(f.labelLoggedOn.caption(), "Logged On");
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // One request in all: the log on of "eve & co". A larger count would mean that one of the
    // refused attempts had been sent.
    ASSERT_EQ(relay.requests().size(), 1u);
    EXPECT_EQ(relay.requests()[0].target, "/cgi-bin/qxrelay?orvaliscope/eve%20%26%20co.uaf");
    EXPECT_EQ(relay.requests()[0].tail, "eve & co.uaf");
}

TEST_F(WebExchangeTest, DirectoryListLeavesOutNamesThatLeaveTheFolder) {
    // Five names, of which two may be listed. The third and fourth contain a path and would leave
    // the chosen folder or point below it; wave.pos is a plain name but of the wrong kind for a
    // window opened to download .jdb files.
    relay.putFile("alicedir", "alpha.jdb", "1");
    relay.putFile("alicedir", "beta gamma.jdb", "2");
    relay.putFile("alicedir", "../../escape.jdb", "3");
    relay.putFile("alicedir", "sub/inner.jdb", "4");
    relay.putFile("alicedir", "wave.pos", "5");
    start();
    // Declared outside the script because the window and its controls are only used while it runs;
    // the comparisons come after the menu call.
    std::vector<std::string> jdbNames, status;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        jdbNames = listed(f);
        status = {f.labelDownloadStatus.caption(), f.labelDownloadConnection.caption()};
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // The extension is dropped in the list while a space inside a name is kept. The download adds
    // the extension again when it asks the server.
    EXPECT_EQ(jdbNames, std::vector<std::string>({"alpha", "beta gamma"}));
    EXPECT_EQ(status, std::vector<std::string>({"Directory Received", ""}));
    // The last request is the list; the log on came before it. The kind of file is part of the
    // name asked for, dir.jdb, so a window for another kind would ask differently.
    const auto seen = relay.requests().back();
    EXPECT_EQ(seen.tail, "alicedir/dir.jdb");
    EXPECT_EQ(seen.header("Content-Type"), "orvaliscope/get-directory");
    EXPECT_EQ(seen.body, "DIRECTORY");

    // The log-on stays in force: the next opening shows it, with an empty list.
    std::vector<std::string> again;
    std::string shownState;
    // There is no start() in between, so this is the same session with a new window. Browsing
    // without a log on works only because the session still holds the user and password; the list
    // itself belongs to the window and begins empty.
    host.onModal<formDownload>([&](formDownload& f) {
        shownState = f.labelLoggedOn.caption();
        EXPECT_EQ(f.comboFiles.listCount(), 0);
        EXPECT_EQ(f.height(), formDownload::LoggedOnHeight);
        browse(f);
        again = listed(f);
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    EXPECT_EQ(shownState, "Logged On");
    EXPECT_EQ(again, jdbNames);
}

// Follows one file the whole way: list, download, the question whether to convert, the conversion
// window and the resulting survey. Both windows open within the one menu call, so both scripts are
// registered before it.
TEST_F(WebExchangeTest, DownloadedJavaSurveyDataBecomesASurvey) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    start();
    const std::string target = folder / "Poll Web.jdb";
    std::string savedName;
    host.onModal<formDownload>([&](formDownload& f) {
        EXPECT_EQ(f.caption(), "Download a JDB Survey");
        logOn(f);
        browse(f);
        // Scripted before the download because the question appears as soon as the reply has been
        // saved, while the helper is still waiting.
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::Yes);
        download(f, "poll", target);
    });
    // Takes the name the conversion window proposes and accepts it unchanged. The proposal must be
    // the file just saved with its extension swapped: "Poll Web.jdb" gives "Poll Web.sdb".
    host.onModal<tabulon::formJDB2SDB>([&](tabulon::formJDB2SDB& d) {
        savedName = d.textboxFilename.text();
        d.buttonOK.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // Exactly one file dialog, the one for saving. It suggests the server's name, poll.jdb, while
    // the test chose another; the request at the end must still carry the server's name.
    ASSERT_EQ(host.fileDialogs().size(), 1u);
    EXPECT_EQ(host.fileDialogs()[0].fileName, "poll.jdb");
    EXPECT_EQ(readBytes(target), jdb);
    EXPECT_EQ(savedName, folder / "Poll Web.sdb");
    // Only the header record is needed, so the first 2048 bytes are decoded.
    const auto header = core::SurveyHeader::decode(readBytes(folder / "Poll Web.sdb").substr(0, Rec));
    EXPECT_EQ(header.questionCount, 3);
    // The source survey had two respondents. The conversion carries over the three questions but
    // starts the new survey without answers.
    EXPECT_EQ(header.respondentCount, 0);
    EXPECT_TRUE(fileExists(folder / "Poll Web.tdb"));
    EXPECT_EQ(session->downloadDone, 0);
    EXPECT_EQ(relay.requests().back().tail, "alicedir/poll.jdb");
    EXPECT_EQ(relay.requests().back().header("Content-Type"), "orvaliscope/read-binary");
}

// Answering No must leave the saved file, the open window and nothing more. The same window then
// serves a second download, which also shows how the status line shortens paths that do not fit.
TEST_F(WebExchangeTest, NoToProcessingLeavesTheWindowOpenAndTheFileDownloaded) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    start();
    const std::string target = folder / "kept.jdb";
    bool stillShown = false;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::No);
        download(f, "poll", target);
        // Read inside the script, directly after the No, since the window will be closed by the
        // time the menu call returns.
        stillShown = f.isLoaded() && f.visible();
        // The path is longer than the line: its start and the file name show, "..." between.
        const std::string shown = f.labelDownloadStatus.caption();
        // The line keeps the beginning of the path, checked by its first five characters, and the
        // complete file name. The twelve characters compared next are the three dots, the slash
        // and the eight of kept.jdb.
        EXPECT_EQ(shown.rfind("Downloaded: " + target.substr(0, 5), 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 12), ".../kept.jdb") << shown;
        // Measured in the label's own font, because the limit is the width of the label and not a
        // number of characters.
        EXPECT_LE(host.textWidth(f.labelDownloadStatus.font(), shown), f.labelDownloadStatus.width()) << shown;
        // A file name longer than the line: the end of the name, with its extension, shows.
        const std::string longName = folder / (std::string(60, 'n') + "-end.jdb");
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::No);
        download(f, "poll", longName);
        const std::string cut = f.labelDownloadStatus.caption();
        // When even the name is too long, no part of the folder remains: the dots follow the
        // prefix directly. The last twelve characters, "nnnn-end.jdb", show that the name was cut
        // at its front, so the extension survives.
        EXPECT_EQ(cut.rfind("Downloaded: ...", 0), 0u) << cut;
        EXPECT_EQ(cut.substr(cut.size() - 12), "nnnn-end.jdb") << cut;
        EXPECT_LE(host.textWidth(f.labelDownloadStatus.font(), cut), f.labelDownloadStatus.width()) << cut;
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(session->downloadDone, 0);
    EXPECT_EQ(readBytes(target), jdb);
    EXPECT_FALSE(fileExists(folder / "kept.sdb")) << "nothing converted";
    // The conversion window never opened; a missing .sdb file alone would not prove that, since
    // the window could have been shown and cancelled.
    EXPECT_EQ(host.modalShows(), std::vector<std::string>({"formDownload"}));
}

TEST_F(WebExchangeTest, DownloadedPostingsAreImportedIntoTheOpenSurvey) {
    // The survey starts without respondents, so the two found at the end can only come from the
    // posting.
    const std::string surveyPath = writeSurvey(smallSurvey(0), "Web");
    // The server pads the file with bytes 255: they are not part of it.
    const std::string posting = "QS1=1&QT2=First&QS3=1&IPA=10.0.0.7\r\n"
                                "QS1=2&QT2=Second&QS3=2&IPA=10.0.0.1\r\n";
    // Three padding bytes follow the text. The saved file is later compared with the text alone,
    // so they must be gone before it is written.
    relay.putFile("alicedir", "wave 1.pos", posting + std::string(3, '\xFF'));
    // Postings go into the survey that is open, hence the path on the command line.
    start(surveyPath);
    const std::string target = folder / "wave 1.pos";
    host.onModal<formDownload>([&](formDownload& f) {
        EXPECT_EQ(f.caption(), "Download a Posting File");
        logOn(f);
        browse(f);
        host.expectMsgBox("Process into Orvaliscope database", "Would you like to process this Posting file now?",
                          MsgResult::Yes);
        download(f, "wave 1", target);
    });
    // These two boxes belong to the import, which runs after the download window has handed over,
    // but still within the menu call. They are therefore scripted out here and not in the window's
    // script.
    host.expectMsgBox("Processing the Posting File", "Check for Duplicate Submissions?", MsgResult::No);
    host.expectMsgBox(PassedTitle, Passed, MsgResult::Yes);
    ASSERT_TRUE(main().menuDownloadPOS.choose());
    EXPECT_EQ(readBytes(target), posting);
    EXPECT_EQ(relay.requests().back().tail, "alicedir/wave 1.pos");
    EXPECT_EQ(relay.requests().back().header("Content-Type"), "orvaliscope/read-text");
    const auto stored = survey_testing::readSurvey(surveyPath);
    ASSERT_EQ(stored.header.respondentCount, 2);
    // Lines become respondents in file order, and the number in a field's name is the question's.
    // From the second line, QS1=2 gives respondent 2 the choice 2 in question 1, and QT2=Second
    // the text of question 2.
    EXPECT_EQ(stored.respondent(1).answers.at(2).text, "First");
    EXPECT_EQ(stored.respondent(2).answers.at(2).text, "Second");
    EXPECT_EQ(stored.respondent(2).answers.at(1).choice, 2);
    // The open session must agree with the file: a count updated only on disk would leave the
    // program working with the old one.
    EXPECT_EQ(session->surveyHeader.respondentCount, 2);
}

TEST_F(WebExchangeTest, UploadsArriveByteForByte) {
    std::string binary;
    // Since 13 and 256 have no common factor, each run of 256 bytes contains every byte value
    // once, zero, line ends and 255 among them. At 70000 bytes the content is also longer than 64
    // KiB, so it would show a limit or a text conversion on the way.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 13) % 256);
    const std::string text = "QS1=1&QT2=a\r\n";
    struct Case {
        std::string name, bytes, contentType;
    };
    // The content type follows from the name. The extension is recognised in capitals too, as
    // wave.POS shows, while a.b.pos with its two dots goes as binary. The empty file still counts
    // as an upload and is announced with length 0.
    const std::vector<Case> cases = {
        {"survey.jdb", binary, "orvaliscope/write-binary"},
        {"wave.POS", text, "orvaliscope/write-text"},
        {"a.b.pos", text, "orvaliscope/write-binary"},
        {"empty.msg", "", "orvaliscope/write-text"},
    };
    start();
    for (const Case& c : cases) survey_testing::writeFileBytes(folder / c.name, c.bytes);
    host.expectMsgBox("Upload Error", (folder / "missing.pos") + " file not found.", MsgResult::OK);
    std::vector<std::string> shown;
    host.onModal<formDownload>([&](formDownload& f) {
        EXPECT_EQ(f.caption(), "Upload File to Web Server");
        EXPECT_TRUE(f.frameUpload.visible());
        EXPECT_FALSE(f.frameDownload.visible());
        logOn(f);
        for (const Case& c : cases) {
            // One window sends all four files in turn. The dialog only fills the text box; the
            // upload takes its name from there, which is why the missing file below can simply be
            // typed.
            host.expectOpenDialog((folder / c.name));
            ASSERT_TRUE(f.selectFile.click());
            EXPECT_EQ(f.Text1.text(), folder / c.name);
            ASSERT_TRUE(f.buttonUpload.click());
            waitForReply(f);
            shown.push_back(f.labelDownloadStatus.caption());
        }
        // Neither this upload nor the empty one after it may reach the server. The difference is
        // that a missing file is reported in a box and an empty name is passed over silently.
        f.Text1.replaceText((folder / "missing.pos"));
        f.buttonUpload.click();
        f.Text1.setText("");
        f.buttonUpload.click();   // an empty box sends nothing
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    EXPECT_EQ(shown, std::vector<std::string>(cases.size(), "File Uploaded"));
    EXPECT_EQ(host.fileDialogs().front().fileName, "*.jdb;*.pos;*.htm;*.atm;*.jtm;*.msg;*.dfh;*.dfj");
    const auto seen = relay.requests();
    // One log on and four uploads make five requests. Request 0 is the log on, so upload i is
    // found at i + 1.
    ASSERT_EQ(seen.size(), 1 + cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Compared inside EXPECT_TRUE, so a mismatch does not print 70000 bytes; the trace names
        // the file instead.
        EXPECT_TRUE(relay.file("alicedir", cases[i].name) == cases[i].bytes);
        EXPECT_EQ(seen[i + 1].tail, "alicedir/" + cases[i].name);
        EXPECT_EQ(seen[i + 1].header("Content-Type"), cases[i].contentType);
        EXPECT_EQ(seen[i + 1].header("Content-Length"), std::to_string(cases[i].bytes.size()));
    }
}

// Names with "*" and "?" are ordinary Linux file names: Up Load sends exactly the file named, and
// Down Load saves under exactly the name chosen. A file the pattern would match is not touched.
// Names with Windows-1252 letters ("é" is 0xE9, "€" 0x80 in the program) are UTF-8 on disk and
// reach the relay as the program's bytes.
TEST_F(WebExchangeTest, NamesWithWildcardCharactersAreUploadedAndSavedAsTheyStand) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    struct Case {
        std::string name, lookalike;
    };
    // Each look-alike is what its partner would hit if it were treated as a pattern, or if its
    // accented letters were replaced or dropped. A \x escape swallows all hex digits that follow
    // it, so take care when changing these names: here the next character is never one.
    const std::vector<Case> cases = {{"q?m.pos", "qam.pos"},
                                     {"what?.jdb", "whatX.jdb"},
                                     {"a*b.jdb", "ab.jdb"},
                                     {"*.pos", "any.pos"},
                                     {"caf\xE9 \x80.pos", "cafe .pos"},
                                     {"r\xE9sum\xE9 \x80.jdb", "resume .jdb"}};
    // The file as the file layer names it on disk.
    const auto onDisk = [&](const std::string& name) { return basic::toUtf8(folder / name); };
    start();
    for (const Case& c : cases) {
        // The content carries the name, so an upload of the wrong file is visible in what the
        // relay received. The look-alike gets a fixed text that must be unchanged at the end.
        survey_testing::writeFileBytes(onDisk(c.name), "QS1=1&name=" + c.name + "\r\n");
        survey_testing::writeFileBytes(onDisk(c.lookalike), "look-alike");
    }
    std::vector<std::string> uploaded, downloaded;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        for (const Case& c : cases) {
            // The dialog returns the name in the program's bytes, not in UTF-8 as the files were
            // created above. Turning one into the other is the file layer's work and part of what
            // is tested.
            host.expectOpenDialog(folder / c.name);
            ASSERT_TRUE(f.selectFile.click());
            ASSERT_TRUE(f.buttonUpload.click());
            waitForReply(f);
            uploaded.push_back(f.labelDownloadStatus.caption());
        }
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        for (const Case& c : cases) {
            // The window was opened for .jdb files, so the three .jdb names serve as targets. Each
            // exists already, from the files written above, and the overwrite question must quote
            // the name as chosen.
            if (c.name.find(".jdb") == std::string::npos) continue;
            host.expectMsgBox("Down Load", "File Already Exists : " + c.name + " Overwrite it?", MsgResult::Yes);
            host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                              MsgResult::No);
            download(f, "poll", folder / c.name);
            downloaded.push_back(f.labelDownloadStatus.caption());
        }
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    EXPECT_EQ(uploaded, std::vector<std::string>(cases.size(), "File Uploaded"));
    // The status line names each file (a long folder may be shortened before it).
    ASSERT_EQ(downloaded.size(), 3u);
    const std::vector<std::string> names = {"/what?.jdb", "/a*b.jdb", "/r\xE9sum\xE9 \x80.jdb"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(downloaded[i].rfind("Downloaded: ", 0), 0u) << downloaded[i];
        EXPECT_TRUE(downloaded[i].size() >= names[i].size() &&
                    downloaded[i].compare(downloaded[i].size() - names[i].size(), names[i].size(), names[i]) == 0)
            << downloaded[i];
    }
    // Uploads came before downloads, so the relay holds the original contents while the .jdb files
    // on disk now hold the downloaded survey. The .pos files were only read and must be as
    // written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isJdb = c.name.find(".jdb") != std::string::npos;
        EXPECT_TRUE(relay.file("alicedir", c.name) == "QS1=1&name=" + c.name + "\r\n");
        EXPECT_EQ(readBytes(onDisk(c.name)), isJdb ? jdb : "QS1=1&name=" + c.name + "\r\n");
        EXPECT_EQ(readBytes(onDisk(c.lookalike)), "look-alike");
    }
    // Nothing else was made: no file under the program's bytes, no temporary reply left behind.
    for (const Case& c : cases) {
        // True for the two names with Windows-1252 letters; for plain ASCII names both forms are
        // the same file, which does exist.
        if (onDisk(c.name) != folder / c.name) {
            EXPECT_FALSE(std::filesystem::exists(folder / c.name)) << c.name;
        }
    }
    // Replies still being saved use names that start with a dot, and no such name may remain in
    // the folder.
    for (const std::string& n : filesIn(folder.path())) EXPECT_NE(n.front(), '.') << "temporary reply left: " << n;
}

// A name the user chose is the file: Down Load never asks about, nor replaces, a file whose name
// differs from it only in case, and Up Load sends the file of that very name, under that name.
TEST_F(WebExchangeTest, AChosenNameIsTakenExactlyAsSpelt) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    // Two neighbours that differ from the later target only in case, each with its own content.
    // The test needs a file system that keeps such names apart.
    for (const char* n : {"Fruit.jdb", "FRUIT.jdb"}) survey_testing::writeFileBytes(folder / n, std::string("own ") + n);
    survey_testing::writeFileBytes(folder / "Case.pos", "QS1=1&from=Case\r\n");
    start();
    std::vector<std::string> statuses;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        // fruit.jdb is new: no question, and neither neighbour is touched.
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::No);
        download(f, "poll", folder / "fruit.jdb");
        statuses.push_back(f.labelDownloadStatus.caption());
        // Now that it exists, the question names it, and Yes replaces it alone.
        survey_testing::writeFileBytes(folder / "fruit.jdb", "older download");
        host.expectMsgBox("Down Load", "File Already Exists : fruit.jdb Overwrite it?", MsgResult::Yes);
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::No);
        download(f, "poll", folder / "fruit.jdb");
        statuses.push_back(f.labelDownloadStatus.caption());
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    for (const std::string& status : statuses) EXPECT_TRUE(savedAs(status, "/fruit.jdb")) << status;
    EXPECT_EQ(readBytes(folder / "fruit.jdb"), jdb);
    EXPECT_EQ(readBytes(folder / "Fruit.jdb"), "own Fruit.jdb");
    EXPECT_EQ(readBytes(folder / "FRUIT.jdb"), "own FRUIT.jdb");

    // Up Load of case.pos while only Case.pos exists: not found; once it exists, case.pos is sent.
    host.expectMsgBox("Upload Error", (folder / "case.pos") + " file not found.", MsgResult::OK);
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        f.Text1.replaceText(folder / "case.pos");
        // Case.pos exists but case.pos does not, so this must end in the "not found" box. The
        // click counts as made either way; what tells that no upload began is the status line
        // below.
        ASSERT_TRUE(f.buttonUpload.click());
        EXPECT_NE(f.labelDownloadStatus.caption(), "Uploading File");
        // The content differs from that of Case.pos, so the relay's copy shows which of the two
        // files was sent.
        survey_testing::writeFileBytes(folder / "case.pos", "QS1=2&from=case\r\n");
        ASSERT_TRUE(f.buttonUpload.click());
        waitForReply(f);
        EXPECT_EQ(f.labelDownloadStatus.caption(), "File Uploaded");
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    EXPECT_EQ(relay.requests().back().tail, "alicedir/case.pos");
    EXPECT_TRUE(relay.file("alicedir", "case.pos") == "QS1=2&from=case\r\n");
    EXPECT_FALSE(relay.file("alicedir", "Case.pos").has_value());
}

// The temporary file of a download is made whatever the length of the chosen name, up to the
// longest a folder takes; a file that cannot be made where the user chose is a file error, not a
// communication error, and Retry there downloads again.
TEST_F(WebExchangeTest, ADownloadSavesUnderTheLongestNamesAndReportsALocalFileAsAFileError) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    start();
    const std::string gone = folder / "gone";
    std::vector<std::string> longNames;
    // 255 bytes is the longest file name common Linux file systems accept; the others lie a little
    // below it. A temporary name formed by adding to the chosen one would be too long: 250
    // characters leave room for only five more. The four characters of ".jdb" are part of each
    // length.
    for (std::size_t length : {243u, 250u, 255u}) longNames.push_back(std::string(length - 4, 'L') + ".jdb");
    std::vector<std::string> statuses;
    std::string connectionAfterFailure, statusAfterFailure;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        for (const std::string& name : longNames) {
            host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                              MsgResult::No);
            download(f, "poll", folder / name);
            statuses.push_back(f.labelDownloadStatus.caption());
        }
        // Into a folder that is no longer there: the file error, Cancel, nothing sent.
        const std::size_t sent = relay.requests().size();
        host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Cancel);
        download(f, "poll", gone + "/poll.jdb");
        connectionAfterFailure = f.labelDownloadConnection.caption();
        statusAfterFailure = f.labelDownloadStatus.caption();
        EXPECT_EQ(f.labelDownloadFailure.caption(), "");
        EXPECT_EQ(relay.requests().size(), sent);
        EXPECT_TRUE(f.buttonDownload.enabled());
        // Retry once the folder is back downloads into it.
        host.expectMsgBox("Error Message", "Path does not exist!", MsgResult::Retry);
        // Makes the folder while the box is still open, as a user would in another program. By the
        // time Retry is answered the path exists and the download can go ahead.
        host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
            if (box.title == "Error Message") std::filesystem::create_directories(gone);
        });
        host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                          MsgResult::No);
        download(f, "poll", gone + "/poll.jdb");
        waitForReply(f);
        // Removed at once, so that it does not act on boxes opened later.
        host.setWhileMsgBoxOpen(nullptr);
        statuses.push_back(f.labelDownloadStatus.caption());
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // The connection line stays empty, because nothing went wrong with the server; the failure
    // shows as a download status and in the box only.
    EXPECT_EQ(connectionAfterFailure, "");
    EXPECT_EQ(statusAfterFailure, "Download Failed");
    ASSERT_EQ(statuses.size(), longNames.size() + 1);
    for (std::size_t i = 0; i < longNames.size(); ++i) {
        SCOPED_TRACE(longNames[i].size());
        // Only the end is compared, as names of this length do not fit the status line and are cut
        // at the front. The complete names are checked through the files read next.
        EXPECT_TRUE(savedAs(statuses[i], "LL.jdb")) << statuses[i];
        EXPECT_EQ(readBytes(folder / longNames[i]), jdb);
    }
    EXPECT_TRUE(savedAs(statuses.back(), "/poll.jdb")) << statuses.back();
    EXPECT_EQ(readBytes(gone + "/poll.jdb"), jdb);
    for (const std::string& n : filesIn(folder.path())) EXPECT_NE(n.front(), '.') << "temporary reply left: " << n;
}

TEST_F(WebExchangeTest, FailedRepliesWriteNothing) {
    relay.putFile("alicedir", "poll.jdb", jdbBytes());
    // `prepare` arms one failure on the shared relay. It is called twice per case, once for the
    // download and once for the list.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string status, connection;   // after the download
        std::string listStatus;           // after the same failure of a file list
    };
    // An error status from the server is a finished reply: the status turns to "Failed" and the
    // number is shown. A cut reply is no answer at all, so the status line keeps the text of the
    // request that was under way and the connection line names the error.
    const std::vector<Case> cases = {
        {"401", [this] { relay.failNext(401); }, "Download Failed", "Server Error 401", "Directory Request Failed"},
        {"404", [this] { relay.failNext(404); }, "Download Failed", "Server Error 404", "Directory Request Failed"},
        {"500", [this] { relay.failNext(500); }, "Download Failed", "Server Error 500", "Directory Request Failed"},
        {"cut reply", [this] { relay.dropNextReply(); }, "Downloading File", "Communication Error with Host",
         "Requesting Directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folder / (std::string("f") + c.what);
        std::filesystem::create_directories(dir);
        const std::string target = dir + "/poll.jdb";
        // The target exists with known content, so a partial write, an early truncation or a
        // deletion would all be noticed.
        survey_testing::writeFileBytes(target, "the user's own file");
        start();
        std::string listStatus;
        // Starts at -1, so a script that never ran cannot pass for an empty list.
        int listCount = -1;
        host.onModal<formDownload>([&](formDownload& f) {
            logOn(f);
            browse(f);
            // Armed after the log on and the list, because it hits the next reply, whichever
            // request that belongs to.
            c.prepare();
            host.expectMsgBox("Down Load", "File Already Exists : poll.jdb Overwrite it?", MsgResult::Yes);
            download(f, "poll", target);
            EXPECT_EQ(f.labelDownloadStatus.caption(), c.status);
            EXPECT_EQ(f.labelDownloadConnection.caption(), c.connection);
            EXPECT_TRUE(f.buttonDownload.enabled()) << "the user may try again";
            // The same failure while listing leaves an empty list.
            c.prepare();
            browse(f);
            listStatus = f.labelDownloadStatus.caption();
            listCount = f.comboFiles.listCount();
            f.buttonCancel.click();
        });
        ASSERT_TRUE(main().menuDownloadJDB.choose());
        // The overwrite question was answered with Yes, yet the old content must stay: permission
        // to replace counts only once a complete reply is there.
        EXPECT_EQ(readBytes(target), "the user's own file");
        EXPECT_EQ(filesIn(dir), std::vector<std::string>({"poll.jdb"})) << "no temporary file is left";
        EXPECT_EQ(listCount, 0) << "an error page never becomes list entries";
        EXPECT_EQ(listStatus, c.listStatus);
        EXPECT_EQ(session->downloadDone, 0);
    }
}

// "Communication Error with Host" stays, and the cause shows beneath it: in the log-on frame for
// a log on, in the status frame for the other requests; the next request clears it.
TEST_F(WebExchangeTest, AFailedTransferSaysWhyBeneathTheErrorText) {
    const std::string pipe = folder / "wave.pos";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);   // exists, but nothing can be read from it
    int closedPort;
    {
        RelayStandIn gone;
        closedPort = gone.port();
    }
    struct Case {
        const char* what;
        std::function<void(formDownload&)> act;   // on the logged-on window
        std::string logFailure, downloadFailure;
    };
    // Each case begins on a window that is already logged on. The first two repeat the log on
    // under conditions that make it fail, the third breaks a later request, so the cause must
    // appear in a different frame.
    const std::vector<Case> cases = {
        {"untrusted certificate at log on",
         [this](formDownload& f) {
             session->web.trustedCertificateFile.clear();
             f.textboxPassword.replaceText("s3cret");
             f.buttonLogOn.click();
             waitForReply(f);
         },
         "The server's certificate is not trusted", ""},
        {"server not reachable at log on",
         [&](formDownload& f) {
             f.textboxWebserver.replaceText("https://127.0.0.1:" + std::to_string(closedPort));
             f.buttonLogOn.click();
             waitForReply(f);
         },
         "The server cannot be reached", ""},
        {"list cut short",
         [this](formDownload& f) {
             relay.dropNextReply();
             browse(f);
         },
         "", "The reply was cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session also names the trusted certificate again, which the first case has
        // cleared.
        start();
        host.onModal<formDownload>([&](formDownload& f) {
            logOn(f);
            c.act(f);
            EXPECT_EQ(f.labelLogFailure.caption(), c.logFailure);
            EXPECT_EQ(f.labelDownloadFailure.caption(), c.downloadFailure);
            // Exactly one of the two causes is filled in per case, and that decides which frame
            // must carry the general error text.
            if (!c.logFailure.empty()) {
                EXPECT_EQ(f.labelLoggedOn.caption(), "Failed");
                EXPECT_EQ(f.labelLogStatus.caption(), "Communication Error with Host");
            } else {
                EXPECT_EQ(f.labelDownloadConnection.caption(), "Communication Error with Host");
                logOn(f);   // the next request clears the cause
                EXPECT_EQ(f.labelDownloadFailure.caption(), "");
            }
            f.buttonCancel.click();
        });
        ASSERT_TRUE(main().menuDownloadJDB.choose());
    }
}

// A file to upload that cannot be read is a file error, as a file a download cannot make: the
// file layer's message for it (not "Communication Error with Host"), nothing sent, and Retry
// sends the file once it can be read.
TEST_F(WebExchangeTest, AFileToUploadThatCannotBeReadIsAFileError) {
    const std::string pipe = folder / "wave.pos";
    // Opening a pipe for reading normally waits until somebody writes to it, so an upload that
    // simply opened the file would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socketPath = folder / "sock.pos";
    // Kept alive to the end of the test, so that the socket is there when its path is typed below.
    const net::standin::LocalSocket socket(socketPath);
    ASSERT_TRUE(socket.bound());
    // The file layer's message for a file.
    const auto messageFor = [](const std::string& path) {
        // Opens the file the way the file layer does and turns its error number into the program's
        // text, so the test does not repeat the wording. The two fallback texts are ones no box
        // shows; a file that turned out to be readable would thus fail the test.
        try {
            files::ByteFile check;
            check.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        } catch (const basic::BasicError& e) {
            return core::fileErrorMessage(e.number(), core::Program::Tabulon).value_or("no message for " + std::to_string(e.number()));
        }
        return std::string("readable");
    };
    const std::string held = folder / "held.pos";
    survey_testing::writeFileBytes(held, "QS1=2\r\n");
    files::ByteFile holder;   // another program holds it for itself
    holder.open(held, files::Share::Exclusive, files::ByteFile::Mode::ReadWrite);
    // Worked out while the other handle still holds the file. Later, after the release, the same
    // call would answer "readable".
    const std::string heldMessage = messageFor(held);
    start();
    std::vector<std::string> statuses, connections, causes;
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        // A pipe, a socket and a device: all three exist, so "not found" would be the wrong
        // message, and none is a plain file.
        for (const std::string& path : {pipe, socketPath, std::string("/dev/null")}) {
            SCOPED_TRACE(path);
            // Not a plain file: the unreadable-file box, with OK only.
            host.expectMsgBox("Error Message", messageFor(path), MsgResult::OK);
            f.Text1.replaceText(path);
            ASSERT_TRUE(f.buttonUpload.click());
            waitForReply(f);
            EXPECT_EQ(f.labelDownloadStatus.caption(), "Upload Failed");
            EXPECT_EQ(f.labelDownloadConnection.caption(), "");
            EXPECT_EQ(f.labelDownloadFailure.caption(), "");
            EXPECT_TRUE(f.buttonUpload.enabled());
        }
        // Retry once the other program has let go sends it.
        host.expectMsgBox("Error Message", heldMessage, MsgResult::Retry);
        // Lets go of the file while the box is open, so that the Retry finds it readable. Closing
        // it earlier would let the first attempt succeed and the box would never appear.
        host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
            if (box.title == "Error Message") holder.close();
        });
        f.Text1.replaceText(held);
        ASSERT_TRUE(f.buttonUpload.click());
        waitForReply(f);
        host.setWhileMsgBoxOpen(nullptr);
        EXPECT_EQ(f.labelDownloadStatus.caption(), "File Uploaded");
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    EXPECT_EQ(relay.requests().size(), 2u) << "the log-on and the one upload that could be read";
    EXPECT_FALSE(relay.file("alicedir", "wave.pos"));
    EXPECT_FALSE(relay.file("alicedir", "sock.pos"));
    EXPECT_TRUE(relay.file("alicedir", "held.pos") == "QS1=2\r\n");
}

// The folder of a download goes while the file comes and is made again: the box says the path
// is missing, and Retry saves the reply already received, with no second request. Cancel leaves
// nothing behind.
TEST_F(WebExchangeTest, ADownloadWhoseFolderWentDuringTheTransferIsSavedOnRetry) {
    const std::string jdb = jdbBytes();
    relay.putFile("alicedir", "poll.jdb", jdb);
    start();
    const std::string gone = folder / "gone";
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        // Both answers run in the same window. The folder is made and removed afresh in each pass,
        // and the request count is taken at its start, so the second pass does not depend on the
        // first.
        for (const MsgResult answer : {MsgResult::Retry, MsgResult::Cancel}) {
            const bool retry = answer == MsgResult::Retry;
            SCOPED_TRACE(retry ? "Retry" : "Cancel");
            std::filesystem::create_directories(gone);
            const std::size_t sent = relay.requests().size();
            // The order is what makes the test certain: hold the reply, send the request, wait
            // until the server has it, remove the folder, and only then release. Without the hold,
            // the file might be saved before the folder is gone.
            relay.holdReplies();
            f.comboFiles.setListIndex(f.comboFiles.findExact("poll"));
            host.expectSaveDialog(gone + "/poll.jdb");
            ASSERT_TRUE(f.buttonDownload.click());
            waitUntilHeld(1);
            std::filesystem::remove_all(gone);
            relay.releaseReplies();
            host.expectMsgBox("Error Message", "Path does not exist!", answer);
            // Makes the folder again for either answer. After Retry it receives the file; after
            // Cancel it has to exist so that its emptiness can be checked.
            host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord& box) {
                if (box.title == "Error Message") std::filesystem::create_directories(gone);
            });
            if (retry)
                host.expectMsgBox("Convert to Orvaliscope database", "Would you like to convert it to a SDB file now?",
                                  MsgResult::No);
            waitForReply(f);
            host.setWhileMsgBoxOpen(nullptr);
            const std::string status = f.labelDownloadStatus.caption();
            EXPECT_TRUE(retry ? savedAs(status, "/poll.jdb") : status == "Download Failed") << status;
            EXPECT_EQ(f.labelDownloadConnection.caption(), "");
            // Exactly one more request than before the click. A Retry that downloaded again
            // instead of saving the reply in hand would give two.
            EXPECT_EQ(relay.requests().size(), sent + 1) << "the server is asked once";
            if (retry) EXPECT_EQ(readBytes(gone + "/poll.jdb"), jdb);
            else EXPECT_EQ(filesIn(gone), std::vector<std::string>{}) << "nothing is left in the folder";
            EXPECT_TRUE(f.buttonDownload.enabled());
            // The next pass must not find the file saved by this one, which would bring up the
            // overwrite question.
            std::filesystem::remove_all(gone);
        }
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // All scripted boxes were shown, which includes the path error in both passes.
    EXPECT_EQ(host.pendingMsgBoxExpectations(), 0u);
}

TEST_F(WebExchangeTest, OneRequestAtATime) {
    relay.putFile("alicedir", "alpha.jdb", "1");
    start();
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        // With the reply held back, the window stays in its waiting state for as long as the
        // checks need.
        relay.holdReplies();
        ASSERT_TRUE(f.buttonRefresh.click());
        waitUntilHeld(1);
        EXPECT_TRUE(f.Inet1.stillExecuting());
        // The request buttons wait for the reply; a second request from code is refused.
        EXPECT_FALSE(f.buttonRefresh.click());
        EXPECT_FALSE(f.buttonDownload.click());
        EXPECT_FALSE(f.buttonLogOn.click());
        // Calls the request directly, past the disabled button, so the window's own guard is what
        // refuses it. The request under way must not suffer: its list still arrives below.
        f.requestDirectory();
        EXPECT_EQ(f.labelDownloadConnection.caption(), "Another Request Is Under Way");
        relay.releaseReplies();
        waitForReply(f);
        EXPECT_EQ(f.labelDownloadStatus.caption(), "Directory Received");
        EXPECT_EQ(listed(f), std::vector<std::string>({"alpha"}));

        // Stop ends a request that hangs; the next one runs.
        relay.holdReplies();
        f.buttonRefresh.click();
        waitUntilHeld(1);
        ASSERT_TRUE(f.buttonStop.click());
        // Checked without waiting: Stop ends the transfer at once and does not need the server,
        // which is still holding its reply.
        EXPECT_FALSE(f.Inet1.stillExecuting());
        EXPECT_EQ(f.labelDownloadConnection.caption(), "Cancelled");
        EXPECT_TRUE(f.buttonRefresh.enabled());
        // Ends the holding, or the next list would be held back as well and the wait would run
        // into its deadline.
        relay.releaseReplies();
        browse(f);
        EXPECT_EQ(f.labelDownloadStatus.caption(), "Directory Received");
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    // The stopped request is recorded once the server has answered it into the closed connection.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The window is closed, so only real time matters and the host's clock is left alone. The
    // deadline keeps a request that is never recorded from blocking the test.
    while (relay.requests().size() < 4 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(relay.requests().size(), 4u) << "log on, a list, the stopped list, a list: never the refused one";
}

TEST_F(WebExchangeTest, TheLogOnPeriodEndsWithAnyChangeOfItsBoxes) {
    start();
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        browse(f);
        // Types into the box after its present content, so "s3cret" becomes "s3cretx". A single
        // letter is enough to end the log on, empty the list and disable the download frame, and
        // the session follows the box immediately.
        f.textboxPassword.typeText("x");
        EXPECT_EQ(f.labelLoggedOn.caption(), "Logged Off");
        EXPECT_EQ(f.height(), formDownload::LoggedOffHeight);
        EXPECT_EQ(f.comboFiles.listCount(), 0);
        EXPECT_FALSE(f.frameDownload.enabled());
        EXPECT_EQ(session->webPassword, "s3cretx");
        logOn(f);
        // Unlike a change of a box, the button also clears the password, both on screen and in the
        // session, so that it cannot be used for a later request.
        f.buttonLogOff.click();
        EXPECT_EQ(f.textboxPassword.text(), "");
        EXPECT_EQ(session->webPassword, "");
        EXPECT_EQ(f.checkCreateSurveys.value(), 1) << "the last privileges stay shown";
        EXPECT_FALSE(f.buttonDownload.click()) << "the download frame is out of reach";
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuDownloadJDB.choose());
    EXPECT_EQ(session->webLoggedOn, 0);
}

TEST_F(WebExchangeTest, TheProfileKeepsTheServerButNeverThePassword) {
    start();
    const std::string profile = session->programFolder + "/Webloom_Profile.cfg";
    // The folder and script are changed after the log on, so the saved lines can be told from the
    // values logOn fills in. Saving needs no log on and sends nothing.
    host.onModal<formDownload>([&](formDownload& f) {
        logOn(f);
        f.textboxcgibin.replaceText("scripts/survey");
        f.comboCgirun.setText("qxrelay.pl");
        f.buttonSave.click();
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    ASSERT_TRUE(fileExists(profile));
    // Three lines in a fixed order, each closed by "\r\n": server, folder, script. The exact
    // comparison also shows that neither user name nor password is written.
    EXPECT_EQ(readBytes(profile), "https://" + relay.hostAndPort() + "\r\nscripts/survey\r\nqxrelay.pl\r\n");

    // A fresh program recalls the profile on opening; Save asks before it replaces the file.
    startWith();
    host.expectMsgBox("Save Profile", "File Already Exists : Webloom_Profile.cfg Overwrite it?", MsgResult::No);
    std::vector<std::string> boxes;
    host.onModal<formDownload>([&](formDownload& f) {
        // Read before anything is clicked, so the values come from the profile being recalled on
        // opening. The password box is empty because the profile has no such line.
        boxes = {f.textboxWebserver.text(), f.textboxcgibin.text(), f.comboCgirun.text(), f.textboxPassword.text()};
        // A value that was never saved. Save is answered with No and leaves the file alone, so
        // Recall must bring back the first server; had the file been replaced, it would return
        // this one.
        f.textboxWebserver.replaceText("other.example");
        f.buttonSave.click();
        f.buttonRecall.click();
        boxes.push_back(f.textboxWebserver.text());
        f.buttonCancel.click();
    });
    ASSERT_TRUE(main().menuUploadToWeb.choose());
    EXPECT_EQ(boxes, std::vector<std::string>({"https://" + relay.hostAndPort(), "scripts/survey", "qxrelay.pl", "",
                                               "https://" + relay.hostAndPort()}));
    // Nothing the program wrote holds the password.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(readBytes(e.path().string()).find("s3cret"), std::string::npos) << e.path();
    }
}

TEST_F(WebExchangeTest, TheWindowOpensHalfItsLoggedOnHeightAboveTheMainWindowsMiddle) {
    start();
    double mainTop = main().top(), mainHeight = main().height();
    std::vector<double> tops;
    for (int loggedOn : {0, -1}) {
        // Sets the flag directly, without a server: only the opening of the window matters here,
        // and it picks its height from this value.
        session->webLoggedOn = static_cast<int16_t>(loggedOn);
        host.onModal<formDownload>([&](formDownload& f) {
            tops.push_back(f.top());
            EXPECT_EQ(f.height(), loggedOn ? formDownload::LoggedOnHeight : formDownload::LoggedOffHeight);
            f.buttonCancel.click();
        });
        ASSERT_TRUE(main().menuDownloadJDB.choose());
    }
    // One expected value for both states, so the top edge does not depend on the height the window
    // opens with. It never goes above the screen: with a main window at 1000 and 2000 high, 1000 +
    // 1000 - 2670 is -670 and becomes 0.
    const double expected = std::max(0.0, mainTop + mainHeight / 2 - 2670);
    EXPECT_EQ(tops, std::vector<double>({expected, expected}));
}

}  // namespace
}  // namespace tabulon_testing
