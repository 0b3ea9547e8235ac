#pragma once
// A socket bound at a path of the file system, for tests of files that are not plain files: the
// name exists, but nothing can be read from it as a file. Closed (the name stays) on destruction.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace net::standin {

class LocalSocket {
public:
    explicit LocalSocket(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LocalSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;
    // Whether the socket is bound at its path.
    bool bound() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace net::standin
