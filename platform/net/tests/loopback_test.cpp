// The libcurl transfer against the loopback stand-ins of the relay script and the posting script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/net/testing/posting_stand_in.h"
#include "platform/net/testing/relay_stand_in.h"
#include "platform/net/tests/scratch_folder.h"
#include "platform/net/transfer.h"
#include "platform/testing/test_host.h"

namespace net {
namespace {

using standin::Account;
using standin::RelayStandIn;

// Both lines end in CR LF, so the text can go to execute() as it is. The caller passes the length,
// which has to match the body: 8 for "READFILE", 9 for "DIRECTORY".
std::string headersFor(const std::string& type, std::size_t length) {
    return "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(length) + "\r\n";
}

// Each test gets a server of its own on a fresh port, and a Transfer signed in as alice. The usual
// order is post(), which starts a request, then run(), which pumps it to its end, then the checks
// on states, response code and chunks. Nothing advances between those calls unless a test pumps.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        // Loopback requests never go through a proxy the environment may name.
        setenv("no_proxy", "127.0.0.1", 1);
        // libcurl looks at both spellings of this variable, so both are set.
        setenv("NO_PROXY", "127.0.0.1", 1);
        relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
        relay.addAccount({"bob smith", "pw", 0, 1, "bobdir"});
        relay.addAccount({"orvaliscope", "x", 1, 1, "root"});
        transfer.setUserName("alice");
        transfer.setPassword("s3cret");
        // The list grows over all requests of a test. post() empties it, but a test that calls
        // execute() directly a second time has to clear it first.
        transfer.onStateChanged = [this](int s) { states.push_back(s); };
    }

    // Polls until the request is over: bounded in count and in time.
    void run() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A turn sleeps at least 1 ms, so 20000 turns take 20 s or more and the ten-second clock
        // normally ends the loop first. The count is a second bound.
        for (int i = 0; i < 20000 && transfer.stillExecuting() && std::chrono::steady_clock::now() < until; ++i) {
            transfer.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only the function it stands in: after a timeout run() returns
        // and the calling test goes on to its next line.
        ASSERT_FALSE(transfer.stillExecuting()) << "the request did not end in time";
    }

    // Pumps until `reached` holds or ten seconds pass; the caller checks which.
    template <class Condition>
    void pumpUntil(Condition reached) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reached() && std::chrono::steady_clock::now() < until) {
            transfer.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Works on the fixture's transfer and relay, and derives Content-Length from the body. The
    // tail goes into the URL unencoded, so a blank has to be written as %20 by the caller, as in
    // "bob%20smith.uaf".
    ExecuteResult post(const std::string& tail, const std::string& type, const std::string& body) {
        states.clear();
        return transfer.execute(relay.url(tail), "POST", body, headersFor(type, body.size()));
    }

    // Takes chunks of at most `size` until an empty one marks the end, and joins them. `pieces`
    // receives the length of each chunk, so a test can check how the reply was split. The loop
    // count ends the reading even if no empty chunk ever came.
    std::string readAll(int size, int kind, std::vector<std::size_t>* pieces = nullptr) {
        std::string all;
        for (int i = 0; i < 100000; ++i) {
            std::string c = transfer.getChunk(size, kind);
            if (c.empty()) break;
            if (pieces) pieces->push_back(c.size());
            all += c;
        }
        return all;
    }

    void expectSuccessStates() {
        // A complete reply passes through every state from 1 to 10 and ends in 12; 11, the failure
        // state, is skipped. An HTTP error status such as 401 or 500 counts as a complete reply
        // too.
        std::vector<int> ok = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
        EXPECT_EQ(states, ok);
    }
    // How far a failed request got is left open: {11} passes as well as {1, 2, 3, 11}. What is
    // fixed is that the states rise strictly, 11 comes last, and the one before it is at most 10.
    void expectFailureStates() {
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), 11);
        for (std::size_t i = 1; i < states.size(); ++i) EXPECT_LT(states[i - 1], states[i]);
        EXPECT_LE(states.size() >= 2 ? states[states.size() - 2] : 0, 10);
    }

    // Declared before the transfer, and members are destroyed in reverse order, so the transfer is
    // gone before the server it talks to shuts down.
    RelayStandIn relay;
    Transfer transfer;
    std::vector<int> states;
};

