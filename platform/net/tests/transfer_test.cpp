// The transfer control over the scripted transport: state order, the one-request rule, request
// checks, reading the reply in chunks, and delivery through a form's timer on the test host.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/basic/basic_error.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/net/scripted_transport.h"
#include "platform/net/testing/local_socket.h"
#include "platform/net/tests/scratch_folder.h"
#include "platform/net/transfer.h"
#include "platform/testing/test_host.h"

namespace net {
namespace {

// The length 8 is the size of "READFILE", the body sent with these headers in most tests. With a
// body of another size the request would be refused, as the "wrong length" case shows. The text
// ends in CRLF, so a test can append another header line directly.
const std::string LogOnHeaders = "Content-Type: orvaliscope/read-binary\r\nContent-Length: 8\r\n";
const std::string Url = "http://example.test/cgi-bin/qxrelay?orvaliscope/alice.uaf";

// Joins a Transfer to a scripted transport and records the states it raises. The handler captures
// this, so a Rig must stay where it was built. A test that installs its own onStateChanged
// replaces the recording and has to fill states, and ids if it needs them, itself.
struct Rig {
    Rig() {
        auto script = std::make_unique<ScriptedTransport>();
        // Taken before the move below, which leaves script empty. The pointer does not own the
        // transport and is good only while the transfer keeps it.
        fake = script.get();
        transfer = std::make_unique<Transfer>(std::move(script));
        transfer->onStateChanged = [this](int s) {
            states.push_back(s);
            // Read inside the handler, while the state is being raised, so that states[i] and
            // ids[i] describe the same event even when two requests overlap in one test.
            ids.push_back(transfer->stateRequest());
        };
    }
    // Pumps until the request is over; bounded.
    void run() {
        // The bound turns a request that never ends into failed expectations instead of a hanging
        // test run. A request started from a handler keeps stillExecuting() true, so the same loop
        // carries it to its end too.
        for (int i = 0; i < 100 && transfer->stillExecuting(); ++i) transfer->pump();
    }
    ScriptedTransport* fake = nullptr;
    std::unique_ptr<Transfer> transfer;
    std::vector<int> states;
    std::vector<RequestId> ids;   // the request of each state
};

// Both ends are included: range(1, 3) gives {1, 2, 3}. When from is greater than to the result is
// empty.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// The script names only some states and the transfer fills the gaps: {1, 4, 7} followed by a
// failure comes out as 1 to 7 and then 11. A complete reply runs through 1 to 10 and ends in 12,
// whatever its HTTP status.
TEST(TransferStates, SequencesEndInTwelveOrEleven) {
    struct Case {
        const char* what;
        ScriptedTransport::Reply reply;
        std::vector<int> expected;
    };
    // The full run of a success is 1 to 10, then 12. The 11 is left out because it is the other
    // ending, the one for a failure.
    std::vector<int> ok = range(1, 10);
    ok.push_back(12);
    const Case cases[] = {
        {"success after a few states", {{1, 3, 7}, false, 200, "x", ""}, ok},
        {"success with no state seen", {{}, false, 200, "x", ""}, ok},
        {"error status is still a complete reply", {{1, 2}, false, 500, "<html>", ""}, ok},
        {"refused connection", {{1, 2, 3}, true, 0, "", "refused"}, {1, 2, 3, 11}},
        {"failure before any state", {{}, true, 0, "", "bad"}, {11}},
        {"reset while receiving", {{1, 4, 7}, true, 0, "", "reset"}, {1, 2, 3, 4, 5, 6, 7, 11}},
        {"states reported out of order stay ascending", {{3, 2, 5}, false, 200, "", ""}, ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.fake->queue(c.reply);
        ASSERT_EQ(rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders), ExecuteResult::Started);
        EXPECT_TRUE(rig.states.empty()) << "no state is raised inside execute";
        rig.run();
        EXPECT_EQ(rig.states, c.expected);
        EXPECT_FALSE(rig.transfer->stillExecuting());
        // The last state stays readable after the request is over.
        EXPECT_EQ(rig.transfer->state(), c.expected.back());
        // An error text is expected exactly when the run ends in 11. The 500 reply therefore has
        // none, since it arrived whole.
        EXPECT_EQ(rig.transfer->errorText().empty(), c.expected.back() == 12);
    }
}

// Each pump takes one step of the script. The first reaches 1, the second reaches 4 and raises 2,
// 3 and 4 in order, and the third finds the reply complete and raises the rest up to 12.
TEST(TransferStates, OnePollRaisesOnlyWhatWasReached) {
    Rig rig;
    rig.fake->queueReply(200, "abc", {1, 4});
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.transfer->pump();
    EXPECT_EQ(rig.states, std::vector<int>({1}));
    rig.transfer->pump();
    EXPECT_EQ(rig.states, std::vector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(rig.transfer->stillExecuting());
    EXPECT_EQ(rig.transfer->getChunk(10, ChunkBytes), "") << "nothing to read before 12";
    rig.transfer->pump();
    EXPECT_EQ(rig.states.back(), 12);
    EXPECT_EQ(rig.transfer->responseCode(), 200);
}

// A handler may call pump while an outer pump is still raising states. The inner call must return
// false and raise nothing; otherwise states would come twice or out of order. The 11 states
// counted at the end are 1 to 10 and 12, so none was lost or repeated.
TEST(TransferStates, NestedPumpFromAHandlerRaisesNothing) {
    Rig rig;
    std::vector<int> nested;
    rig.transfer->onStateChanged = [&](int s) {
        rig.states.push_back(s);
        // Limited to state 1 so that nested gets a single entry, with 0 standing for a pump that
        // returned false.
        if (s == 1) nested.push_back(rig.transfer->pump() ? 1 : 0);   // as DoEvents in state 1
    };
    rig.fake->queueReply(200, "abc", {1, 2, 3});
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.run();
    EXPECT_EQ(nested, std::vector<int>({0}));
    EXPECT_EQ(rig.states.back(), 12);
    EXPECT_EQ(rig.states.size(), 11u);
}

// The second call is well formed, with 9 matching "DIRECTORY", so Busy can only come from the
// request already running. It must neither reach the transport nor use up the queued second reply.
TEST(TransferRequests, SecondExecuteWhileOneRunsIsRefused) {
    Rig rig;
    rig.fake->queueReply(200, "first", {1, 2});
    rig.fake->queueReply(200, "second");
    ASSERT_EQ(rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders), ExecuteResult::Started);
    rig.transfer->pump();
    EXPECT_EQ(rig.transfer->execute(Url, "POST", "DIRECTORY",
                                    "Content-Type: orvaliscope/get-directory\r\nContent-Length: 9\r\n"),
              ExecuteResult::Busy);
    rig.run();
    EXPECT_EQ(rig.fake->requests().size(), 1u);
    EXPECT_EQ(rig.transfer->getChunk(100, ChunkBytes), "first") << "the refused call did not disturb the first";
    // Counts 12 instead of looking at the last state, because a refused call is answered with an
    // 11 of its own.
    EXPECT_EQ(std::count(rig.states.begin(), rig.states.end(), 12), 1);
}

// By the time 11 or 12 is raised the transfer must already count as free, or execute inside the
// handler would return Busy. Both endings are tried, and the second request has to finish with its
// own reply.
TEST(TransferRequests, NextRequestMayStartFromTheLastStateHandler) {
    for (int last : {11, 12}) {
        SCOPED_TRACE(last);
        Rig rig;
        if (last == 12)
            rig.fake->queueReply(200, "one");
        else
            rig.fake->queueFailure();
        rig.fake->queueReply(200, "two");
        // Starts as Busy so that the check for Started also fails when the handler never gets to
        // its execute call.
        ExecuteResult second = ExecuteResult::Busy;
        bool started = false;
        rig.transfer->onStateChanged = [&](int s) {
            rig.states.push_back(s);
            // Without the started flag the handler would start a request at every 12, including
            // the one that ends the second request.
            if (s == last && !started) {
                started = true;
                second = rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
            }
        };
        rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
        rig.run();
        EXPECT_EQ(second, ExecuteResult::Started);
        EXPECT_EQ(rig.fake->requests().size(), 2u);
        EXPECT_EQ(rig.transfer->getChunk(100, ChunkText), "two");
    }
}

// A cancelled request ends silently: after the 1 already raised there is neither an 11 nor a 12,
// and a later pump has nothing to do. The transport is told of the cancel once.
TEST(TransferRequests, CancelStopsEvents) {
    Rig rig;
    rig.fake->queueReply(200, "abc", {1, 2, 3});
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.transfer->pump();
    rig.transfer->cancel();
    EXPECT_FALSE(rig.transfer->stillExecuting());
    EXPECT_FALSE(rig.transfer->pump());
    EXPECT_EQ(rig.states, std::vector<int>({1}));
    EXPECT_EQ(rig.fake->cancels(), 1);
}

// The user name and password travel in fields of their own and add no header line. The header text
// is split at its line ends, and the closing CRLF does not produce an empty entry.
TEST(TransferRequests, CredentialsAndHeadersReachTheTransport) {
    Rig rig;
    rig.fake->queueReply(200, "");
    rig.transfer->setUserName("alice");
    rig.transfer->setPassword("s3cret");
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.run();
    ASSERT_EQ(rig.fake->requests().size(), 1u);
    const Request& r = rig.fake->requests()[0];
    EXPECT_EQ(r.url, Url);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "READFILE");
    EXPECT_EQ(r.userName, "alice");
    EXPECT_EQ(r.password, "s3cret");
    EXPECT_EQ(r.headers, std::vector<std::string>({"Content-Type: orvaliscope/read-binary", "Content-Length: 8"}));
}

// A request that fails the checks is not reported inside execute. It occupies the transfer until a
// pump delivers its 11, so a call made in between is Busy even though nothing was sent.
TEST(TransferRequests, UnsendableRequestsEndInElevenAtTheNextLoopPoint) {
    struct Case {
        const char* what;
        std::string url, method, body, headers;
    };
    // Apart from its one defect each row is meant to be sendable, so the refusal points to that
    // defect. "two lengths" repeats the correct value 8, which shows that the repetition itself is
    // refused, while "wrong length" gives 9 for the 8 bytes of "READFILE".
    const Case cases[] = {
        {"raw blank in the tail", "http://h/cgi-bin/qxrelay?orvaliscope/al ice.uaf", "POST", "READFILE", LogOnHeaders},
        {"raw blank in the host", "http://my host/x", "POST", "READFILE", LogOnHeaders},
        {"empty URL", "", "POST", "READFILE", LogOnHeaders},
        {"no scheme separator", "http:/", "POST", "READFILE", LogOnHeaders},
        {"other scheme", "file:///etc/passwd", "GET", "", ""},
        {"other scheme ftp", "ftp://h/x", "POST", "READFILE", LogOnHeaders},
        {"other method", Url, "DELETE", "", ""},
        {"two lengths", Url, "POST", "READFILE", LogOnHeaders + "Content-Length: 8\r\n"},
        {"wrong length", Url, "POST", "READFILE", "Content-Length: 9\r\n"},
        {"expect header", Url, "POST", "READFILE", LogOnHeaders + "Expect: 100-continue\r\n"},
        {"own authorization", Url, "POST", "READFILE", LogOnHeaders + "Authorization: Basic eDp5\r\n"},
        {"header without name", Url, "POST", "READFILE", LogOnHeaders + ": x\r\n"},
        {"line without colon", Url, "POST", "READFILE", "Content-Length 8\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.fake->queueReply(200, "never");
        EXPECT_EQ(rig.transfer->execute(c.url, c.method, c.body, c.headers), ExecuteResult::Invalid);
        // Must be read before the next execute, because a call refused as Busy also gets an id and
        // replaces this one.
        const RequestId invalid = rig.transfer->lastRequest();
        EXPECT_TRUE(rig.states.empty());
        EXPECT_TRUE(rig.transfer->stillExecuting()) << "until its failure is delivered";
        EXPECT_EQ(rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders), ExecuteResult::Busy);
        const RequestId busy = rig.transfer->lastRequest();
        EXPECT_NE(invalid, busy);
        rig.run();
        EXPECT_EQ(rig.states, std::vector<int>({11, 11})) << "the failure, then the refusal of the second";
        // Each 11 carries the id of the call it answers, in the order of the calls, so a handler
        // can tell the two failures apart.
        EXPECT_EQ(rig.ids, std::vector<RequestId>({invalid, busy}));
        EXPECT_TRUE(rig.fake->requests().empty());
        EXPECT_FALSE(rig.transfer->errorText().empty());
    }
}

// Calls prepareRequest directly, without a transfer. A length given by the caller is kept in the
// caller's spelling, and its name is matched without regard to case. If it is absent, a POST gets
// one from the body size, 9 for "DIRECTORY" and 0 for an empty body, and a GET gets none. Bare
// line feeds also separate headers, and blank lines are dropped.
TEST(TransferRequests, ContentLengthIsTheCallersOrAdded) {
    struct Case {
        std::string method, body, headers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"POST", "READFILE", "content-length: 8", {"content-length: 8"}},
        {"POST", "", "Content-Type: orvaliscope/write-text\r\nContent-Length: 0\r\n",
         {"Content-Type: orvaliscope/write-text", "Content-Length: 0"}},
        {"POST", "DIRECTORY", "Content-Type: a/b\n\nX-Other: 1", {"Content-Type: a/b", "X-Other: 1", "Content-Length: 9"}},
        {"post", "", "", {"Content-Length: 0"}},
        {"GET", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        Request r;
        std::string why;
        ASSERT_TRUE(prepareRequest(Url, c.method, c.body, c.headers, r, why)) << why;
        EXPECT_EQ(r.headers, c.expected);
    }
}

// An empty chunk is the end mark, so a reader can loop until it gets one. 300 bytes read by 128
// give 128, 128 and 44; 1024 read by 1024 give one full piece and then the empty one, not a second
// piece.
TEST(TransferChunks, ReadsTheReplyInPiecesUntilEmpty) {
    struct Case {
        std::size_t length;
        int size;
        int kind;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {2049, 2048, ChunkBytes, {2048, 1}},
        {188, 2048, ChunkBytes, {188}},
        {1024, 1024, ChunkText, {1024}},
        {1025, 1024, ChunkBytes, {1024, 1}},
        {300, 128, ChunkText, {128, 128, 44}},
        {0, 128, ChunkText, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " by " << c.size);
        Rig rig;
        std::string body;
        // Counts through the byte values and wraps after 255, so longer bodies hold every value,
        // including the zero byte that would cut a C string short.
        for (std::size_t i = 0; i < c.length; ++i) body += static_cast<char>(i % 256);
        rig.fake->queueReply(200, body);
        rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
        rig.run();
        std::string joined;
        std::vector<std::size_t> pieces;
        // Bounded so that a reply that never runs out ends in a mismatch instead of an endless
        // loop.
        for (int i = 0; i < 100; ++i) {
            std::string chunk = rig.transfer->getChunk(c.size, c.kind);
            if (chunk.empty()) break;
            pieces.push_back(chunk.size());
            joined += chunk;
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(joined, body) << "bytes 0 and 255 come through unchanged";
        EXPECT_EQ(rig.transfer->getChunk(c.size, c.kind), "") << "stays exhausted";
    }
}

// A size of zero, a negative size or the kind 2 returns nothing and leaves the read position
// alone, so the next valid call still starts at "abc".
TEST(TransferChunks, OddArgumentsAndFailuresReadNothing) {
    Rig rig;
    rig.fake->queueReply(200, "abcdef");
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.run();
    EXPECT_EQ(rig.transfer->getChunk(0, ChunkText), "");
    EXPECT_EQ(rig.transfer->getChunk(-5, ChunkBytes), "");
    EXPECT_EQ(rig.transfer->getChunk(3, 2), "");
    EXPECT_EQ(rig.transfer->getChunk(3, ChunkText), "abc") << "the odd calls consumed nothing";

    // "def" of the first reply is still unread here. The failed second request must drop it and
    // the old status 200 as well, so a caller cannot take the earlier reply for the new one.
    rig.fake->queueFailure();
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.run();
    EXPECT_EQ(rig.transfer->getChunk(3, ChunkText), "") << "a failed request has no reply";
    EXPECT_EQ(rig.transfer->responseCode(), 0);
}

// With nothing queued the scripted transport fails the request with a fixed text, so a test that
// forgot its reply ends in 11 and does not wait for one.
TEST(TransferChunks, UnscriptedRequestFails) {
    Rig rig;
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    rig.run();
    EXPECT_EQ(rig.states.back(), 11);
    EXPECT_EQ(rig.transfer->errorText(), "no scripted reply");
}

// A transfer on a form is polled by the form's timer: the host's loop points deliver its states.
class formExchange : public forms::Form {
public:
    // The Form base is built before Inet1, which needs *this as its parent. The handler is set in
    // the body, when states already exists.
    explicit formExchange(forms::Host& host, std::unique_ptr<Transport> t)
        : Form(host, "formExchange"), Inet1(*this, "Inet1", std::move(t)) {
        Inet1.onStateChanged = [this](int s) { states.push_back(s); };
    }
    Transfer Inet1;
    std::vector<int> states;
};

// Nothing calls pump here. The transfer's timer does the polling, so time has to be moved on
// through the host before a state can arrive.
TEST(TransferOnAForm, StatesArriveWhenTheHostAdvances) {
    forms::TestHost host;
    auto script = std::make_unique<ScriptedTransport>();
    ScriptedTransport& fake = *script;
    fake.queueReply(200, "record", {1, 2});
    formExchange form(host, std::move(script));
    form.load();
    form.show();
    ASSERT_EQ(form.Inet1.execute(Url, "POST", "READFILE", LogOnHeaders), ExecuteResult::Started);
    EXPECT_TRUE(form.states.empty());
    // One interval is one poll, and one poll reaches only the first scripted state.
    host.advance(Transfer::PollIntervalMs);
    EXPECT_EQ(form.states, std::vector<int>({1}));
    for (int i = 0; i < 10 && form.Inet1.stillExecuting(); ++i) host.advance(Transfer::PollIntervalMs);
    ASSERT_FALSE(form.states.empty());
    EXPECT_EQ(form.states.back(), 12);
    EXPECT_EQ(form.Inet1.getChunk(2048, ChunkBytes), "record");
    // The timer must stop once the request is over, and -1 is the host's answer when no timer is
    // pending.
    EXPECT_EQ(host.nextTimerDue(), -1) << "no polling while idle";
    form.unload();
}

}  // namespace
}  // namespace net

