/*
 * Reads, writes and locks byte ranges of one open file, with positions counted from 1. An
 * operation on the open file first passes the test hook's counter, then checks the descriptor,
 * mode and range before it touches data. Reads and writes also ask whether another holder's lock
 * is in the way. The typed accessors go through the same string read and write, so they share
 * these checks.
 */
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

using namespace detail;

namespace {

// Turns a position into a file offset: position 1 is offset 0. The range must end below
// ShareSentinel, the byte that openShared locks, and the count is subtracted on the right so that
// a huge position cannot overflow a sum.
off_t byteStart(long long position, long long count) {
    if (position <= 0) raise(basic::err::BadRecordNumber);
    if (position - 1 > ShareSentinel - 1 - count) raise(basic::err::BadRecordNumber);
    return static_cast<off_t>(position - 1);
}

// Numbers are stored little-endian whatever the host's order.
template <typename T>
T fromLittleEndian(const std::string& bytes) {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U u = 0;
    // The bytes 34 12 (hex) give 0x1234. Without the unsigned char cast, a byte from 0x80 up would
    // be sign-extended into the higher bits.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(bytes[i])) << (8 * i));
    return std::bit_cast<T>(u);
}

// The inverse of fromLittleEndian, working on the bit pattern: the int16_t -2 is 0xFFFE and
// becomes FE FF.
template <typename T>
std::string toLittleEndian(T value) {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    const U u = std::bit_cast<U>(value);
    std::string bytes(sizeof(T), '\0');
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

ByteFile::~ByteFile() { close(); }

// The source is left with -1, so its destructor closes nothing and the locks stay with the moved
// descriptor.
ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mode_(other.mode_), share_(other.share_), path_(std::move(other.path_)) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
    // Self-assignment would otherwise close the very file being kept.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        mode_ = other.mode_;
        share_ = other.share_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void ByteFile::open(const std::string& path, Share share, Mode mode, Spelling spelling) {
    // The old file goes first, so a failed open leaves this object closed.
    close();
    countOperation();
    checkName(path);
    const std::string actual = spelt(path, spelling);
    int flags = O_RDWR | O_CREAT;   // read-write opens create and never truncate
    if (mode == Mode::ReadOnly)
        flags = share == Share::Exclusive ? O_RDWR : O_RDONLY;   // the write lock needs write access
    fd_ = openShared(actual, flags, share);
    mode_ = mode;
    share_ = share;
    path_ = actual;
}

void ByteFile::close() {
    closeFd(fd_);
    // closeFd skips negative descriptors, so closing twice does nothing more.
    fd_ = -1;
}

bool ByteFile::isOpen() const { return fd_ >= 0; }
const std::string& ByteFile::path() const { return path_; }

// The common gate of the reads; returns the offset from 0.
long long ByteFile::readStart(long long position, std::size_t count) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    const off_t start = byteStart(position, static_cast<long long>(count));
    // A count of 0 must skip the query, since fcntl takes length 0 as "to the end of the file".
    if (count > 0 && conflicts(fd_, F_RDLCK, start, static_cast<off_t>(count)))
        raise(basic::err::PermissionDenied);
    return start;
}

// The result has exactly count bytes; those beyond the end of the file are zero.
std::string ByteFile::read(long long position, std::size_t count) {
    const auto start = static_cast<off_t>(readStart(position, count));
    return readAt(fd_, start, count);
}

void ByteFile::read(long long position, std::size_t count, std::string& out) {
    const auto start = static_cast<off_t>(readStart(position, count));
    readAt(fd_, start, count, out);
}

// Unlike read, this cuts the result to the bytes the file really has.
std::size_t ByteFile::readAvailable(long long position, std::size_t count, std::string& out) {
    const auto start = static_cast<off_t>(readStart(position, count));
    return readAvailableAt(fd_, start, count, out);
}

// Picks a start whose address matches the file offset modulo 4096. With storage at an address 16
// past a multiple of 4096 and position 1, start_ is 4080, which lands on the next multiple.
char* BlockBuffer::place(long long position, std::size_t count) {
    constexpr std::size_t Span = 4096;
    if (storage_.size() < count + Span) storage_.resize(count + Span);   // kept for the next block
    // Taken after the resize, which may move the storage.
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
    start_ = (static_cast<std::size_t>(position - 1) - base) & (Span - 1);
    // If the read then fails, the block counts as empty instead of showing old bytes.
    size_ = 0;
    return storage_.data() + start_;
}

void ByteFile::read(long long position, std::size_t count, BlockBuffer& out) {
    const std::size_t got = readAvailable(position, count, out);
    // The storage is reused, so the tail may still hold an earlier block.
    std::memset(out.storage_.data() + out.start_ + got, 0, count - got);   // beyond the end → zero bytes
    out.size_ = count;
}

std::size_t ByteFile::readAvailable(long long position, std::size_t count, BlockBuffer& out) {
    const auto start = static_cast<off_t>(readStart(position, count));
    out.size_ = readAvailableAt(fd_, start, count, out.place(position, count));
    return out.size_;
}

void ByteFile::write(long long position, std::string_view data) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ == Mode::ReadOnly) raise(basic::err::BadFileMode);
    const off_t start = byteStart(position, static_cast<long long>(data.size()));
    // Empty data still has to pass the checks above, but writes nothing.
    if (data.empty()) return;
    if (conflicts(fd_, F_WRLCK, start, static_cast<off_t>(data.size()))) raise(basic::err::PermissionDenied);
    writeAt(fd_, start, data.data(), data.size());
}