TEST_F(Loopback, LogOnFetchesTheAccountRecord) {
    ASSERT_EQ(post("alice.uaf", "orvaliscope/read-binary", "READFILE"), ExecuteResult::Started);
    run();
    expectSuccessStates();
    EXPECT_EQ(transfer.responseCode(), 200);
    std::vector<std::size_t> pieces;
    std::string record = readAll(2048, ChunkBytes, &pieces);
    ASSERT_EQ(record.size(), 188u);
    // A chunk size of 2048 is more than the record's 188 bytes, so the whole record comes as one
    // piece.
    EXPECT_EQ(pieces, std::vector<std::size_t>({188}));
    // Both privileges are 16-bit values with the low byte first, at 73 and 75, so 1 and 1 read 01
    // 00 01 00. The length 4 is given because the text contains zero bytes, at which a plain
    // literal would end.
    EXPECT_EQ(record.substr(73, 4), std::string("\x01\x00\x01\x00", 4));
    EXPECT_EQ(record.substr(98, 10), std::string(10, '\0')) << "the password field is zeros";
    // The directory field is 40 characters wide and filled up with blanks, so only its first 8 are
    // compared.
    EXPECT_EQ(record.substr(148, 8), "alicedir");
    EXPECT_EQ(record.find("s3cret"), std::string::npos);
}

// A refusal is still a complete reply: whatever the status, the states run to 12 and the page can
// be read. 401 means the credentials match no account that may sign in; 403 means they match, but
// the record asked for belongs to another user.
TEST_F(Loopback, CredentialsAreChecked) {
    struct Case {
        const char* user;
        const char* password;
        std::string tail;
        int status;
    };
    const Case cases[] = {
        {"alice", "s3cret", "alice.uaf", 200},
        {"alice", "wrong", "alice.uaf", 401},
        {"alice", "", "alice.uaf", 401},
        {"", "", "alice.uaf", 401},
        {"Alice", "s3cret", "alice.uaf", 401},
        {"alice", "s3cret", "bob%20smith.uaf", 403},
        {"orvaliscope", "x", "orvaliscope.uaf", 401},
        {"bob smith", "pw", "bob%20smith.uaf", 200},
        {"alice", "wrong", "alicedir/dir.jdb", 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.tail);
        transfer.setUserName(c.user);
        transfer.setPassword(c.password);
        // The type and the body together name the operation, so both are chosen by the same test
        // on the tail.
        std::string type = c.tail.ends_with(".uaf") ? "orvaliscope/read-binary" : "orvaliscope/get-directory";
        post(c.tail, type, c.tail.ends_with(".uaf") ? "READFILE" : "DIRECTORY");
        run();
        expectSuccessStates();
        EXPECT_EQ(transfer.responseCode(), c.status);
        std::string body = readAll(2048, ChunkText);
        if (c.status != 200) {
            // Both directory names involved, "alicedir" and "bobdir", contain "dir", so this one
            // search catches either of them in an error page.
            EXPECT_EQ(body.find("dir"), std::string::npos) << "no user data in a refusal: " << body;
            EXPECT_NE(body.find("<html>"), std::string::npos);
        }
    }
}

