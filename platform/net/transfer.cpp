#include "platform/net/transfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"
#include "platform/files/files.h"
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

namespace {

bool prepareWithSize(const std::string& url, const std::string& method, const std::string& body,
                     std::uint64_t bodySize, const std::string& headers, Request& out, std::string& why) {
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
            if (lengths > 1 || value != std::to_string(bodySize)) {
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
    if (m == "POST" && lengths == 0) out.headers.push_back("Content-Length: " + std::to_string(bodySize));
    if (m == "GET" && bodySize != 0) {
        why = "a GET request carries no body";
        return false;
    }
    out.url = url;
    out.method = m;
    out.body = body;
    out.bodySize = bodySize;
    return true;
}

}  // namespace

bool prepareRequest(const std::string& url, const std::string& method, const std::string& body,
                    const std::string& headers, Request& out, std::string& why) {
    return prepareWithSize(url, method, body, body.size(), headers, out, why);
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
    closeBodyFile();
    discardReply();
}

void Transfer::setPolling(bool on) {
    if (timer_ && timer_->timerEnabled() != on) timer_->setTimerEnabled(on);
}

void Transfer::closeBodyFile() {
    if (bodyFd_ >= 0) ::close(bodyFd_);
    bodyFd_ = -1;
}

bool Transfer::localFileFailed(int number, const char* why) {
    localFileError_ = number;
    error_ = why;
    failure_ = Failure::LocalFile;
    return false;
}

bool Transfer::openBodyFile(const std::string& path, Request& request) {
    // A file that cannot be read is the local file's fault, not the connection's: the file layer
    // judges it (a name that is not a plain file, a file held by another program, no permission)
    // and the caller shows that file error, as for a reply file that cannot be made.
    constexpr const char* Unreadable = "the file to send cannot be read";
    try {
        files::ByteFile check;
        check.open(path, files::Share::Shared, files::ByteFile::Mode::ReadOnly);
    } catch (const basic::BasicError& e) {
        return localFileFailed(e.number(), Unreadable);
    }
    // Without blocking: a named pipe put at the name since the check would otherwise hold the
    // program until something writes to it. Only an ordinary file is sent, and its reads do not
    // heed the flag.
    int fd = ::open(basic::toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return localFileFailed(files::errorNumberForErrno(errno, path), Unreadable);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return localFileFailed(basic::err::PathFileAccess, Unreadable);
    }
    bodyFd_ = fd;
    request.bodyFd = fd;
    request.bodySize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

namespace {

// Creates a hidden, unique temporary file in the folder of `target`, only here (O_EXCL), so that
// the rename stays on one file system; its name is short whatever the target's
// (files::temporaryPathBeside). A name left by an earlier process of the same number is passed
// over. -1 with errno set when it cannot be made.
int createTemporaryBeside(const std::string& target, std::string& name) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = files::temporaryPathBeside(target, "download", files::TemporaryName::Unique);
        fd = ::open(basic::toUtf8(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

}  // namespace

bool Transfer::createReplyFile(const std::string& target) {
    const std::size_t cut = target.find_last_of('/');
    if (target.empty() || cut == target.size() - 1) {
        error_ = "no file name for the reply";
        return false;
    }
    std::string name;
    const int fd = createTemporaryBeside(target, name);
    // A local file, not the connection: the caller shows the file error of this number.
    if (fd < 0)
        return localFileFailed(files::errorNumberForErrno(errno, target),
                               "the downloaded file cannot be created in its folder");
    replyFd_ = fd;
    replyTemp_ = name;
    replyTarget_ = target;
    return true;
}

void Transfer::rewriteReplyFileIfGone() {
    struct stat held {}, named {};
    if (::fstat(replyFd_, &held) != 0) throw files::fileError(basic::err::DeviceIO);
    if (::stat(basic::toUtf8(replyTemp_).c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        return;
    // The temporary file went (with its folder, or on its own) while the reply is still held
    // open: the reply is written again into a new one beside the target. Until that can be made
    // (the folder is back) the error says why, and a later call tries again.
    std::string name;
    const int fd = createTemporaryBeside(replyTarget_, name);
    if (fd < 0) throw files::fileError(files::errorNumberForErrno(errno, replyTarget_));
    char block[65536];
    for (std::uint64_t at = 0; at < replySize_;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, replySize_ - at));
        ssize_t n;
        do {
            n = ::pread(replyFd_, block, count, static_cast<off_t>(at));
        } while (n < 0 && errno == EINTR);
        ssize_t written = -1;
        if (n > 0) {
            do {
                written = ::pwrite(fd, block, static_cast<std::size_t>(n), static_cast<off_t>(at));
            } while (written < 0 && errno == EINTR);
        }
        if (n <= 0 || written != n) {
            const int number = written < 0 ? files::errorNumberForErrno(errno, replyTarget_) : basic::err::DeviceIO;
            ::close(fd);
            ::unlink(basic::toUtf8(name).c_str());
            throw files::fileError(number);
        }
        at += static_cast<std::uint64_t>(n);
    }
    ::close(replyFd_);
    replyFd_ = fd;
    replyTemp_ = name;
}

void Transfer::discardReply() {
    if (replyFd_ >= 0) ::close(replyFd_);
    replyFd_ = -1;
    if (!replyTemp_.empty()) ::unlink(basic::toUtf8(replyTemp_).c_str());
    replyTemp_.clear();
    replyTarget_.clear();
}

ExecuteResult Transfer::execute(const std::string& url, const std::string& method, const std::string& body,
                                const std::string& headers, const ExecuteOptions& options) {
    const RequestId id = ++lastId_;
    if (active_) {
        // The running request keeps its states; this one hears its refusal at the next loop point.
        refusedBusy_.push_back(id);
        setPolling(true);
        return ExecuteResult::Busy;
    }
    currentId_ = id;
    state_ = 0;
    status_ = 0;
    reply_.clear();
    readPos_ = 0;
    replySize_ = 0;
    error_.clear();
    failure_ = Failure::None;
    localFileError_ = 0;
    closeBodyFile();
    discardReply();
    active_ = true;

    Request request;
    bool ok = true;
    std::uint64_t size = body.size();
    int fd = -1;
    if (!options.bodyFile.empty()) {
        if (!body.empty()) {
            error_ = "a request has one body";
            ok = false;
        } else if ((ok = openBodyFile(options.bodyFile, request))) {
            size = request.bodySize;
            fd = request.bodyFd;
        }
    }
    ok = ok && prepareWithSize(url, method, body, size, headers, request, error_);
    request.bodyFd = fd;
    if (ok && !options.replyFile.empty()) ok = createReplyFile(options.replyFile);
    if (!ok) {
        if (failure_ == Failure::None) failure_ = Failure::Other;
        closeBodyFile();
        discardReply();
        pendingInvalid_ = true;
        setPolling(true);
        return ExecuteResult::Invalid;
    }
    request.replyFd = replyFd_;
    request.userName = user_;
    request.password = password_;
    request.trustedCertificates = caFile_;
    transport_->start(request);
    request.password.assign(request.password.size(), '\0');
    setPolling(true);
    return ExecuteResult::Started;
}

void Transfer::cancel() {
    if (!active_) return;
    if (!pendingInvalid_) transport_->cancel();
    active_ = false;
    pendingInvalid_ = false;
    closeBodyFile();
    discardReply();
    setPolling(!refusedBusy_.empty());
}

void Transfer::raise(int state, RequestId id) {
    stateId_ = id;
    if (id == currentId_) state_ = state;
    onStateChanged.invoke(-1, state);
}

bool Transfer::pump() {
    if (delivering_ || (!active_ && refusedBusy_.empty())) return false;
    delivering_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};

    bool raised = active_ && pumpRunning();
    // Then the refusals of requests asked for while one ran, each under its own number.
    while (!refusedBusy_.empty()) {
        const RequestId refused = refusedBusy_.front();
        refusedBusy_.erase(refusedBusy_.begin());
        raise(StateError, refused);
        raised = true;
    }
    setPolling(active_ || !refusedBusy_.empty());
    return raised;
}

bool Transfer::pumpRunning() {
    const RequestId id = currentId_;
    if (pendingInvalid_) {
        pendingInvalid_ = false;
        active_ = false;
        raise(StateError, id);
        return true;
    }

    Progress p = transport_->poll();
    int target = std::clamp(p.reached, 0, static_cast<int>(StateDisconnected));
    if (p.finished && !p.failed) target = StateDisconnected;
    // A handler may cancel this request and start the next one: the states and the reply of this
    // poll belong to this request only.
    auto same = [&] { return active_ && currentId_ == id; };
    bool raised = false;
    while (same() && state_ < target) {
        raise(state_ + 1, id);
        raised = true;
    }
    if (!same() || !p.finished) return raised;

    // The request is over before the last state is raised, so its handler may start the next.
    active_ = false;
    closeBodyFile();
    status_ = p.status;
    if (p.failed) {
        error_ = p.error.empty() ? "the transfer failed" : p.error;
        failure_ = p.failure == Failure::None ? Failure::Other : p.failure;
        discardReply();
        raise(StateError, id);
    } else {
        if (replyFd_ >= 0) {
            struct stat st {};
            replySize_ = ::fstat(replyFd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : p.received;
        } else {
            reply_ = std::move(p.body);
            replySize_ = reply_.size();
        }
        raise(StateComplete, id);
    }
    return true;
}

std::string Transfer::getChunk(int size, int kind) {
    if (state_ != StateComplete || size < 1 || (kind != ChunkText && kind != ChunkBytes)) return {};
    if (readPos_ >= replySize_) return {};
    if (replyFd_ >= 0) {
        std::string chunk(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                                                            replySize_ - readPos_)),
                          '\0');
        ssize_t n;
        do {
            n = ::pread(replyFd_, chunk.data(), chunk.size(), static_cast<off_t>(readPos_));
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return {};
        chunk.resize(static_cast<std::size_t>(n));
        readPos_ += chunk.size();
        return chunk;
    }
    std::string chunk = reply_.substr(static_cast<std::size_t>(readPos_), static_cast<std::size_t>(size));
    readPos_ += chunk.size();
    return chunk;
}

bool Transfer::saveReply(int stripTrailing) {
    if (state_ != StateComplete || replyTemp_.empty() || replyFd_ < 0) return false;
    // The reply stays open until it has its name, so that no failure on the way loses it.
    rewriteReplyFileIfGone();
    if (stripTrailing >= 0 && stripTrailing <= 255) {
        // Walk back over the trailing run, a block at a time.
        std::uint64_t end = replySize_;
        char block[4096];
        bool done = false;
        while (end > 0 && !done) {
            const std::uint64_t from = end > sizeof block ? end - sizeof block : 0;
            const auto count = static_cast<std::size_t>(end - from);
            if (::pread(replyFd_, block, count, static_cast<off_t>(from)) != static_cast<ssize_t>(count))
                throw basic::BasicError(basic::err::DeviceIO, "Device I/O error");
            std::size_t i = count;
            while (i > 0 && static_cast<unsigned char>(block[i - 1]) == stripTrailing) --i;
            end = from + i;
            done = i > 0;
        }
        if (end != replySize_ && ::ftruncate(replyFd_, static_cast<off_t>(end)) != 0)
            throw basic::BasicError(basic::err::DeviceIO, "Device I/O error");
        replySize_ = end;
    }
    // An ordinary file of the user's, not the private mode of a temporary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(replyFd_, 0666 & ~mask) != 0) throw basic::BasicError(basic::err::PermissionDenied, "Permission denied");
    // The name as the caller spelt it: never a neighbour whose name differs only in case.
    files::replaceFile(replyTemp_, replyTarget_, files::Spelling::Exact);   // syncs, then renames
    ::close(replyFd_);
    replyFd_ = -1;
    replyTemp_.clear();
    replyTarget_.clear();
    readPos_ = replySize_;
    return true;
}
}  // namespace net
