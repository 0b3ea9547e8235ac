#pragma once
// What carries one request for net::Transfer: the real libcurl transport, or a scripted one for
// headless tests of the windows that drive a transfer. A transport runs at most one request at a
// time and reports its progress when polled; it never raises events itself.
#include <cstdint>
#include <string>
#include <vector>

namespace net {

// A request that Transfer has already checked: the URL parses, the method is GET or POST, and
// the header lines are single lines with exactly one Content-Length for a POST, equal to the
// body's size.
struct Request {
    std::string url;
    std::string method;                  // "GET" or "POST"
    std::string body;                    // the body, when it is not read from bodyFd
    int bodyFd = -1;                     // >= 0: the body is read from this file as it is sent
    std::uint64_t bodySize = 0;          // the body's length (of `body` or of the file)
    int replyFd = -1;                    // >= 0: the reply is written to this file as it arrives
    std::vector<std::string> headers;    // "Name: value", without line ends
    std::string userName;                // basic authentication; empty user = none
    std::string password;
    std::string trustedCertificates;     // a PEM file to trust for https instead of the system's
};

// Why a request failed, as far as the user can act on it.
enum class Failure {
    None,          // it did not fail
    Untrusted,     // the server's certificate is not trusted
    NoReply,       // connected, but nothing moved for the stall time
    CutShort,      // the connection ended before the whole reply had come
    TooLarge,      // the reply is larger than a transfer takes
    Unreadable,    // the file to send could not be read while it was being sent
    Unreachable,   // the server cannot be found or connected to
    LocalFile,     // a local file cannot be made (the reply's) or read (the body's) (Transfer::localFileError)
    Other,         // anything else (the error text says what)
};

// Where a request stands. `reached` is the highest transfer state reached so far (0..10); the
// reply and the status count only once `finished` is set.
struct Progress {
    int reached = 0;
    bool finished = false;
    bool failed = false;
    int status = 0;                      // HTTP status of the reply (0 when there is none)
    std::string body;                    // the whole reply, on success (empty with a reply file)
    std::uint64_t received = 0;          // bytes of the reply written to the reply file
    std::string error;                   // why it failed (never holds credentials)
    Failure failure = Failure::None;     // the kind of failure (Other when none is known)
};

class Transport {
public:
    virtual ~Transport() = default;
    // Starts a request; the previous one, if any, is finished or cancelled.
    virtual void start(const Request& request) = 0;
    // Moves the request on without blocking and reports where it stands.
    virtual Progress poll() = 0;
    // Drops the running request; nothing more is reported for it.
    virtual void cancel() = 0;
};

}  // namespace net