// Checks what the server received, not what was passed to execute(). Counting the headers matters
// because the caller's header text and libcurl can each supply a Content-Length or Content-Type,
// and a second copy must not go out.
TEST_F(Loopback, RequestHeadersOnTheWire) {
    struct Case {
        std::string tail, type, body;
    };
    std::string big(2 * 1024 * 1024 + 7, 'b');   // large enough that curl would otherwise ask to continue
    // The empty upload is there because a body of no bytes still has to announce a Content-Length
    // of 0.
    const Case cases[] = {
        {"alice.uaf", "orvaliscope/read-binary", "READFILE"},
        {"alicedir/dir.pos", "orvaliscope/get-directory", "DIRECTORY"},
        {"alicedir/empty.msg", "orvaliscope/write-text", ""},
        {"alicedir/big.jdb", "orvaliscope/write-binary", big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        post(c.tail, c.type, c.body);
        run();
        EXPECT_EQ(transfer.responseCode(), 200);
        auto seen = relay.requests();
        ASSERT_FALSE(seen.empty());
        const auto& r = seen.back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.count("Content-Length"), 1);
        EXPECT_EQ(r.header("Content-Length"), std::to_string(c.body.size()));
        EXPECT_EQ(r.count("Expect"), 0);
        EXPECT_EQ(r.count("Content-Type"), 1);
        EXPECT_EQ(r.header("Content-Type"), c.type);
        EXPECT_EQ(r.count("Authorization"), 1);
        EXPECT_EQ(r.header("Authorization"), "Basic " + standin::base64Encode("alice:s3cret"));
        EXPECT_EQ(r.body.size(), c.body.size());
        EXPECT_EQ(r.target.find("s3cret"), std::string::npos);
    }
    EXPECT_EQ(relay.file("alicedir", "big.jdb"), big);
    // file() returns an optional, so this tells a stored file of no bytes from a file that was
    // never stored.
    EXPECT_EQ(relay.file("alicedir", "empty.msg"), "");
}

TEST_F(Loopback, UploadIsStoredUnderTheBaseNameOnly) {
    post("alicedir/sub/inner/report.txt", "orvaliscope/write-text", "hello\r\n");
    run();
    EXPECT_EQ(transfer.responseCode(), 200);
    EXPECT_EQ(relay.fileNames("alicedir"), std::vector<std::string>({"report.txt"}));
    EXPECT_EQ(relay.file("alicedir", "report.txt"), "hello\r\n");

    transfer.setUserName("bob smith");   // no upload privilege
    transfer.setPassword("pw");
    post("bobdir/x.pos", "orvaliscope/write-text", "x");
    run();
    EXPECT_EQ(transfer.responseCode(), 403);
    // The privilege is checked before the file is stored, so a 403 leaves the directory empty.
    EXPECT_TRUE(relay.fileNames("bobdir").empty());
}