namespace net {
namespace {

// Characters with a meaning in a URL become % and two upper-case hex digits, so a name cannot end
// the query or start a new part. A percent sign is encoded as well: "d%e" becomes "d%25e". The
// slash survives only with keepSlash, for text that is a path; dots are left alone in both modes.
TEST(UrlParts, EncodingKeepsEachPartWhole) {
    struct Case {
        std::string text;
        bool keepSlash;
        std::string expected;
    };
    const Case cases[] = {
        {"alice", false, "alice"},
        {" bob smith ", false, "%20bob%20smith%20"},
        {"a?b#c&d%e", false, "a%3Fb%23c%26d%25e"},
        {"dir/../x", false, "dir%2F..%2Fx"},
        {"dir/sub file.pos", true, "dir/sub%20file.pos"},
        {"\xFF\x01", false, "%FF%01"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeUrlPart(c.text, c.keepSlash), c.expected) << c.text;
        Request r;
        std::string why;
        // Ties the encoder to the request checks: whatever it produces, an empty part included,
        // must pass the URL rules that refuse a raw blank.
        EXPECT_TRUE(prepareRequest("http://h/s?orvaliscope/" + encodeUrlPart(c.text, c.keepSlash), "POST", "", "", r, why))
            << "an encoded part always makes a URL curl takes";
    }
}

}  // namespace
}  // namespace net

