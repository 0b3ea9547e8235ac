#pragma once
// Test-only stand-in for the script that takes the posts of an HTML survey form. Each
// application/x-www-form-urlencoded POST adds one line to "<base>.pos" in the given folder: the
// body, "&IPA=" and "&IPS=" with the sender's address, CR LF. The base name is the query text
// with every folder part removed; an empty or dotted base name is refused.
#include <fstream>
#include <mutex>
#include <string>

#include "platform/net/testing/loopback_server.h"

namespace net::standin {

class PostingStandIn : public LoopbackServer {
public:
    explicit PostingStandIn(std::string folder) : folder_(std::move(folder)) {
        server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        startServing();
    }
    ~PostingStandIn() override { stop(); }

    // "http://127.0.0.1:<port>/cgi-bin/post?" + query.
    std::string url(const std::string& query) const {
        return "http://" + hostAndPort() + "/cgi-bin/post?" + query;
    }
    int posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        std::string type = req.get_header_value("Content-Type");
        std::size_t q = req.target.find('?');
        std::string query = q == std::string::npos ? std::string() : percentDecode(req.target.substr(q + 1));
        std::size_t cut = query.find_last_of("/\\:");
        std::string base = cut == std::string::npos ? query : query.substr(cut + 1);
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0 || base.empty() || base[0] == '.' ||
            base.find_first_of("\r\n") != std::string::npos) {
            res.status = 400;
            res.set_content(errorPage(400, "Bad Request"), "text/html");
            return;
        }
        std::lock_guard lock(mutex_);
        std::ofstream out(folder_ + "/" + base + ".pos", std::ios::binary | std::ios::app);
        out << req.body << "&IPA=" << req.remote_addr << "&IPS=" << req.remote_addr << "\r\n";
        if (!out) {
            res.status = 500;
            res.set_content(errorPage(500, "Server Error"), "text/html");
            return;
        }
        ++posts_;
        res.status = 200;
        res.set_content("<html><body>Thank you</body></html>\r\n", "text/html");
    }

    std::string folder_;
    mutable std::mutex mutex_;
    int posts_ = 0;
};

}  // namespace net::standin
