#pragma once
// Test-only stand-in for the relay script `qxrelay` on 127.0.0.1. It keeps its own account table
// and files in memory, checks the basic credentials of every request, and speaks the relay's wire
// format: POST <script path>?orvaliscope/<tail>, the content type names the operation, the body
// is "READFILE", "DIRECTORY" or the uploaded file.
//
//   net::standin::RelayStandIn relay;
//   relay.addAccount({"alice", "secret", 1, 1, "alice"});
//   relay.putFile("alice", "survey.jdb", bytes);
//   url = "http://" + relay.hostAndPort() + "/cgi-bin/qxrelay?orvaliscope/alice.uaf";
//
// Hooks for the failure cases: a status with an HTML page for the next requests, a short account
// record, a slow reply, replies held until released (no timing races: a test holds, starts its
// second request, then releases), a connection dropped in the middle of the reply, the line end of
// directory lists and a last name without one. Given a certificate and key it speaks https.
#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/testing/loopback_server.h"

namespace net::standin {

struct Account {
    std::string user;
    std::string password;
    std::uint16_t uploadPrivilege = 1;
    std::uint16_t downloadPrivilege = 1;
    std::string directory;
    std::uint16_t spareFlag = 0;
};

// What the stand-in saw of one request.
struct SeenRequest {
    std::string method;
    std::string target;                                         // path and raw query
    std::string tail;                                           // decoded, after "orvaliscope/"
    std::vector<std::pair<std::string, std::string>> headers;   // as received, in order
    std::string body;
    int status = 0;                                             // what it answered

    // How often a header came (name without regard to case).
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& [k, v] : headers) n += lower(k) == lower(name);
        return n;
    }
    std::string header(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (lower(k) == lower(name)) return v;
        return {};
    }
    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
};

// The account record: 188 bytes (privileges at 73 and 75, spare flag at 77, the password field
// at 98 all zeros, the directory at 148 padded with blanks), cut to `length` when shorter.
inline std::string accountRecord(const Account& a, std::size_t length = 188) {
    std::string r(188, '\0');
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        r[at] = static_cast<char>(v & 0xFF);
        r[at + 1] = static_cast<char>(v >> 8);
    };
    put16(73, a.uploadPrivilege);
    put16(75, a.downloadPrivilege);
    put16(77, a.spareFlag);
    std::string dir = a.directory.substr(0, 40);
    dir.resize(40, ' ');
    r.replace(148, 40, dir);
    r.resize(length, '\0');
    return r;
}

class RelayStandIn : public LoopbackServer {
public:
    enum class LineEnd { CR, LF, CRLF };

    explicit RelayStandIn(std::string scriptPath = "/cgi-bin/qxrelay", const TlsFiles& tls = {})
        : LoopbackServer(tls), scriptPath_(std::move(scriptPath)) {
        server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        startServing();
    }
    ~RelayStandIn() override {
        releaseReplies();
        stop();
    }

    // "http://127.0.0.1:<port>/cgi-bin/qxrelay?orvaliscope/" + tail.
    std::string url(const std::string& tail) const {
        return scheme() + "://" + hostAndPort() + scriptPath_ + "?orvaliscope/" + tail;
    }

