#pragma once
// Little-endian numbers inside a record buffer, independent of the host's byte order, and the
// big-endian ones of the Java survey files.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace core::bytes {

template <typename T>
using Unsigned = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;

// On a little-endian host the bytes are copied as they lie (records of thousands of answers are
// encoded and decoded for every respondent); elsewhere they are put in place one by one.
template <typename T>
void put(std::string& out, std::size_t offset, T value) {
    const auto u = std::bit_cast<Unsigned<T>>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data() + offset, &u, sizeof(T));
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i) out[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}

template <typename T>
T get(std::string_view in, std::size_t offset) {
    Unsigned<T> u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, in.data() + offset, sizeof(T));
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<Unsigned<T>>(static_cast<Unsigned<T>>(static_cast<unsigned char>(in[offset + i])) << (8 * i));
    }
    return std::bit_cast<T>(u);
}

template <typename T>
void putBig(std::string& out, std::size_t offset, T value) {
    const auto u = std::bit_cast<Unsigned<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[offset + i] = static_cast<char>((u >> (8 * (sizeof(T) - 1 - i))) & 0xFF);
}

template <typename T>
T getBig(std::string_view in, std::size_t offset) {
    Unsigned<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u = static_cast<Unsigned<T>>((u << 8) | static_cast<unsigned char>(in[offset + i]));
    return std::bit_cast<T>(u);
}

// Turns `count` little-endian numbers of type T, one after the other from `offset`, into
// big-endian ones; the same turn brings big-endian numbers back.
template <typename T>
void swapOrder(std::string& r, std::size_t offset, std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + i * sizeof(T);
        putBig<Unsigned<T>>(r, at, get<Unsigned<T>>(r, at));
    }
}

// A fixed-width text field: padded with blanks, a longer text cut at the width.
inline void putText(std::string& out, std::size_t offset, std::string_view text, std::size_t width) {
    const std::size_t n = text.size() < width ? text.size() : width;
    std::memcpy(out.data() + offset, text.data(), n);
    std::memset(out.data() + offset + n, ' ', width - n);
}

}  // namespace core::bytes
