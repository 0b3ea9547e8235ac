/*
 * Keeps one window of bytes, view_, over a file or a text in memory, and moves it when at() asks
 * for a byte outside it.
 */
#include "tabulon/respondent-data/block_bytes.h"

#include <algorithm>

namespace tabulon {

BlockBytes::BlockBytes(std::string_view bytes) : length_(static_cast<long long>(bytes.size())), view_(bytes) {}

BlockBytes::BlockBytes(files::ByteFile& file, std::size_t blockSize)
    : file_(&file), blockSize_(std::max<std::size_t>(blockSize, 1)), length_(file.length()) {}

char BlockBytes::load(long long index) {
    // Only a file has bytes outside the view; the callers stay below length().
    if (file_ == nullptr || index < 0 || index >= length_) return '\0';
    // The last block is shorter: with length 10, blockSize 4 and index 8, two bytes are read.
    const auto count = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(blockSize_), length_ - index));
    if (file_->readAvailable(index + 1, count, block_) < count) throw files::fileError(basic::err::InputPastEnd);
    start_ = index;
    view_ = block_.view();
    return view_[0];
}

}  // namespace tabulon
