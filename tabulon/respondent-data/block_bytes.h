#pragma once
// The bytes of an import file read forward in blocks: a pass over a file of any size holds one
// block in memory, not the file.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace tabulon {

inline constexpr std::size_t ImportBlockSize = std::size_t{1} << 20;

class BlockBytes {
public:
    // Bytes already in memory (one block that is the whole text); `bytes` must outlive the reader.
    explicit BlockBytes(std::string_view bytes);
    // An open file, read in blocks of `blockSize` bytes (at least 1). Its length is taken now, as
    // one read of the whole file would take it.
    BlockBytes(files::ByteFile& file, std::size_t blockSize = ImportBlockSize);
    BlockBytes(const BlockBytes&) = delete;
    BlockBytes& operator=(const BlockBytes&) = delete;

    long long length() const { return length_; }

    // The byte at 0-based `index` (below length()). Reading forward reads each block once; a step
    // back before the block held reads its block again. A read failure throws basic::BasicError;
    // so does a file that no longer holds the bytes it held when the reader was made (62): bytes
    // that were not read are never taken for the end of the file.
    char at(long long index) {
        const auto offset = static_cast<unsigned long long>(index - start_);
        if (offset >= view_.size()) return load(index);
        return view_[offset];
    }

private:
    char load(long long index);

    files::ByteFile* file_ = nullptr;
    std::size_t blockSize_ = ImportBlockSize;
    long long length_ = 0;
    long long start_ = 0;     // file position of view_'s first byte
    files::BlockBuffer block_;   // the block read from the file
    std::string_view view_;   // the bytes held: the block, or the whole text in memory
};

}  // namespace tabulon