namespace net {
namespace {

namespace fs = std::filesystem;

using testfiles::scratchFolder;
using testfiles::slurp;

// Replaces any earlier content. The stream closes when the function returns, so the bytes can be
// read back straight away.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted because a directory iterator gives no fixed order. It does not descend into subfolders,
// but lists their names like those of files.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The handler cancels its own request at state 3 and starts another while the outer pump is still
// on the stack. That pump must not go on with the old request's states or hand its reply to the
// new one.
TEST(TransferRequests, RequestStartedAfterACancelInAHandlerGetsItsOwnReply) {
    Rig rig;
    rig.fake->queueReply(200, "first", {1, 2, 3, 4});
    rig.fake->queueReply(200, "second");
    RequestId second = 0;
    rig.transfer->onStateChanged = [&](int s) {
        rig.states.push_back(s);
        rig.ids.push_back(rig.transfer->stateRequest());
        // The second request passes through state 3 too. Without the check on second it would
        // cancel itself there and start yet another.
        if (s == 3 && second == 0) {
            rig.transfer->cancel();
            EXPECT_EQ(rig.transfer->execute(Url, "POST", "DIRECTORY", "Content-Length: 9"), ExecuteResult::Started);
            second = rig.transfer->lastRequest();
        }
    };
    rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders);
    // Can be read after execute returns, because no state is raised inside execute and the handler
    // has therefore not yet run.
    const RequestId first = rig.transfer->lastRequest();
    rig.run();
    ASSERT_EQ(rig.fake->requests().size(), 2u) << "the new request was sent";
    EXPECT_EQ(rig.fake->requests()[1].body, "DIRECTORY");
    for (std::size_t i = 0; i < rig.states.size(); ++i) {
        if (rig.ids[i] == first) {
            EXPECT_LE(rig.states[i], 3) << "nothing of the cancelled request after 3";
        }
    }
    EXPECT_EQ(rig.ids.back(), second);
    EXPECT_EQ(rig.states.back(), 12);
    EXPECT_EQ(rig.transfer->getChunk(100, ChunkText), "second");
}

// With a replyFile the received bytes stay apart from the target until saveReply puts them there.
// The caller can look at the status or the first bytes and then save or discard, and an existing
// file survives everything but a save.
TEST(TransferReplyFile, TheReplyTakesTheNameOnlyWhenSaved) {
    fs::path folder = scratchFolder("reply");
    fs::path target = folder / "wave.pos";
    spit(target, "the user's own file");
    struct Case {
        const char* what;
        bool fails;
        int status;
        bool save;
        std::string expected;   // the target afterwards
    };
    // The rows share one target file, so their order matters: the saving row replaces the user's
    // content and has to come last.
    const Case cases[] = {
        {"error page not saved", false, 404, false, "the user's own file"},
        {"cut reply", true, 0, false, "the user's own file"},
        {"accepted and saved", false, 200, true, "reply bytes\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        if (c.fails)
            rig.fake->queueFailure({1, 2, 3, 4, 7});
        else
            rig.fake->queueReply(c.status, "reply bytes\xFF");
        ExecuteOptions options;
        options.replyFile = target.string();
        ASSERT_EQ(rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders, options), ExecuteResult::Started);
        rig.run();
        // Ready means that the reply arrived whole, not that it was a success: the 404 page is
        // ready as well, and the caller decides whether to keep it.
        EXPECT_EQ(rig.transfer->replyFileReady(), !c.fails);
        if (!c.fails) {
            EXPECT_EQ(rig.transfer->getChunk(5, ChunkBytes), "reply") << "readable in chunks from its file";
            EXPECT_EQ(slurp(target), "the user's own file") << "not in place before it is saved";
        }
        if (c.save) {
            EXPECT_TRUE(rig.transfer->saveReply());
            // A second save has nothing left to place and returns false; the checks after it show
            // that the target keeps the saved bytes.
            EXPECT_FALSE(rig.transfer->saveReply()) << "saved once";
        } else {
            rig.transfer->discardReply();
        }
        EXPECT_EQ(slurp(target), c.expected);
        EXPECT_EQ(namesIn(folder), std::vector<std::string>({"wave.pos"})) << "no temporary file is left";
    }
    fs::remove_all(folder);
}

// saveReply(255) drops the run of 255 bytes at the very end of the reply and no others. In the
// last row 4100 of 9100 bytes go, a run longer than several 1024-byte pieces, so stripping piece
// by piece would give the wrong file.
TEST(TransferReplyFile, TrailingBytesAreStrippedFromTheWholeReplyOnly) {
    fs::path folder = scratchFolder("strip");
    std::string inner(5000, 'x');
    inner[1023] = '\xFF';   // a real byte 255 at the end of a 1024-byte piece stays
    struct Case {
        std::string reply, expected;
    };
    const Case cases[] = {
        {"abc\xFF\xFF", "abc"},
        {"abc", "abc"},
        {"\xFF\xFF\xFF", ""},
        {"", ""},
        {inner + std::string(4100, '\xFF'), inner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.size());
        Rig rig;
        rig.fake->queueReply(200, c.reply);
        ExecuteOptions options;
        options.replyFile = (folder / "p.pos").string();
        rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders, options);
        rig.run();
        // Asserted because slurp also returns "" for a file it cannot read; in the rows that
        // expect "" the comparison alone would not notice a failed save.
        ASSERT_TRUE(rig.transfer->saveReply(255));
        EXPECT_EQ(slurp(folder / "p.pos"), c.expected);
    }
    fs::remove_all(folder);
}

