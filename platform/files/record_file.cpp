/*
 * Reads, writes and locks fixed-length records in a file shared with other programs, over one
 * descriptor that is -1 while nothing is open. Both ways of opening meet in openWith, which drops
 * the old file before trying the new one. The record calls count themselves as an operation first,
 * then check the descriptor, and turn the record number into a byte offset through recordStart.
 * get and put also look for a lock held elsewhere before they touch the bytes.
 */
#include <unistd.h>

#include <utility>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

using namespace detail;

namespace {
// Byte range of a record; record ≤ 0 or one that would reach the sentinel → 63.
off_t recordStart(long record, int recordLength) {
    // Dividing the limit instead of multiplying the record number keeps a huge number from
    // overflowing before it is refused.
    if (record <= 0) raise(basic::err::BadRecordNumber);
    // Records stay clear of the sentinel byte.
    if (static_cast<long long>(record - 1) > (ShareSentinel - 2LL * recordLength) / recordLength)
        raise(basic::err::BadRecordNumber);
    // Record numbers start at 1: record 3 of length 16 begins at byte 32.
    return static_cast<off_t>(static_cast<long long>(record - 1) * recordLength);
}
}  // namespace

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), recordLength_(other.recordLength_), path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own file.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        recordLength_ = other.recordLength_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void RecordFile::open(const std::string& path, int recordLength, Share share, Spelling spelling) {
    openWith(path, recordLength, share, spelling, O_RDWR | O_CREAT);
}

void RecordFile::openExisting(const std::string& path, int recordLength, Share share, Spelling spelling) {
    openWith(path, recordLength, share, spelling, O_RDWR);
}

void RecordFile::openWith(const std::string& path, int recordLength, Share share, Spelling spelling, int flags) {
    close();
    countOperation();
    checkName(path);
    if (recordLength <= 0) raise(basic::err::BadRecordLength);
    const std::string actual = spelt(path, spelling);
    // If this fails, fd_ is still -1 from the close above, while the length and path keep their
    // previous values.
    fd_ = openShared(actual, flags, share);
    recordLength_ = recordLength;
    path_ = actual;
}

void RecordFile::close() {
    closeFd(fd_);
    fd_ = -1;
}

bool RecordFile::isOpen() const { return fd_ >= 0; }
const std::string& RecordFile::path() const { return path_; }
int RecordFile::recordLength() const { return recordLength_; }

std::string RecordFile::get(long record, int bytes) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    // A negative count asks for the whole record.
    if (bytes < 0) bytes = recordLength_;
    if (bytes > recordLength_) raise(basic::err::BadRecordLength);
    const off_t start = recordStart(record, recordLength_);
    if (bytes > 0 && conflicts(fd_, F_RDLCK, start, bytes)) raise(basic::err::PermissionDenied);
    return readAt(fd_, start, static_cast<std::size_t>(bytes));
}

void RecordFile::put(long record, std::string_view data) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (data.size() > static_cast<std::size_t>(recordLength_)) raise(basic::err::BadRecordLength);
    const off_t start = recordStart(record, recordLength_);
    // Empty data writes nothing, but only after a bad record number has been refused.
    if (data.empty()) return;
    // The lock check covers just the bytes to be written; shorter data leaves the rest of the
    // record as it was.
    if (conflicts(fd_, F_WRLCK, start, static_cast<off_t>(data.size()))) raise(basic::err::PermissionDenied);
    writeAt(fd_, start, data.data(), data.size());
}

void RecordFile::lockRecord(long record) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (!setLock(fd_, F_WRLCK, recordStart(record, recordLength_), recordLength_))
        raise(basic::err::PermissionDenied);
}

void RecordFile::unlockRecord(long record) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    // Uses the same offset and length as lockRecord, so exactly that record's range is released.
    setLock(fd_, F_UNLCK, recordStart(record, recordLength_), recordLength_);
}

long long RecordFile::length() const {
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    return lengthOf(fd_);
}

void RecordFile::sync() {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    syncFd(fd_);
}

}  // namespace files
