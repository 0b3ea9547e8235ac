#pragma once
// The internet transfer control: one HTTP request at a time, started by execute() and running in
// the background, its progress reported through onStateChanged on the program's thread.
//
//   net::Transfer Inet1{*this, "Inet1"};              // a member of the form
//   Inet1.setUserName(user);  Inet1.setPassword(password);
//   Inet1.onStateChanged = [this](int state) { if (state == net::StateComplete) readReply(); };
//   Inet1.execute(url, "POST", "READFILE",
//                 "Content-Type: orvaliscope/read-binary\r\nContent-Length: 8\r\n");
//   ... in the handler of state 12:  for (;;) { auto c = Inet1.getChunk(2048, 1); if (c.empty()) break; ... }
//
// States, each raised at most once per request and in ascending order: 1 looking up the host,
// 2 host found, 3 connecting, 4 connected, 5 sending, 6 sent, 7 receiving, 8 reply received,
// 9 disconnecting, 10 disconnected, then 12 (complete, readable) or 11 (failed) as the last one.
// States the transport passes too quickly to see are filled in, so a success always raises 1..10
// and 12; a failure raises the states reached and then 11.
//
// Delivery: the transfer is polled at loop points. On a form a hidden timer of that form polls it
// every few milliseconds while a request runs (so the host's main loop, modal loops, DoEvents and
// the test host's advance() deliver the states); a transfer without a form is polled by calling
// pump(). States are never raised from inside execute(), and not from a nested pump() that a
// state handler causes (DoEvents in a handler): those wait for the next loop point.
//
// Requests: the method is "GET" or "POST"; the headers are the caller's lines, separated by CR LF
// (a trailing line end is fine). The caller's Content-Length is sent as the only one and must
// equal the body's length; without one, the transfer adds it for a POST. "Expect: 100-continue"
// is never sent. Credentials go as HTTP basic authentication with every request, unasked; they
// appear in nothing the transfer reports.
//
// Every execute() gives its request a number (lastRequest()); while a state is raised,
// stateRequest() names the request it belongs to, so a handler can tell the reply it waits for
// from a late one. A request refused because another runs raises state 11 for its own number at
// the next loop point; the running request goes on undisturbed.
//
// Large bodies and replies stay out of memory: ExecuteOptions::bodyFile sends a file as it is
// read, and ExecuteOptions::replyFile writes the reply as it arrives into a temporary file in the
// folder of the given path. That file takes the path's name, exactly as spelt, only through
// saveReply(), which the caller calls after judging the status; otherwise it is deleted, so an
// error page or a cut reply never replaces a file. A temporary file that cannot be created, like
// a body file that cannot be read, fails the request with Failure::LocalFile before anything is
// sent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/event.h"
#include "platform/net/transport.h"

namespace forms { class Form; class Timer; }

namespace net {

enum TransferState {
    StateNone = 0,
    StateResolving = 1,
    StateResolved = 2,
    StateConnecting = 3,
    StateConnected = 4,
    StateRequesting = 5,
    StateRequestSent = 6,
    StateReceiving = 7,
    StateResponseReceived = 8,
    StateDisconnecting = 9,
    StateDisconnected = 10,
    StateError = 11,
    StateComplete = 12,
};

// getChunk kinds.
enum ChunkKind { ChunkText = 0, ChunkBytes = 1 };

enum class ExecuteResult {
    Started,    // running; 12 or 11 will follow
    Busy,       // refused: another request runs; state 11 for this call follows at the next
                // loop point, and the running request goes on
    Invalid,    // refused: the URL, method or headers cannot be sent; state 11 follows at the
                // next loop point (so a caller that ignores the result still sees the failure)
};

using RequestId = std::uint64_t;

struct ExecuteOptions {
    // The body is this file, read as it is sent (the body argument must then be empty). A
    // Content-Length the caller gives must equal the file's size; without one it is added.
    std::string bodyFile;
    // The reply is written to a temporary file in this path's folder; saveReply() renames it to
    // this path.
    std::string replyFile;
};

class Transfer {
public:
    // A transfer polled by a timer of `form` (named `name`), over libcurl unless a transport is
    // given.
    Transfer(forms::Form& form, std::string name, std::unique_ptr<Transport> transport = nullptr);
    // A transfer without a form: the owner calls pump().
    explicit Transfer(std::unique_ptr<Transport> transport = nullptr);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    forms::Event<int> onStateChanged;

    // ---- credentials (basic authentication) ----
    void setUserName(std::string user) { user_ = std::move(user); }
    void setPassword(std::string password) { password_ = std::move(password); }
    const std::string& userName() const { return user_; }
    // https: trust the certificates of this PEM file instead of the system's (a private server,
    // the tests' own certificate); "" for the system's. Checks stay on either way.
    void setTrustedCertificateFile(std::string path) { caFile_ = std::move(path); }
    const std::string& trustedCertificateFile() const { return caFile_; }

