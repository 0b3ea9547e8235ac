#include <unistd.h>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

using namespace detail;

TextFile::~TextFile() { close(); }

void TextFile::open(const std::string& path, Mode mode, Spelling spelling) {
    close();
    countOperation();
    checkName(path);
    const std::string actual = spelt(path, spelling);
    if (mode == Mode::Input) {
        fd_ = openShared(actual, O_RDONLY, Share::Shared);
        try {
            buffer_ = readAt(fd_, 0, static_cast<std::size_t>(lengthOf(fd_)));
        } catch (...) {
            close();
            throw;
        }
    } else if (mode == Mode::Output) {
        // Truncating a file another program holds open would pull it from under that program:
        // take the write lock on the sentinel for the truncation, then hold a shared one.
        fd_ = openShared(actual, O_RDWR | O_CREAT, Share::Exclusive);
        try {
            if (::ftruncate(fd_, 0) != 0) raiseErrno(errno, actual);
            setLock(fd_, F_RDLCK, ShareSentinel, 1);   // downgrade in place, never fails
        } catch (...) {
            close();
            throw;
        }
    } else {
        fd_ = openShared(actual, O_RDWR | O_CREAT | O_APPEND, Share::Shared);
    }
    mode_ = mode;
    path_ = actual;
    pos_ = 0;
    atEnd_ = false;
}

void TextFile::close() {
    closeFd(fd_);
    fd_ = -1;
    buffer_.clear();
    pos_ = 0;
    atEnd_ = false;
}

bool TextFile::isOpen() const { return fd_ >= 0; }

bool TextFile::eof() const {
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ != Mode::Input) return true;
    return pos_ >= buffer_.size();
}

std::string TextFile::lineInput() {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ != Mode::Input) raise(basic::err::BadFileMode);
    if (pos_ >= buffer_.size()) {
        atEnd_ = true;
        raise(basic::err::InputPastEnd);
    }
    // A line ends at CR (CR LF is one end); a lone LF stays in the line.
    const std::size_t cr = buffer_.find('\r', pos_);
    std::string line;
    if (cr == std::string::npos) {
        line = buffer_.substr(pos_);
        pos_ = buffer_.size();
    } else {
        line = buffer_.substr(pos_, cr - pos_);
        pos_ = cr + 1;
        if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    }
    return line;
}

std::string TextFile::inputField() {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ != Mode::Input) raise(basic::err::BadFileMode);
    const std::size_t n = buffer_.size();
    while (pos_ < n && buffer_[pos_] == ' ') ++pos_;
    if (pos_ >= n) {
        atEnd_ = true;
        raise(basic::err::InputPastEnd);
    }
    auto isLineEnd = [&](std::size_t i) { return buffer_[i] == '\r' || buffer_[i] == '\n'; };
    auto skipDelimiter = [&] {
        // After a field: blanks, then one comma or one line end (CR LF counts as one).
        while (pos_ < n && buffer_[pos_] == ' ') ++pos_;
        if (pos_ >= n) return;
        if (buffer_[pos_] == ',') {
            ++pos_;
        } else if (buffer_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && buffer_[pos_] == '\n') ++pos_;
        } else if (buffer_[pos_] == '\n') {
            ++pos_;
        }
    };
    std::string field;
    if (buffer_[pos_] == '"') {
        const std::size_t close = buffer_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            field = buffer_.substr(pos_ + 1);
            pos_ = n;
            return field;
        }
        field = buffer_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // Anything between the closing quote and the delimiter is dropped.
        while (pos_ < n && buffer_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
        skipDelimiter();
        return field;
    }
    const std::size_t start = pos_;
    while (pos_ < n && buffer_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
    field = buffer_.substr(start, pos_ - start);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    skipDelimiter();
    return field;
}

void TextFile::print(std::string_view text) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ == Mode::Input) raise(basic::err::BadFileMode);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd_, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno, path_);
        }
        if (w == 0) raise(basic::err::DiskFull);
        done += static_cast<std::size_t>(w);
    }
}

void TextFile::printLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    print(line);
}

void TextFile::rewind() {
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ == Mode::Input) {
        // Seek 1 starts a new pass: read the file again so a pass sees what is stored now.
        buffer_ = readAt(fd_, 0, static_cast<std::size_t>(lengthOf(fd_)));
    } else if (::lseek(fd_, 0, SEEK_SET) < 0) {
        raiseErrno(errno, path_);
    }
    pos_ = 0;
    atEnd_ = false;
}

}  // namespace files
