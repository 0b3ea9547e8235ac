#pragma once
// Test-only: an HTTP server on 127.0.0.1 and an ephemeral port, run on its own thread for the
// life of the object. The stand-ins below build on it. Header-only (cpp-httplib); a test target
// that includes it links Threads. Given a certificate and its key it speaks https (the target
// then defines CPPHTTPLIB_OPENSSL_SUPPORT and links OpenSSL, as the library was built).
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace net::standin {

// A certificate and key (PEM files) for an https stand-in.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

class LoopbackServer {
public:
    explicit LoopbackServer(const TlsFiles& tls = {}) {
        if (tls.certificate.empty()) {
            server_ = std::make_unique<httplib::Server>();
        } else {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
            server_ = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str());
            scheme_ = "https";
#else
            throw std::runtime_error("loopback server: built without TLS");
#endif
        }
        if (!server_->is_valid()) throw std::runtime_error("loopback server: cannot set up");
    }
    virtual ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>": what a client puts after "http://" (or "https://").
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string& scheme() const { return scheme_; }

protected:
    httplib::Server& server() { return *server_; }

    // Binds and starts serving; call once the routes are set. Waits (bounded) until it listens.
    void startServing() {
        server_->set_keep_alive_max_count(1);
        server_->set_read_timeout(5, 0);
        server_->set_write_timeout(5, 0);
        server_->set_payload_max_length(64u * 1024u * 1024u);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 500 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    void stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string scheme_ = "http";
};

// Percent-decoding of a query text ("%20" → blank); "+" stays as it is, a broken escape is kept.
inline std::string percentDecode(const std::string& s) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

inline std::string base64Encode(const std::string& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t value = 0;
    int bits = 0;
    for (unsigned char c : in) {
        value = (value << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += table[(value >> bits) & 0x3F];
        }
    }
    if (bits > 0) out += table[(value << (6 - bits)) & 0x3F];
    while (out.size() % 4) out += '=';
    return out;
}

// An HTML error page that names the status only.
inline std::string errorPage(int status, const std::string& title) {
    return "<html><head><title>" + std::to_string(status) + " " + title + "</title></head><body><h1>" +
           title + "</h1></body></html>\r\n";
}

}  // namespace net::standin