    // ---- requests ----
    ExecuteResult execute(const std::string& url, const std::string& method,
                          const std::string& body = {}, const std::string& headers = {},
                          const ExecuteOptions& options = {});
    bool stillExecuting() const { return active_; }
    // Drops the running request; no further state is raised for it.
    void cancel();
    // The number of the last execute() (also of a refused one); 0 before the first.
    RequestId lastRequest() const { return lastId_; }
    // The request whose state is being raised (or was raised last).
    RequestId stateRequest() const { return stateId_; }

    // ---- the completed reply (after state 12; the next execute drops it) ----
    // The next at most `size` characters (kind 0) or bytes (kind 1) of the reply: both are byte
    // strings here. Empty once the reply is exhausted, before state 12, after a failure, and for
    // a size below 1 or an unknown kind. A reply in a file is read from that file.
    std::string getChunk(int size, int kind);
    // The reply's length in bytes.
    std::uint64_t replySize() const { return replySize_; }
    // Whether a completed reply waits in its temporary file.
    bool replyFileReady() const { return state_ == StateComplete && !replyTemp_.empty(); }
    // Gives the completed reply in its temporary file the name of ExecuteOptions::replyFile,
    // replacing a file of that name. With `stripTrailing` 0..255, bytes of that value are first
    // removed from the end of the whole reply. Throws basic::BasicError (the file layer's
    // numbers) when it cannot; the reply is then still held and a second call may try again,
    // also when its temporary file went meanwhile (its folder was removed and made again): the
    // reply is then written anew beside the target. Returns false when there is no completed
    // reply in a file.
    bool saveReply(int stripTrailing = -1);
    // Deletes a reply's temporary file (also done by the next execute and on destruction).
    void discardReply();
    int responseCode() const { return status_; }
    // The last state raised (0 before the first request).
    int state() const { return state_; }
    // Why the last request failed, "" after a success.
    const std::string& errorText() const { return error_; }
    // The kind of the last request's failure; Failure::None after a success.
    Failure failure() const { return failure_; }
    // With Failure::LocalFile: the file layer's error number for the local file (the reply's that
    // could not be created, or the body's that cannot be read).
    int localFileError() const { return localFileError_; }

    // Delivers what the transport reports. Returns whether any state was raised.
    bool pump();

    // Polling interval of the form timer, milliseconds.
    static constexpr int PollIntervalMs = 10;

private:
    void raise(int state, RequestId id);
    bool pumpRunning();
    void setPolling(bool on);
    bool openBodyFile(const std::string& path, Request& request);
    bool createReplyFile(const std::string& target);
    void rewriteReplyFileIfGone();
    bool localFileFailed(int number, const char* why);   // sets the failure; false
    void closeBodyFile();

    std::unique_ptr<Transport> transport_;
    std::unique_ptr<forms::Timer> timer_;
    std::string user_, password_;
    std::string caFile_;
    bool active_ = false;
    bool pendingInvalid_ = false;   // a refused request whose state 11 is still to be raised
    std::vector<RequestId> refusedBusy_;   // refused while another ran: state 11 still to raise
    RequestId lastId_ = 0;
    RequestId currentId_ = 0;       // the request under way (or the last one)
    RequestId stateId_ = 0;
    int bodyFd_ = -1;
    int replyFd_ = -1;
    std::string replyTarget_, replyTemp_;
    std::uint64_t replySize_ = 0;
    bool delivering_ = false;
    int state_ = 0;
    int status_ = 0;
    std::string reply_;
    std::size_t readPos_ = 0;
    std::string error_;
    Failure failure_ = Failure::None;
    int localFileError_ = 0;
};

// Checks a request the way execute() does and fills `out`; false with `why` when it cannot be
// sent. Exposed for tests.
bool prepareRequest(const std::string& url, const std::string& method, const std::string& body,
                    const std::string& headers, Request& out, std::string& why);

// Percent-encodes every byte of `text` except letters, digits and "-._~" (and "/" when
// `keepSlash`), so a typed name or a server-supplied entry stays one part of a URL.
std::string encodeUrlPart(const std::string& text, bool keepSlash = false);

// The libcurl transport: connect time-out 30 s; once connected, a request that moves no byte for
// 60 s fails (both settable for tests); proxies from the usual environment variables, http and
// https only, certificate checks on, no redirects followed, replies held in memory up to
// MaxReplyBytes (a reply file up to MaxReplyFileBytes; tests may set a smaller limit for both).
constexpr std::size_t MaxReplyBytes = 256u * 1024u * 1024u;
constexpr std::uint64_t MaxReplyFileBytes = 4ull * 1024u * 1024u * 1024u;
std::unique_ptr<Transport> makeCurlTransport(int connectTimeoutMs = 30000, int stallTimeoutMs = 60000,
                                             std::uint64_t replyLimitBytes = 0);

}  // namespace net