TEST_F(Loopback, DirectoryListsFollowTheHooks) {
    relay.putFile("alicedir", "alpha.jdb", "1");
    // The extension is matched without regard to case, so this file is listed under .jdb as well.
    // Its last four characters are cut off, which leaves "beta gamma".
    relay.putFile("alicedir", "beta gamma.JDB", "2");
    relay.putFile("alicedir", "delta.pos", "3");
    struct Case {
        RelayStandIn::LineEnd end;
        bool bare;
        std::string tail, expected;
    };
    const Case cases[] = {
        {RelayStandIn::LineEnd::CRLF, false, "alicedir/dir.jdb", "alpha\r\nbeta gamma\r\n"},
        {RelayStandIn::LineEnd::CR, false, "alicedir/dir.jdb", "alpha\rbeta gamma\r"},
        {RelayStandIn::LineEnd::LF, true, "alicedir/dir.jdb", "alpha\nbeta gamma"},
        {RelayStandIn::LineEnd::CRLF, false, "alicedir/dir.pos", "delta\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both hooks stay set until changed, so each case sets both and none inherits from the one
        // before.
        relay.setListLineEnd(c.end);
        relay.setLastNameWithoutLineEnd(c.bare);
        post(c.tail, "orvaliscope/get-directory", "DIRECTORY");
        run();
        EXPECT_EQ(transfer.responseCode(), 200);
        EXPECT_EQ(readAll(128, ChunkText), c.expected);
    }
}

TEST_F(Loopback, DownloadsComeByteForByteInChunks) {
    // One byte more than a chunk of 1024, so the split falls inside the run of 0xFF bytes: two end
    // the first chunk and the third is all of the second. Reading as text must neither drop nor
    // change them.
    std::string posting(1025, 'p');
    posting[1022] = '\xFF';
    posting[1023] = '\xFF';   // ends the first 1024-byte chunk
    posting[1024] = '\xFF';
    std::string jdb;
    // Runs through all 256 byte values, zero, CR and LF included, four times and then one byte
    // more.
    for (int i = 0; i < 1025; ++i) jdb += static_cast<char>(i % 256);
    relay.putFile("alicedir", "wave one.pos", posting);
    relay.putFile("alicedir", "s.jdb", jdb);
    struct Case {
        std::string tail, type, expected;
        int kind;
    };
    const Case cases[] = {
        {"alicedir/wave%20one.pos", "orvaliscope/read-text", posting, ChunkText},
        {"alicedir/s.jdb", "orvaliscope/read-binary", jdb, ChunkBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        post(c.tail, c.type, "READFILE");
        run();
        expectSuccessStates();
        std::vector<std::size_t> pieces;
        EXPECT_EQ(readAll(1024, c.kind, &pieces), c.expected);
        // 1025 bytes in chunks of 1024 give 1024 and 1, for text as well as for bytes.
        EXPECT_EQ(pieces, std::vector<std::size_t>({1024, 1}));
    }
    EXPECT_EQ(relay.requests().back().tail, "alicedir/s.jdb");
    EXPECT_EQ(relay.requests().front().tail, "alicedir/wave one.pos");
}

TEST_F(Loopback, ErrorPagesAreCompleteRepliesWithTheirStatus) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        // The hook answers one request only and does so before it looks at path or credentials, so
        // each round has to set it again.
        relay.failNext(status);
        post("alice.uaf", "orvaliscope/read-binary", "READFILE");
        run();
        expectSuccessStates();
        EXPECT_EQ(transfer.responseCode(), status);
        EXPECT_EQ(readAll(2048, ChunkBytes).rfind("<html>", 0), 0u);
    }
    post("alicedir/missing.jdb", "orvaliscope/read-binary", "READFILE");
    run();
    EXPECT_EQ(transfer.responseCode(), 404);
}

// The transfer passes on a reply of any length as it came. Here the record ends at byte 100, ahead
// of the directory field at 148, so judging the length is left to whoever reads the record.
TEST_F(Loopback, ShortAccountRecordHook) {
    relay.setRecordLength(100);
    post("alice.uaf", "orvaliscope/read-binary", "READFILE");
    run();
    EXPECT_EQ(readAll(2048, ChunkBytes).size(), 100u);
}

TEST_F(Loopback, DroppedConnectionFails) {
    relay.dropNextReply();
    post("alice.uaf", "orvaliscope/read-binary", "READFILE");
    run();
    expectFailureStates();
    // The 16 bytes that did arrive are not handed out: a failed request has no reply to read.
    EXPECT_EQ(readAll(2048, ChunkBytes), "");
    EXPECT_FALSE(transfer.errorText().empty());
    EXPECT_EQ(transfer.errorText().find("s3cret"), std::string::npos);

    post("alice.uaf", "orvaliscope/read-binary", "READFILE");   // the next request works again
    run();
    expectSuccessStates();
}