// Near the end of the file the missing bytes read as zero, so the conversion still gets its full
// width.
int16_t ByteFile::readInt16(long long position) { return fromLittleEndian<int16_t>(read(position, 2)); }
int32_t ByteFile::readInt32(long long position) { return fromLittleEndian<int32_t>(read(position, 4)); }
float ByteFile::readSingle(long long position) { return fromLittleEndian<float>(read(position, 4)); }
double ByteFile::readDouble(long long position) { return fromLittleEndian<double>(read(position, 8)); }
void ByteFile::writeInt16(long long position, int16_t v) { write(position, toLittleEndian(v)); }
void ByteFile::writeInt32(long long position, int32_t v) { write(position, toLittleEndian(v)); }
void ByteFile::writeSingle(long long position, float v) { write(position, toLittleEndian(v)); }
void ByteFile::writeDouble(long long position, double v) { write(position, toLittleEndian(v)); }

long long ByteFile::length() const {
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    return lengthOf(fd_);
}

// Does not wait: a range held by someone else is refused at once.
void ByteFile::lockRange(long long position, long long count) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (count <= 0) raise(basic::err::BadRecordNumber);
    // A read-only file may be open without write access, which a write lock would need.
    const short type = mode_ == Mode::ReadOnly ? F_RDLCK : F_WRLCK;
    if (!setLock(fd_, type, byteStart(position, count), static_cast<off_t>(count)))
        raise(basic::err::PermissionDenied);
}

void ByteFile::unlockRange(long long position, long long count) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (count <= 0) raise(basic::err::BadRecordNumber);
    // byteStart keeps the range below ShareSentinel, so unlocking cannot drop the share lock taken
    // at open.
    setLock(fd_, F_UNLCK, byteStart(position, count), static_cast<off_t>(count));
}

void ByteFile::sync() {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    syncFd(fd_);
}

// Takes a length in bytes, not a position from 1; a length beyond the end extends the file with
// zeros.
void ByteFile::truncate(long long length) {
    countOperation();
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    if (mode_ == Mode::ReadOnly) raise(basic::err::BadFileMode);
    if (length < 0) raise(basic::err::BadRecordNumber);
    while (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        if (errno != EINTR) raiseErrno(errno, path_);
}

// False once the name is gone or leads to another file, for example after a replacement by rename.
bool ByteFile::isFileAtItsName() const {
    if (fd_ < 0) raise(basic::err::BadFileNameOrNumber);
    return isFileAt(fd_, path_);
}

}  // namespace files
