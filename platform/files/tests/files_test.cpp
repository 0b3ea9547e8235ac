// Record and byte files: creation, no truncation, positions, little-endian numbers, zeros past the
// end, reads in blocks, and the statement errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/files/files.h"
#include "platform/files/tests/temp_folder.h"
#include "platform/testing/error_of.h"

namespace files {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

using test_support::errorOf;

// With four-byte records, record 2 starts at byte 4, so the put leaves a file of eight bytes whose
// first four were never written and read as zeros. Opening it a second time must find all eight.
TEST(RecordFile, OpenCreatesAMissingFileAndNeverTruncates) {
    TempFolder dir;
    const std::string path = dir / "s.sdb";
    {
        // The inner block destroys this handle before the bytes are compared and before the
        // Exclusive open below.
        RecordFile f;
        f.open(path, 4);
        EXPECT_EQ(f.length(), 0);
        EXPECT_EQ(f.recordLength(), 4);
        EXPECT_EQ(f.path(), path);
        f.put(2, "abcd");
    }
    // The explicit count of 8 matters: built from the bare literal, the string would stop at the
    // first zero byte and be empty.
    EXPECT_EQ(readBytes(path), std::string("\0\0\0\0abcd", 8));
    RecordFile f;
    f.open(path, 4, Share::Exclusive);
    EXPECT_EQ(f.length(), 8);
    EXPECT_EQ(f.get(2), "abcd");
}

// A put shorter than the record is not padded: writing "ab" over "123456" leaves "3456" in place.
// A get with a count returns just that many bytes from the record's start.
TEST(RecordFile, ShortBufferTouchesOnlyItsBytes) {
    TempFolder dir;
    RecordFile f;
    f.open(dir / "s.sdb", 6);
    f.put(1, "123456");
    f.put(1, "ab");
    EXPECT_EQ(f.get(1), "ab3456");
    EXPECT_EQ(f.get(1, 3), "ab3");
}

TEST(RecordFile, ReadingBeyondTheEndGivesZeros) {
    TempFolder dir;
    RecordFile f;
    f.open(dir / "s.sdb", 4);
    // Two bytes of a four-byte record: record 1 is half inside the file, while record 5, starting
    // at byte 16, lies wholly past its end.
    f.put(1, "xy");
    EXPECT_EQ(f.get(1), std::string("xy\0\0", 4));
    EXPECT_EQ(f.get(5), std::string(4, '\0'));
    EXPECT_EQ(f.length(), 2);   // a read does not lengthen the file
}

TEST(RecordFile, StatementErrors) {
    TempFolder dir;
    RecordFile f;
    EXPECT_EQ(errorOf([&] { f.get(1); }), 52);   // never opened
    f.open(dir / "s.sdb", 4);
    EXPECT_EQ(errorOf([&] { f.get(0); }), 63);
    EXPECT_EQ(errorOf([&] { f.put(-1, "a"); }), 63);
    EXPECT_EQ(errorOf([&] { f.lockRecord(0); }), 63);
    // Five bytes do not fit a record of four, and neither does the read of five below; both give
    // 59 instead of running into record 2.
    EXPECT_EQ(errorOf([&] { f.put(1, "abcde"); }), 59);
    EXPECT_EQ(errorOf([&] { f.get(1, 5); }), 59);
    // The byte offset of this record, its number less one times 4, does not fit a signed 64-bit
    // integer, so the number must be refused rather than wrap to some other place.
    EXPECT_EQ(errorOf([&] { f.get(0x7fffffffffffffffL); }), 63);
    f.close();
    EXPECT_EQ(errorOf([&] { f.put(1, "a"); }), 52);
    EXPECT_EQ(errorOf([&] { (void)f.length(); }), 52);
    EXPECT_EQ(errorOf([&] { f.open(dir / "t.sdb", 0); }), 59);
}

TEST(RecordFile, ReopenWithOpenClosesTheFirstHandle) {
    TempFolder dir;
    RecordFile f;
    f.open(dir / "s.sdb", 4, Share::Exclusive);
    f.open(dir / "s.sdb", 4, Share::Exclusive);   // the old handle's hold does not block
    EXPECT_TRUE(f.isOpen());
}

// Each value starts where the one before ends: 2 bytes at 1, 4 at 3, 4 at 7, 8 at 11, then "Z" at
// 19, which is also the final length.
TEST(ByteFile, NumbersAreLittleEndianAtOneBasedPositions) {
    TempFolder dir;
    const std::string path = dir / "r.rdb";
    {
        ByteFile f;
        f.open(path);
        f.writeInt16(1, 0x1234);
        f.writeInt32(3, -2);
        f.writeSingle(7, 1.0f);
        f.writeDouble(11, -2.5);
        f.write(19, "Z");
    }
    // The bytes are spelt out low byte first, so 0x1234 is 34 12 and 1.0f (0x3F800000) is 00 00 80
    // 3F. The pieces holding zero bytes need their counts.
    const std::string expected = std::string("\x34\x12", 2) + std::string("\xFE\xFF\xFF\xFF", 4) +
                                 std::string("\x00\x00\x80\x3F", 4) +
                                 std::string("\x00\x00\x00\x00\x00\x00\x04\xC0", 8) + "Z";
    EXPECT_EQ(readBytes(path), expected);
    ByteFile f;
    f.open(path, Share::Shared, ByteFile::Mode::ReadOnly);
    EXPECT_EQ(f.readInt16(1), 0x1234);
    EXPECT_EQ(f.readInt32(3), -2);
    EXPECT_EQ(f.readSingle(7), 1.0f);
    EXPECT_EQ(f.readDouble(11), -2.5);
    EXPECT_EQ(f.read(19, 1), "Z");
    EXPECT_EQ(f.length(), 19);
}

TEST(ByteFile, BeyondTheEndReadsZeroNumbers) {
    TempFolder dir;
    ByteFile f;
    f.open(dir / "r.rdb");
    f.write(1, "\x01");
    EXPECT_EQ(f.readInt16(1), 1);   // the missing high byte reads as 0
    EXPECT_EQ(f.readInt32(100), 0);
    EXPECT_EQ(f.readDouble(100), 0.0);
    EXPECT_EQ(f.read(2, 3), std::string(3, '\0'));
}

// A block buffer read at any position holds the bytes there (zeros past the end for read, none
// for readAvailable), placed at the file position's offset within 4 KiB, its storage kept when
// a smaller block follows a larger one.
TEST(ByteFile, BlockBufferReadsPlaceEachBlockAsTheFileDoes) {
    TempFolder dir;
    std::string bytes;
    // The letters repeat every 26 bytes, and 4096 is no multiple of 26, so a block taken one 4 KiB
    // page off shows different text.
    for (int i = 0; i < 20000; ++i) bytes += static_cast<char>('a' + i % 26);
    writeBytes(dir / "b.rdb", bytes);
    ByteFile f;
    f.open(dir / "b.rdb", Share::Shared, ByteFile::Mode::ReadOnly);
    struct Case {
        long long position;
        std::size_t count;
    };
    // One buffer serves every case, so bytes left over from a larger block would show up in a
    // smaller one.
    BlockBuffer block;
    // The 15001 bytes from position 5000 end exactly at the file's end. From 19990 only 11 of 30
    // are in the file, so read adds 19 zeros. The last case asks for nothing.
    for (const Case& c : {Case{1, 9000}, Case{17, 4096}, Case{4097, 5}, Case{5000, 15001}, Case{19990, 30},
                          Case{12345, 1}, Case{3, 0}}) {
        SCOPED_TRACE(std::to_string(c.position) + ", " + std::to_string(c.count));
        // The subtraction is unsigned, so each case must start within the file.
        const auto inFile = std::min<std::size_t>(c.count, bytes.size() - static_cast<std::size_t>(c.position - 1));
        const std::string want = bytes.substr(static_cast<std::size_t>(c.position - 1), inFile);
        EXPECT_EQ(f.readAvailable(c.position, c.count, block), inFile);
        EXPECT_EQ(block.view(), want);
        // Position 17 is file offset 16, so the block's address must leave 16 when divided by
        // 4096.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % 4096, static_cast<std::uintptr_t>(c.position - 1) % 4096);
        f.read(c.position, c.count, block);
        EXPECT_EQ(block.view(), want + std::string(c.count - inFile, '\0'));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % 4096, static_cast<std::uintptr_t>(c.position - 1) % 4096);
    }
    EXPECT_EQ(errorOf([&] { f.read(0, 1, block); }), 63);
}

