// The libcurl transport: one easy handle at a time on a multi handle, moved on without blocking
// by poll(). The transfer states are read from curl's timing information.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/net/transfer.h"

namespace net {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlTransport final : public Transport {
public:
    explicit CurlTransport(int connectTimeoutMs) : connectTimeoutMs_(connectTimeoutMs) {
        globalInit();
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        cancel();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void start(const Request& request) override {
        cancel();
        result_ = Progress{};
        request_ = request;
        reply_.clear();
        tooLong_ = false;
        errorBuffer_[0] = '\0';
        easy_ = multi_ ? curl_easy_init() : nullptr;
        if (!easy_) {
            fail("cannot start the transfer");
            return;
        }
        for (const std::string& h : request_.headers) headers_ = curl_slist_append(headers_, h.c_str());
        // An empty Expect header keeps curl from sending "Expect: 100-continue" for large bodies.
        headers_ = curl_slist_append(headers_, "Expect:");

        bool ok = true;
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
        if (request_.method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
            set(CURLOPT_POSTFIELDS, request_.body.data());
        } else {
            set(CURLOPT_HTTPGET, 1L);
        }
        if (!request_.userName.empty() || !request_.password.empty()) {
            // Basic only: curl then sends the Authorization header with the first request.
            set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            set(CURLOPT_USERNAME, request_.userName.c_str());
            set(CURLOPT_PASSWORD, request_.password.c_str());
        }
        if (!ok || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            fail("cannot set up the transfer");
            return;
        }
        added_ = true;
        result_.reached = 1;
    }

    Progress poll() override {
        if (!easy_ || result_.finished) return take();
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            fail("the transfer engine failed");
            return take();
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
            CURLcode code = msg->data.result;
            readTimes();
            if (code == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
                result_.finished = true;
                result_.status = static_cast<int>(status);
                result_.body = std::move(reply_);
                reply_.clear();
            } else {
                std::string why = tooLong_ ? "the reply is too long"
                                 : errorBuffer_[0] ? std::string(errorBuffer_)
                                                   : std::string(curl_easy_strerror(code));
                fail(why);
            }
            release();
            return take();
        }
        readTimes();
        return result_;
    }

    void cancel() override { release(); }

private:
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<CurlTransport*>(self);
        std::size_t n = size * count;
        if (t->reply_.size() + n > MaxReplyBytes) {
            t->tooLong_ = true;
            return 0;   // curl ends the transfer with a write error
        }
        t->reply_.append(data, n);
        return n;
    }

    // The states the request has passed, from curl's timing information.
    void readTimes() {
        if (!easy_) return;
        auto reached = [&](CURLINFO info) {
            curl_off_t t = 0;
            return curl_easy_getinfo(easy_, info, &t) == CURLE_OK && t > 0;
        };
        int r = result_.reached;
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

    void fail(std::string why) {
        result_.finished = true;
        result_.failed = true;
        result_.error = std::move(why);
        release();
    }

    Progress take() {
        Progress p = std::move(result_);
        result_ = Progress{};
        result_.reached = p.reached;
        result_.finished = p.finished;
        result_.failed = p.failed;
        result_.status = p.status;
        return p;
    }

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
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    curl_slist* headers_ = nullptr;
    Request request_;
    std::string reply_;
    bool tooLong_ = false;
    Progress result_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<Transport> makeCurlTransport(int connectTimeoutMs) {
    return std::make_unique<CurlTransport>(connectTimeoutMs);
}

}  // namespace net
