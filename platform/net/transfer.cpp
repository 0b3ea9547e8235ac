#include "platform/net/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace net {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Whether curl's own URL parser takes the URL, and its scheme is http or https.
bool urlAccepted(const std::string& url, std::string& why) {
    CURLU* u = curl_url();
    if (!u) {
        why = "out of memory";
        return false;
    }
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (!ok) why = "the URL cannot be parsed";
    if (ok) {
        char* scheme = nullptr;
        ok = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme &&
             (lower(scheme) == "http" || lower(scheme) == "https");
        curl_free(scheme);
        if (!ok) why = "only http and https URLs are supported";
    }
    curl_url_cleanup(u);
    return ok;
}

}  // namespace

bool prepareRequest(const std::string& url, const std::string& method, const std::string& body,
                    const std::string& headers, Request& out, std::string& why) {
    out = Request{};
    std::string m;
    for (char c : method) m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (m.empty()) m = "GET";
    if (m != "GET" && m != "POST") {
        why = "unsupported method";
        return false;
    }
    if (!urlAccepted(url, why)) return false;

    int lengths = 0;
    std::size_t pos = 0;
    while (pos <= headers.size()) {
        std::size_t end = headers.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(pos, end - pos);
        pos = end + 1;
        if (trim(line).empty()) continue;
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                why = "a header holds a control character";
                return false;
            }
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || trim(line.substr(0, colon)).empty()) {
            why = "a header line has no name";
            return false;
        }
        std::string name = lower(trim(line.substr(0, colon)));
        std::string value = trim(line.substr(colon + 1));
        if (name == "content-length") {
            ++lengths;
            if (lengths > 1 || value != std::to_string(body.size())) {
                why = "Content-Length must be given once and equal the body's length";
                return false;
            }
        } else if (name == "expect" || name == "transfer-encoding" || name == "authorization") {
            // Expect and chunked sending would break the single Content-Length; credentials go
            // only through setUserName/setPassword.
            why = "header not allowed: " + trim(line.substr(0, colon));
            return false;
        }
        out.headers.push_back(line);
    }
    if (m == "POST" && lengths == 0) out.headers.push_back("Content-Length: " + std::to_string(body.size()));
    if (m == "GET" && !body.empty()) {
        why = "a GET request carries no body";
        return false;
    }
    out.url = url;
    out.method = m;
    out.body = body;
    return true;
}

std::string encodeUrlPart(const std::string& text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Transfer::Transfer(forms::Form& form, std::string name, std::unique_ptr<Transport> transport)
    : Transfer(std::move(transport)) {
    timer_ = std::make_unique<forms::Timer>(form, std::move(name));
    timer_->setTimerEnabled(false);
    timer_->setInterval(PollIntervalMs);
    timer_->onTimer = [this] { pump(); };
}

Transfer::Transfer(std::unique_ptr<Transport> transport)
    : transport_(transport ? std::move(transport) : makeCurlTransport()) {}

Transfer::~Transfer() {
    if (active_ && !pendingInvalid_) transport_->cancel();
}

void Transfer::setPolling(bool on) {
    if (timer_ && timer_->timerEnabled() != on) timer_->setTimerEnabled(on);
}

ExecuteResult Transfer::execute(const std::string& url, const std::string& method,
                                const std::string& body, const std::string& headers) {
    if (active_) return ExecuteResult::Busy;
    state_ = 0;
    status_ = 0;
    reply_.clear();
    readPos_ = 0;
    error_.clear();
    active_ = true;
    Request request;
    if (!prepareRequest(url, method, body, headers, request, error_)) {
        pendingInvalid_ = true;
        setPolling(true);
        return ExecuteResult::Invalid;
    }
    request.userName = user_;
    request.password = password_;
    transport_->start(request);
    setPolling(true);
    return ExecuteResult::Started;
}

void Transfer::cancel() {
    if (!active_) return;
    if (!pendingInvalid_) transport_->cancel();
    active_ = false;
    pendingInvalid_ = false;
    setPolling(false);
}

void Transfer::raise(int state) {
    state_ = state;
    onStateChanged.invoke(-1, state);
}

bool Transfer::pump() {
    if (!active_ || delivering_) return false;
    delivering_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};

    if (pendingInvalid_) {
        pendingInvalid_ = false;
        active_ = false;
        setPolling(false);
        raise(StateError);
        return true;
    }

    Progress p = transport_->poll();
    int target = std::clamp(p.reached, 0, static_cast<int>(StateDisconnected));
    if (p.finished && !p.failed) target = StateDisconnected;
    bool raised = false;
    // A handler may cancel the request (or start none: execute is refused while it runs).
    while (active_ && state_ < target) {
        raise(state_ + 1);
        raised = true;
    }
    if (!active_ || !p.finished) return raised;

    // The request is over before the last state is raised, so its handler may start the next.
    active_ = false;
    setPolling(false);
    status_ = p.status;
    if (p.failed) {
        error_ = p.error.empty() ? "the transfer failed" : p.error;
        raise(StateError);
    } else {
        reply_ = std::move(p.body);
        raise(StateComplete);
    }
    return true;
}

std::string Transfer::getChunk(int size, int kind) {
    if (state_ != StateComplete || size < 1 || (kind != ChunkText && kind != ChunkBytes)) return {};
    if (readPos_ >= reply_.size()) return {};
    std::string chunk = reply_.substr(readPos_, static_cast<std::size_t>(size));
    readPos_ += chunk.size();
    return chunk;
}

}  // namespace net