TEST(ByteFile, ExclusiveReadWriteOpenKeepsTheContent) {
    TempFolder dir;
    const std::string path = dir / "j.jdb";
    writeBytes(path, "keep me");
    ByteFile f;
    f.open(path, Share::Exclusive);
    EXPECT_EQ(f.read(1, 7), "keep me");
}

TEST(ByteFile, StatementErrors) {
    TempFolder dir;
    ByteFile f;
    EXPECT_EQ(errorOf([&] { f.read(1, 1); }), 52);
    // The same object is opened again below, so a failed open must leave it usable.
    EXPECT_EQ(errorOf([&] { f.open(dir / "missing.pos", Share::Shared, ByteFile::Mode::ReadOnly); }), 53);
    EXPECT_FALSE(testing::readBytes(dir / "missing.pos").size());
    EXPECT_FALSE(exists(dir / "missing.pos"));   // a read-only open creates nothing
    writeBytes(dir / "p.pos", "abc");
    f.open(dir / "p.pos", Share::Shared, ByteFile::Mode::ReadOnly);
    EXPECT_EQ(errorOf([&] { f.write(1, "x"); }), 54);
    EXPECT_EQ(errorOf([&] { f.read(0, 1); }), 63);
    EXPECT_EQ(errorOf([&] { f.readInt16(-3); }), 63);
    // Neither the refused write nor the refused reads changed the file.
    EXPECT_EQ(readBytes(dir / "p.pos"), "abc");
}

TEST(ByteFile, SyncFlushes) {
    TempFolder dir;
    ByteFile f;
    f.open(dir / "r.rdb");
    f.write(1, "data");
    EXPECT_NO_THROW(f.sync());
}

}  // namespace
}  // namespace files