    // ---- content ----
    void addAccount(Account a) {
        std::lock_guard lock(mutex_);
        accounts_[a.user] = std::move(a);
    }
    void putFile(const std::string& dir, const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[dir][name] = std::move(bytes);
    }
    std::optional<std::string> file(const std::string& dir, const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto d = files_.find(dir);
        if (d == files_.end()) return std::nullopt;
        auto f = d->second.find(name);
        if (f == d->second.end()) return std::nullopt;
        return f->second;
    }
    std::vector<std::string> fileNames(const std::string& dir) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        auto d = files_.find(dir);
        if (d != files_.end())
            for (const auto& [name, bytes] : d->second) names.push_back(name);
        return names;
    }

    // ---- hooks ----
    // The next `times` requests are answered with this status and an HTML page.
    void failNext(int status, int times = 1) {
        std::lock_guard lock(mutex_);
        failStatus_ = status;
        failTimes_ = times;
    }
    void setRecordLength(std::size_t length) { std::lock_guard lock(mutex_); recordLength_ = length; }
    void setReplyDelayMs(int ms) { std::lock_guard lock(mutex_); delayMs_ = std::clamp(ms, 0, 1000); }
    // The next reply announces its whole length, sends a few bytes and drops the connection.
    void dropNextReply() { std::lock_guard lock(mutex_); dropNext_ = true; }
    void setListLineEnd(LineEnd e) { std::lock_guard lock(mutex_); lineEnd_ = e; }
    void setLastNameWithoutLineEnd(bool on) { std::lock_guard lock(mutex_); lastBare_ = on; }
    // Requests that arrive from now on wait, before any byte of their reply, until released (at
    // most 20 s, so a forgotten release cannot hang a test).
    void holdReplies() { std::lock_guard lock(mutex_); hold_ = true; }
    void releaseReplies() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        released_.notify_all();
    }
    // How many requests wait in holdReplies().
    int heldRequests() const { std::lock_guard lock(mutex_); return held_; }

    std::vector<SeenRequest> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    static std::string lower(std::string s) { return SeenRequest::lower(std::move(s)); }

    static bool endsWithNoCase(const std::string& s, const std::string& end) {
        return s.size() >= end.size() && lower(s.substr(s.size() - end.size())) == lower(end);
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        SeenRequest seen;
        seen.method = req.method;
        seen.target = req.target;
        for (const auto& [k, v] : req.headers) seen.headers.emplace_back(k, v);
        seen.body = req.body;
        int delay;
        bool drop;
        {
            std::lock_guard lock(mutex_);
            delay = delayMs_;
            drop = std::exchange(dropNext_, false);
        }
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        {
            std::unique_lock lock(mutex_);
            ++held_;
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return !hold_; });
            --held_;
        }
        answer(req, res, seen);
        seen.status = res.status;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(seen);
        }
        if (drop) {
            auto body = std::make_shared<std::string>(res.body);
            std::size_t full = std::max<std::size_t>(body->size(), 64) * 2;
            res.body.clear();
            res.set_content_provider(full, "application/octet-stream",
                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;   // drop the connection after the first bytes
                    std::string part = body->substr(0, 16);
                    if (part.empty()) part = "x";
                    sink.write(part.data(), part.size());
                    return true;
                });
        }
    }

    void page(httplib::Response& res, int status, const std::string& title) {
        res.status = status;
        res.set_content(errorPage(status, title), "text/html");
    }

    void answer(const httplib::Request& req, httplib::Response& res, SeenRequest& seen) {
        std::lock_guard lock(mutex_);
        if (failTimes_ > 0) {
            --failTimes_;
            page(res, failStatus_, failStatus_ == 404 ? "Not Found" : "Server Error");
            return;
        }
        std::string query;
        std::size_t q = req.target.find('?');
        std::string path = req.target.substr(0, q);
        if (q != std::string::npos) query = req.target.substr(q + 1);
        if (path != scriptPath_ || req.method != "POST") {
            page(res, 404, "Not Found");
            return;
        }
        const std::string prefix = "orvaliscope/";
        std::string decoded = percentDecode(query);
        if (decoded.compare(0, prefix.size(), prefix) != 0) {
            page(res, 400, "Bad Request");
            return;
        }
        std::string tail = decoded.substr(prefix.size());
        seen.tail = tail;

        // Credentials first: nothing of an account is shown without them.
        const Account* account = nullptr;
        std::string auth = req.get_header_value("Authorization");
        for (const auto& [name, a] : accounts_) {
            if (lower(name) == "orvaliscope") continue;   // the reserved name never signs in
            if (auth == "Basic " + base64Encode(a.user + ":" + a.password)) account = &a;
        }
        if (!account) {
            res.set_header("WWW-Authenticate", "Basic realm=\"relay\"");
            page(res, 401, "Unauthorized");
            return;
        }
        if (tail.find("..") != std::string::npos) {
            page(res, 400, "Bad Request");
            return;
        }
        std::string type = req.get_header_value("Content-Type");
        std::size_t slash = tail.find('/');
        std::string dir = slash == std::string::npos ? std::string() : tail.substr(0, slash);
        std::string rest = slash == std::string::npos ? tail : tail.substr(slash + 1);

        if (type == "orvaliscope/read-binary" && req.body == "READFILE" && slash == std::string::npos &&
            endsWithNoCase(tail, ".uaf")) {
            if (tail.substr(0, tail.size() - 4) != account->user) {
                page(res, 403, "Forbidden");
                return;
            }
            res.status = 200;
            res.set_content(accountRecord(*account, recordLength_), "application/octet-stream");
            return;
        }
        if (slash == std::string::npos || dir != account->directory) {
            page(res, 403, "Forbidden");
            return;
        }
        if (type == "orvaliscope/get-directory" && req.body == "DIRECTORY" &&
            (rest == "dir.jdb" || rest == "dir.pos")) {
            std::string ext = rest.substr(3);
            std::string eol = lineEnd_ == LineEnd::CR ? "\r" : lineEnd_ == LineEnd::LF ? "\n" : "\r\n";
            std::string text;
            auto d = files_.find(dir);
            if (d != files_.end())
                for (const auto& [name, bytes] : d->second)
                    if (endsWithNoCase(name, ext)) text += name.substr(0, name.size() - ext.size()) + eol;
            if (lastBare_ && !text.empty()) text.resize(text.size() - eol.size());
            res.status = 200;
            res.set_content(text, "text/plain");
            return;
        }
        if ((type == "orvaliscope/read-binary" || type == "orvaliscope/read-text") && req.body == "READFILE") {
            auto d = files_.find(dir);
            if (rest.find('/') != std::string::npos || d == files_.end() || !d->second.count(rest)) {
                page(res, 404, "Not Found");
                return;
            }
            res.status = 200;
            res.set_content(d->second[rest], "application/octet-stream");
            return;
        }
        if (type == "orvaliscope/write-text" || type == "orvaliscope/write-binary") {
            std::size_t cut = rest.find_last_of("/\\");
            std::string base = cut == std::string::npos ? rest : rest.substr(cut + 1);
            if (account->uploadPrivilege != 1 || base.empty()) {
                page(res, 403, "Forbidden");
                return;
            }
            files_[dir][base] = req.body;
            res.status = 200;
            res.set_content("OK\r\n", "text/plain");
            return;
        }
        page(res, 400, "Bad Request");
    }

    std::string scriptPath_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    int held_ = 0;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::map<std::string, std::string>> files_;
    std::vector<SeenRequest> seen_;
    int failStatus_ = 500;
    int failTimes_ = 0;
    std::size_t recordLength_ = 188;
    int delayMs_ = 0;
    bool dropNext_ = false;
    LineEnd lineEnd_ = LineEnd::CRLF;
    bool lastBare_ = false;
};

}  // namespace net::standin