// The length comes from the file: 3000 is added when the headers lack it and accepted when they
// agree, while 2999 is refused. An empty file is a valid body of length 0. A body text together
// with a body file is refused, as there can be only one source.
TEST(TransferBodyFile, TheFileIsTheBodyAndItsSizeTheLength) {
    fs::path folder = scratchFolder("body");
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i % 256);
    spit(folder / "up.jdb", bytes);
    spit(folder / "empty.msg", "");
    struct Case {
        std::string file, body, headers;
        ExecuteResult result;
        std::string expectedLength;
    };
    const Case cases[] = {
        {"up.jdb", "", "Content-Type: orvaliscope/write-binary", ExecuteResult::Started, "3000"},
        {"up.jdb", "", "Content-Length: 3000", ExecuteResult::Started, "3000"},
        {"empty.msg", "", "", ExecuteResult::Started, "0"},
        {"up.jdb", "", "Content-Length: 2999", ExecuteResult::Invalid, ""},
        {"missing.pos", "", "", ExecuteResult::Invalid, ""},
        {"", "", "", ExecuteResult::Invalid, ""},   // the folder itself
        {"up.jdb", "and a body", "", ExecuteResult::Invalid, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.headers);
        Rig rig;
        rig.fake->queueReply(200, "OK");
        ExecuteOptions options;
        options.bodyFile = (folder / c.file).string();
        EXPECT_EQ(rig.transfer->execute(Url, "POST", c.body, c.headers, options), c.result);
        rig.run();
        if (c.result != ExecuteResult::Started) {
            EXPECT_TRUE(rig.fake->requests().empty());
            // A refused file is reported like any unsendable request: execute returns Invalid and
            // the 11 follows when the transfer is pumped.
            EXPECT_EQ(rig.states, std::vector<int>({11}));
            continue;
        }
        ASSERT_EQ(rig.fake->requests().size(), 1u);
        const Request& r = rig.fake->requests()[0];
        EXPECT_EQ(r.body, c.file == "up.jdb" ? bytes : "");
        EXPECT_EQ(r.bodySize, c.file == "up.jdb" ? bytes.size() : 0u);
        // Compares the whole header line, so it holds for a length the caller wrote and for one
        // that was added.
        EXPECT_NE(std::find(r.headers.begin(), r.headers.end(), "Content-Length: " + c.expectedLength), r.headers.end());
    }
    fs::remove_all(folder);
}