TEST_F(Loopback, SecondRequestDuringASlowReplyIsRefused) {
    // The server holds its reply until the second request has been refused: the first request is
    // surely still running then, however slowly the machine goes.
    relay.holdReplies();
    ASSERT_EQ(post("alice.uaf", "orvaliscope/read-binary", "READFILE"), ExecuteResult::Started);
    // Has to be read before the second execute(), since a refused request gets an id as well and
    // lastRequest() then returns that one.
    const RequestId first = transfer.lastRequest();
    std::vector<std::pair<RequestId, int>> seen;
    // Replaces the fixture's callback, so from here on the states go to `seen` together with the
    // request they belong to. stateRequest() is asked inside the callback, while the state is
    // being raised.
    transfer.onStateChanged = [&](int s) { seen.emplace_back(transfer.stateRequest(), s); };
    pumpUntil([&] { return relay.heldRequests() == 1; });
    ASSERT_EQ(relay.heldRequests(), 1) << "the request never reached the server";
    ASSERT_TRUE(transfer.stillExecuting());
    EXPECT_EQ(transfer.execute(relay.url("alicedir/dir.jdb"), "POST", "DIRECTORY",
                               headersFor("orvaliscope/get-directory", 9)),
              ExecuteResult::Busy);
    const RequestId refused = transfer.lastRequest();
    relay.releaseReplies();
    run();
    std::vector<int> ofFirst, ofRefused;
    // Everything not raised for the first request lands in ofRefused, whatever its id. The count
    // further down makes sure no third id was among them.
    for (const auto& [id, s] : seen) (id == first ? ofFirst : ofRefused).push_back(s);
    EXPECT_EQ(ofRefused, std::vector<int>({11})) << "the refusal is raised for the refused request";
    EXPECT_EQ(ofFirst.back(), 12) << "the running request goes on";
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first != first && e.first != refused; }), 0);
    EXPECT_EQ(transfer.responseCode(), 200);
    EXPECT_EQ(readAll(2048, ChunkBytes).size(), 188u);
    // The refused request never reached the server.
    EXPECT_EQ(relay.requests().size(), 1u);
}

TEST_F(Loopback, UnreachableServerAndUnparsableUrlFail) {
    int closedPort;
    {
        // A short-lived server supplies the port number: the system had it free, and once the
        // block ends nothing of this test listens there.
        RelayStandIn gone;
        closedPort = gone.port();
    }
    states.clear();
    // An unreachable server does not show in the return value. The request starts, and the failure
    // arrives later as state 11.
    ASSERT_EQ(transfer.execute("http://127.0.0.1:" + std::to_string(closedPort) + "/cgi-bin/qxrelay?orvaliscope/alice.uaf",
                               "POST", "READFILE", headersFor("orvaliscope/read-binary", 8)),
              ExecuteResult::Started);
    run();
    expectFailureStates();

    // A user name typed with a blank, sent unencoded.
    EXPECT_EQ(post("bob smith.uaf", "orvaliscope/read-binary", "READFILE"), ExecuteResult::Invalid);
    run();
    EXPECT_EQ(states, std::vector<int>({11}));
    EXPECT_TRUE(relay.requests().empty());
}

namespace fs = std::filesystem;

using testfiles::slurp;

fs::path scratch(const std::string& name) { return testfiles::scratchFolder("loopback_" + name); }

