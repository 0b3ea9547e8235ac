// The libcurl transport: one easy handle at a time on a multi handle, moved on without blocking
// by poll(). The transfer states are read from curl's timing information.
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "platform/net/transfer.h"

namespace net {

namespace {

// curl needs its global setup before other calls. call_once makes it happen a single time, even if
// transports are created on several threads at once.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// start() sets up a request, and repeated poll() calls drive it until the result is finished.
// Success, failure and cancel() all end in release(), the one place where the easy handle and the
// header list are given back. The multi handle lives as long as the object.
class CurlTransport final : public Transport {
public:
    CurlTransport(int connectTimeoutMs, int stallTimeoutMs, std::uint64_t replyLimitBytes)
        : connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs), replyLimit_(replyLimitBytes) {
        globalInit();
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        // The easy handle must leave the multi handle before that is cleaned up.
        cancel();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void start(const Request& request) override {
        // Ends an earlier transfer first. It also empties request_, so it has to come before the
        // new request is stored.
        cancel();
        result_ = Progress{};
        // A copy is kept because curl does not copy the body given as CURLOPT_POSTFIELDS; it reads
        // from this string until the transfer ends.
        request_ = request;
        reply_.clear();
        tooLong_ = false;
        writeFailed_ = false;
        sentOffset_ = 0;
        received_ = 0;
        moved_ = 0;
        lastMove_ = std::chrono::steady_clock::now();
        errorBuffer_[0] = '\0';
        // A multi handle that could not be created in the constructor is reported here, as a
        // failed transfer.
        easy_ = multi_ ? curl_easy_init() : nullptr;
        if (!easy_) {
            fail("cannot start the transfer");
            return;
        }
        for (const std::string& h : request_.headers) headers_ = curl_slist_append(headers_, h.c_str());
        // An empty Expect header keeps curl from sending "Expect: 100-continue" for large bodies.
        headers_ = curl_slist_append(headers_, "Expect:");

        bool ok = true;
        // After the first option that fails, the rest are skipped and ok is checked once at the
        // end. curl_easy_setopt is variadic, so each value must have exactly the type curl
        // expects, hence 0L and the casts.
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK; };
        set(CURLOPT_URL, request_.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_FORBID_REUSE, 1L);
        set(CURLOPT_ERRORBUFFER, errorBuffer_);
        set(CURLOPT_WRITEFUNCTION, &CurlTransport::write);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_HTTPHEADER, headers_);
        // Replaces curl's default set of authorities; without it the default stays in force.
        if (!request_.trustedCertificates.empty()) set(CURLOPT_CAINFO, request_.trustedCertificates.c_str());
        // Any method other than "POST" is sent as a GET.
        if (request_.method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.bodySize));
            if (request_.bodyFd >= 0) {
                // Sent as it is read: no copy of the file in memory.
                set(CURLOPT_READFUNCTION, &CurlTransport::read);
                set(CURLOPT_READDATA, this);
            } else {
                set(CURLOPT_POSTFIELDS, request_.body.data());
            }
        } else {
            set(CURLOPT_HTTPGET, 1L);
        }
        if (!request_.userName.empty() || !request_.password.empty()) {
            // Basic only: curl then sends the Authorization header with the first request.
            set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            set(CURLOPT_USERNAME, request_.userName.c_str());
            set(CURLOPT_PASSWORD, request_.password.c_str());
        }
        // added_ is still false here, so release() frees the easy handle without removing it from
        // the multi handle.
        if (!ok || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            fail("cannot set up the transfer");
            return;
        }
        added_ = true;
        result_.reached = 1;
    }

    // Moves the transfer on by whatever can be done without waiting and reports how far it is. An
    // error from start() also reaches the caller here, through the first take(). After the end,
    // further calls repeat the state, flags and status, but no longer the body or the error text.
    Progress poll() override {
        if (!easy_ || result_.finished) return take();
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            fail("the transfer engine failed");
            return take();
        }
        if (stalled()) {
            fail("the server stopped answering", Failure::NoReply);
            return take();
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
            // Copied out because the message is no longer valid once release() removes the handle.
            // readTimes() needs the handle too, so it also comes first.
            CURLcode code = msg->data.result;
            readTimes();
            if (code == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
                // CURLE_OK means only that a reply arrived whole. A status such as 404 is a
                // finished transfer, not a failed one.
                result_.finished = true;
                result_.status = static_cast<int>(status);
                result_.body = std::move(reply_);
                result_.received = received_;
                reply_.clear();
            } else {
                // Our own flags come first: when write() refuses data, curl knows only that
                // writing failed. Next comes curl's detailed message, then its general text for
                // the code.
                std::string why = tooLong_       ? "the reply is too long"
                                 : writeFailed_ ? "the reply cannot be written to its file"
                                 : errorBuffer_[0] ? std::string(errorBuffer_)
                                                   : std::string(curl_easy_strerror(code));
                fail(why, failureOf(code));
            }
            release();
            return take();
        }
        readTimes();
        return result_;
    }

    void cancel() override { release(); }