// A file to send that cannot be read is a local file error, as a reply file that cannot be made:
// the file layer's number for it, and nothing is sent. A pipe, a socket, a device or a folder is
// refused at once, never waited on.
TEST(TransferBodyFile, AFileThatCannotBeReadIsALocalFileError) {
    fs::path folder = scratchFolder("unreadable");
    const std::string pipe = (folder / "pipe.pos").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socketPath = (folder / "sock.pos").string();
    // Kept alive for the whole test, so that the path belongs to a bound socket while it is tried.
    const standin::LocalSocket socket(socketPath);
    ASSERT_TRUE(socket.bound());
    const std::vector<std::string> paths = {pipe, socketPath, "/dev/null", folder.string(),
                                            (folder / "missing.pos").string(), (folder / "gone" / "up.pos").string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // What the file layer says of the file.
        int expected = 0;
        // The expected number is taken from the file layer for each path instead of being written
        // down, so the test demands agreement between the two and not a particular error.
        try {
            files::ByteFile check;
            check.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        } catch (const basic::BasicError& e) {
            expected = e.number();
        }
        // Zero would mean that the file layer opened the path, and the row would then have no
        // error to compare with.
        ASSERT_NE(expected, 0);
        Rig rig;
        rig.fake->queueReply(200, "OK");
        ExecuteOptions options;
        options.bodyFile = path;
        // No Content-Length is given, so a mismatch in length cannot be the cause of the refusal.
        EXPECT_EQ(rig.transfer->execute(Url, "POST", "", "Content-Type: orvaliscope/write-text", options),
                  ExecuteResult::Invalid);
        rig.run();
        EXPECT_TRUE(rig.fake->requests().empty()) << "nothing is sent";
        EXPECT_EQ(rig.states, std::vector<int>({11}));
        EXPECT_EQ(rig.transfer->failure(), Failure::LocalFile);
        EXPECT_EQ(rig.transfer->localFileError(), expected);
    }
    fs::remove_all(folder);
}