TEST_F(Loopback, FilesGoOutAndComeInByteForByte) {
    fs::path folder = scratch("files");
    std::string bytes;
    // 7 and 256 have no common factor, so the bytes pass through all 256 values before they
    // repeat: 0, 7, 14 and so on. A lost or shifted block would therefore show in the comparison.
    for (int i = 0; i < 3 * 1024 * 1024 + 5; ++i) bytes += static_cast<char>((i * 7) % 256);
    {
        // The inner block closes the stream, so all bytes are in the file before the transfer
        // opens it.
        std::ofstream out(folder / "big.jdb", std::ios::binary);
        out << bytes;
    }
    ExecuteOptions up;
    up.bodyFile = (folder / "big.jdb").string();
    // The body argument is empty and no Content-Length is given, because the body comes from the
    // file. The server must still receive its size, 3145733, as the length.
    ASSERT_EQ(transfer.execute(relay.url("alicedir/big.jdb"), "POST", "", "Content-Type: orvaliscope/write-binary", up),
              ExecuteResult::Started);
    run();
    expectSuccessStates();
    EXPECT_EQ(transfer.responseCode(), 200);
    EXPECT_EQ(relay.requests().back().header("Content-Length"), std::to_string(bytes.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(relay.file("alicedir", "big.jdb") == bytes) << "stored byte for byte";

    ExecuteOptions down;
    down.replyFile = (folder / "back.jdb").string();
    states.clear();
    ASSERT_EQ(transfer.execute(relay.url("alicedir/big.jdb"), "POST", "READFILE",
                               headersFor("orvaliscope/read-binary", 8), down),
              ExecuteResult::Started);
    run();
    expectSuccessStates();
    EXPECT_EQ(transfer.replySize(), bytes.size());
    // A finished download is not yet at its target path; saveReply() puts it there.
    EXPECT_FALSE(fs::exists(folder / "back.jdb"));
    ASSERT_TRUE(transfer.saveReply());
    EXPECT_TRUE(slurp(folder / "back.jdb") == bytes);
    fs::remove_all(folder);
}

TEST_F(Loopback, ACutReplyLeavesNoFile) {
    fs::path folder = scratch("cut");
    relay.putFile("alicedir", "s.jdb", std::string(5000, 's'));
    relay.dropNextReply();
    ExecuteOptions down;
    down.replyFile = (folder / "s.jdb").string();
    post("alicedir/s.jdb", "orvaliscope/read-binary", "READFILE");
    transfer.cancel();
    // Drops whatever the cancelled request raised, so the check below sees only the states of the
    // download into the file.
    states.clear();
    transfer.execute(relay.url("alicedir/s.jdb"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8), down);
    run();
    expectFailureStates();
    EXPECT_FALSE(transfer.saveReply());
    EXPECT_TRUE(fs::is_empty(folder)) << "neither the target nor a temporary file";
    fs::remove_all(folder);
}

TEST_F(Loopback, AServerThatStopsAnsweringEndsInElevenAndCancelStopsARequest) {
    // The second argument is the time without an answer, in milliseconds, after which the request
    // is given up. At 200 the test need not wait long for it.
    Transfer quick(makeCurlTransport(30000, 200));
    quick.setUserName("alice");
    quick.setPassword("s3cret");
    std::vector<int> seen;
    quick.onStateChanged = [&](int s) { seen.push_back(s); };
    relay.holdReplies();
    ASSERT_EQ(quick.execute(relay.url("alice.uaf"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8)),
              ExecuteResult::Started);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (quick.stillExecuting() && std::chrono::steady_clock::now() < until) {
        quick.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(quick.stillExecuting());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 11);
    EXPECT_EQ(quick.errorText(), "the server stopped answering");

    // Cancel while the server holds the reply: nothing more is raised, and the next request runs.
    seen.clear();
    quick.execute(relay.url("alice.uaf"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8));
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Two, not one: the handler of the first request is still waiting in the server although its
    // client gave up, so the second request brings the count to 2.
    while (relay.heldRequests() < 2 && std::chrono::steady_clock::now() < until) {
        quick.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    quick.cancel();
    std::size_t raised = seen.size();
    // With the request cancelled, pump() has nothing to drive and returns false.
    EXPECT_FALSE(quick.pump());
    EXPECT_EQ(seen.size(), raised);
    // Lets both waiting handlers go and ends the hold, so the third request is answered without
    // waiting.
    relay.releaseReplies();
    seen.clear();
    quick.execute(relay.url("alice.uaf"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8));
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (quick.stillExecuting() && std::chrono::steady_clock::now() < until) {
        quick.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 12);
    EXPECT_EQ(quick.responseCode(), 200);
}

TEST(LoopbackTls, HttpsNeedsATrustedCertificate) {
    setenv("no_proxy", "127.0.0.1", 1);
    const std::string dir = NET_TEST_CERT_DIR;
    RelayStandIn relay("/cgi-bin/qxrelay", {dir + "/loopback_cert.pem", dir + "/loopback_key.pem"});
    relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
    ASSERT_EQ(relay.url("alice.uaf").rfind("https://", 0), 0u);
    struct Case {
        std::string trusted;
        int lastState;
    };
    // Both cases talk to the same server and differ only in the certificate trusted. The
    // certificate is its own proof here: naming the server's file is enough to complete the
    // request.
    const Case cases[] = {
        {"", 11},                                  // the system's certificates do not know it
        {dir + "/loopback_cert.pem", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trusted);
        Transfer t;
        t.setUserName("alice");
        t.setPassword("s3cret");
        t.setTrustedCertificateFile(c.trusted);
        t.execute(relay.url("alice.uaf"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (t.stillExecuting() && std::chrono::steady_clock::now() < until) {
            t.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(t.state(), c.lastState) << t.errorText();
        if (c.lastState == 12) {
            EXPECT_EQ(t.responseCode(), 200);
            EXPECT_EQ(t.getChunk(2048, ChunkBytes).size(), 188u);
        }
    }
}

// Each failure the user can act on is named: an untrusted certificate, a server that stops
// answering, a reply cut short or too large, a file to send that cannot be read (a named pipe is
// refused at once, not waited on), a server that cannot be reached.
TEST(LoopbackFailures, EachFailureSaysWhy) {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    const std::string dir = NET_TEST_CERT_DIR;
    const fs::path folder = scratch("failures");
    const std::string pipe = (folder / "pipe.pos").string();
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does here. A transfer that simply opened it would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int closedPort;
    {
        RelayStandIn gone;
        closedPort = gone.port();
    }
    // `failure` stands last and has no default, so each row spells out all the fields before it. A
    // new field with a default therefore still has to be added to every row.
    struct Case {
        const char* what;
        std::function<void(RelayStandIn&)> prepare;
        std::string trusted;          // the certificate file trusted ("" = the system's)
        int stallMs = 60000;
        // The largest reply accepted, in bytes. The record has 188, so a limit of 100 refuses it,
        // while the rows with 0 let it through.
        std::uint64_t replyLimit = 0;
        std::string tail = "alice.uaf";
        std::string bodyFile;
        bool unreachable = false;
        Failure failure;
    };
    const std::string cert = dir + "/loopback_cert.pem";
    // The last row is the control: the same server and account with nothing disturbed must report
    // no failure. The other rows depart from it only in what their failure needs.
    const std::vector<Case> cases = {
        {"certificate not trusted", nullptr, "", 60000, 0, "alice.uaf", "", false, Failure::Untrusted},
        {"no reply", [](RelayStandIn& r) { r.holdReplies(); }, cert, 200, 0, "alice.uaf", "", false, Failure::NoReply},
        {"reply cut short", [](RelayStandIn& r) { r.dropNextReply(); }, cert, 60000, 0, "alice.uaf", "", false,
         Failure::CutShort},
        {"reply too large", nullptr, cert, 60000, 100, "alice.uaf", "", false, Failure::TooLarge},
        {"file to send not readable", nullptr, cert, 60000, 0, "alicedir/up.pos", pipe, false, Failure::LocalFile},
        {"server not reachable", nullptr, cert, 60000, 0, "alice.uaf", "", true, Failure::Unreachable},
        {"success", nullptr, cert, 60000, 0, "alice.uaf", "", false, Failure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each row, so a hold or a drop set by one cannot reach the next.
        RelayStandIn relay("/cgi-bin/qxrelay", {dir + "/loopback_cert.pem", dir + "/loopback_key.pem"});
        relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
        if (c.prepare) c.prepare(relay);
        Transfer t(makeCurlTransport(30000, c.stallMs, c.replyLimit));
        t.setUserName("alice");
        t.setPassword("s3cret");
        t.setTrustedCertificateFile(c.trusted);
        ExecuteOptions options;
        options.bodyFile = c.bodyFile;
        const std::string url = c.unreachable ? "https://127.0.0.1:" + std::to_string(closedPort) +
                                                    "/cgi-bin/qxrelay?orvaliscope/alice.uaf"
                                              : relay.url(c.tail);
        // When a file is to be sent, the body argument stays empty and the headers carry no
        // length, as the bytes would come from the file.
        t.execute(url, "POST", c.bodyFile.empty() ? "READFILE" : "",
                  c.bodyFile.empty() ? headersFor("orvaliscope/read-binary", 8) : "Content-Type: orvaliscope/write-text\r\n",
                  options);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (t.stillExecuting() && std::chrono::steady_clock::now() < until) {
            t.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(t.stillExecuting());
        EXPECT_EQ(t.state(), c.failure == Failure::None ? 12 : 11) << t.errorText();
        EXPECT_EQ(t.failure(), c.failure) << t.errorText();
        // Has no effect in rows that hold nothing. Where a handler waits, it lets it finish now
        // instead of after its 20 s limit.
        relay.releaseReplies();
    }
    fs::remove_all(folder);
}

// Real requests through a form's timer on the test host: virtual time drives the polling.
class formExchange : public forms::Form {
public:
    explicit formExchange(forms::Host& host) : Form(host, "formExchange") {
        Inet1.onStateChanged = [this](int s) { states.push_back(s); };
    }
    // Built with the form and a name, this Transfer is polled by a timer of the form, so the test
    // never calls pump() itself.
    Transfer Inet1{*this, "Inet1"};
    std::vector<int> states;
};

TEST_F(Loopback, FormTimerDeliversRealReplies) {
    forms::TestHost host;
    formExchange form(host);
    form.load();
    form.show();
    form.Inet1.setUserName("alice");
    form.Inet1.setPassword("s3cret");
    form.Inet1.execute(relay.url("alice.uaf"), "POST", "READFILE", headersFor("orvaliscope/read-binary", 8));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 20000 && form.Inet1.stillExecuting() && std::chrono::steady_clock::now() < until; ++i) {
        // One poll interval of virtual time lets the timer fire. The real sleep after it is needed
        // too, because the server runs on its own thread in real time and virtual time does not
        // speed it up.
        host.advance(Transfer::PollIntervalMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(form.states, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(form.Inet1.getChunk(2048, ChunkBytes).size(), 188u);
    form.unload();
}

TEST(PostingStandIn, AppendsOneLinePerPost) {
    setenv("no_proxy", "127.0.0.1", 1);
    // The process id in the name keeps test runs that overlap out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("net_posting_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        standin::PostingStandIn server(folder.string());
        Transfer t;
        const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
        for (const std::string body : {"QS1=2&SAC=abc", "QS1=3&Comments=a+b"}) {
            ASSERT_EQ(t.execute(server.url("surveys/web/wave1"), "POST", body, type), ExecuteResult::Started);
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; i < 20000 && t.stillExecuting() && std::chrono::steady_clock::now() < until; ++i) {
                t.pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(t.state(), StateComplete);
            EXPECT_EQ(t.responseCode(), 200);
        }
        EXPECT_EQ(server.posts(), 2);
    }
    // Opened as binary so that the CR LF at the end of each line is compared as written.
    std::ifstream in(folder / "wave1.pos", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The bodies are stored as sent, without decoding: "a+b" keeps its plus sign. The lines stand
    // in the order of the posts, as each one is appended.
    EXPECT_EQ(text.str(),
              "QS1=2&SAC=abc&IPA=127.0.0.1&IPS=127.0.0.1\r\n"
              "QS1=3&Comments=a+b&IPA=127.0.0.1&IPS=127.0.0.1\r\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace net