private:
    // Takes each piece of the reply from curl. Returning fewer bytes than were offered makes curl
    // end the transfer, which is how the limit and write errors stop it.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<CurlTransport*>(self);
        std::size_t n = size * count;
        if (t->request_.replyFd >= 0) {
            // A piece that would pass the limit is refused whole: with a limit of 1000 and 900
            // received, a piece of 200 stores nothing.
            if (t->received_ + n > (t->replyLimit_ ? t->replyLimit_ : MaxReplyFileBytes)) {
                t->tooLong_ = true;
                return 0;
            }
            std::size_t done = 0;
            while (done < n) {
                // Written at an explicit offset, so the descriptor's own position plays no part.
                // The loop carries on after a short write or an interrupted call.
                ssize_t w = ::pwrite(t->request_.replyFd, data + done, n - done,
                                     static_cast<off_t>(t->received_ + done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    t->writeFailed_ = true;
                    return 0;
                }
                done += static_cast<std::size_t>(w);
            }
            // Advanced only when the whole piece is written, since it is also the file offset of
            // the next one.
            t->received_ += n;
            return n;
        }
        if (t->reply_.size() + n > (t->replyLimit_ ? t->replyLimit_ : MaxReplyBytes)) {
            t->tooLong_ = true;
            return 0;   // curl ends the transfer with a write error
        }
        t->reply_.append(data, n);
        t->received_ += n;
        return n;
    }

    // The body of a file, read where the last piece ended. A file that ends early (it shrank
    // after its size was taken) aborts the request rather than send a short body.
    static std::size_t read(char* buffer, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<CurlTransport*>(self);
        std::uint64_t left = t->request_.bodySize - t->sentOffset_;
        // Never more than the announced size, even if the file has grown: with 100000 bytes to
        // send and 65536 sent, at most 34464 are read.
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, size * count));
        // Returning 0 tells curl that the body is complete.
        if (want == 0) return 0;
        ssize_t n;
        do {
            n = ::pread(t->request_.bodyFd, buffer, want, static_cast<off_t>(t->sentOffset_));
        } while (n < 0 && errno == EINTR);
        // Reaching the end of the file counts as an error here, because want is above zero.
        // failureOf() reports the abort as Unreadable.
        if (n <= 0) return CURL_READFUNC_ABORT;
        t->sentOffset_ += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }

    // Once connected, a request that moves no byte (sent or received, headers included) for
    // stallTimeoutMs_ has stalled.
    bool stalled() {
        curl_off_t up = 0, down = 0;
        long headers = 0;
        curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &up);
        curl_easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &down);
        curl_easy_getinfo(easy_, CURLINFO_HEADER_SIZE, &headers);
        const auto moved = static_cast<std::uint64_t>(up) + static_cast<std::uint64_t>(down) +
                           static_cast<std::uint64_t>(headers);
        const auto now = std::chrono::steady_clock::now();
        // Any change in the total restarts the wait. Before state 4 it is restarted on every poll,
        // which leaves name lookup and connecting to the connect timeout.
        if (moved != moved_ || result_.reached < 4) {
            moved_ = moved;
            lastMove_ = now;
            return false;
        }
        return now - lastMove_ >= std::chrono::milliseconds(stallTimeoutMs_);
    }

    // The states the request has passed, from curl's timing information.
    void readTimes() {
        if (!easy_) return;
        // curl reports a time of 0 for a step that has not been reached yet.
        auto reached = [&](CURLINFO info) {
            curl_off_t t = 0;
            return curl_easy_getinfo(easy_, info, &t) == CURLE_OK && t > 0;
        };
        int r = result_.reached;
        // std::max keeps the state from ever going back. State 2 is not reported here: the number
        // goes from 1 to 3 or higher.
        if (reached(CURLINFO_NAMELOOKUP_TIME_T)) r = std::max(r, 3);
        if (reached(CURLINFO_CONNECT_TIME_T)) r = std::max(r, 4);
        if (reached(CURLINFO_PRETRANSFER_TIME_T)) {
            r = std::max(r, 5);
            curl_off_t sent = 0;
            if (curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &sent) == CURLE_OK &&
                sent >= static_cast<curl_off_t>(request_.body.size()))
                r = std::max(r, 6);
        }
        if (reached(CURLINFO_STARTTRANSFER_TIME_T)) r = std::max(r, 7);
        result_.reached = r;
    }

    // Records the failure and frees the handles. result_ is not touched by release(), so it waits
    // there for take().
    void fail(std::string why, Failure failure = Failure::Other) {
        result_.finished = true;
        result_.failed = true;
        result_.error = std::move(why);
        result_.failure = failure;
        release();
    }

    // The kind of a failure that curl reported with `code`.
    Failure failureOf(CURLcode code) const {
        // Checked before the code, because curl reports both cases as the same write error.
        if (tooLong_) return Failure::TooLarge;
        if (writeFailed_) return Failure::Other;
        switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return Failure::Untrusted;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING: return Failure::CutShort;
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK: return Failure::Unreadable;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        // The only timeout set in start() is the one for connecting, so this code means the server
        // was not reached. Silence after that is found by stalled().
        case CURLE_OPERATION_TIMEDOUT: return Failure::Unreachable;
        default: return Failure::Other;
        }
    }

    // Hands the result over without copying the body, then puts back the state, flags and status
    // so that a later poll() still sees a finished transfer.
    Progress take() {
        Progress p = std::move(result_);
        result_ = Progress{};
        result_.reached = p.reached;
        result_.finished = p.finished;
        result_.failed = p.failed;
        result_.status = p.status;
        return p;
    }

    // Can be called again with nothing left to free. The handle goes first, because until then
    // curl may still use the header list and the body in request_.
    void release() {
        if (easy_) {
            if (added_) curl_multi_remove_handle(multi_, easy_);
            curl_easy_cleanup(easy_);
        }
        easy_ = nullptr;
        added_ = false;
        if (headers_) curl_slist_free_all(headers_);
        headers_ = nullptr;
        // The credentials are not kept past the request.
        request_.password.assign(request_.password.size(), '\0');
        request_ = Request{};
    }

    int connectTimeoutMs_;
    int stallTimeoutMs_;
    std::uint64_t replyLimit_;   // 0: MaxReplyBytes in memory, MaxReplyFileBytes in a file
    bool writeFailed_ = false;
    std::uint64_t sentOffset_ = 0;
    // Bytes of the reply accepted so far; for a reply to a file, also the offset of the next
    // write.
    std::uint64_t received_ = 0;
    // The byte total seen by the last stalled() call; lastMove_ is the time when it last changed.
    std::uint64_t moved_ = 0;
    std::chrono::steady_clock::time_point lastMove_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    curl_slist* headers_ = nullptr;
    Request request_;
    std::string reply_;
    bool tooLong_ = false;
    Progress result_;
    // curl writes its message here during the transfer, so the buffer must live as long as the
    // easy handle.
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<Transport> makeCurlTransport(int connectTimeoutMs, int stallTimeoutMs, std::uint64_t replyLimitBytes) {
    return std::make_unique<CurlTransport>(connectTimeoutMs, stallTimeoutMs, replyLimitBytes);
}

}  // namespace net