// The reply is held until it has its name: when its temporary file goes before it is saved (its
// folder removed, or the file alone), saving says why while the folder is missing and saves the
// whole reply once it is back.
TEST(TransferReplyFile, AReplyWhoseTemporaryFileWentIsSavedWhenTheFolderIsBack) {
    struct Case {
        const char* what;
        bool folderGoes;
        int strip;
    };
    const Case cases[] = {
        {"the folder goes and comes back", true, -1},
        {"the same, trailing bytes stripped", true, 255},
        {"the temporary file alone goes", false, -1},
    };
    // 200005 bytes in all; with stripping the two closing 255 bytes go and 200003 remain.
    const std::string reply = std::string(200000, 'r') + "end\xFF\xFF";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path folder = scratchFolder("gone");
        const fs::path target = folder / "sub" / "wave.pos";
        fs::create_directories(target.parent_path());
        Rig rig;
        rig.fake->queueReply(200, reply);
        ExecuteOptions options;
        options.replyFile = target.string();
        ASSERT_EQ(rig.transfer->execute(Url, "POST", "READFILE", LogOnHeaders, options), ExecuteResult::Started);
        rig.run();
        ASSERT_TRUE(rig.transfer->replyFileReady());
        if (c.folderGoes) {
            fs::remove_all(target.parent_path());
            // Tried twice because a failed save must not use up the reply: the second attempt has
            // to give the same error, and the save after the folder is back still needs all the
            // bytes.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    rig.transfer->saveReply(c.strip);
                    ADD_FAILURE() << "saved into a folder that is not there";
                } catch (const basic::BasicError& e) {
                    EXPECT_EQ(e.number(), basic::err::PathNotFound);
                }
            }
            fs::create_directories(target.parent_path());
        } else {
            // The target does not exist yet, so whatever is in the folder is the transfer's
            // temporary file, and the test need not know its name. namesIn returns a finished
            // list, so nothing is removed while the folder is being iterated.
            for (const std::string& name : namesIn(target.parent_path())) fs::remove(target.parent_path() / name);
        }
        EXPECT_TRUE(rig.transfer->saveReply(c.strip));
        // A strip value of -1 keeps the reply as it came, including its closing 255 bytes.
        EXPECT_EQ(slurp(target), c.strip == 255 ? reply.substr(0, reply.size() - 2) : reply);
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>({"wave.pos"})) << "no temporary file is left";
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace net
