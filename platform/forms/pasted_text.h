#pragma once
// What a one-line text box takes of a pasted text.
#include <algorithm>
#include <string_view>

namespace forms {

// The text up to its first line break: a one-line box takes no more of a paste (a whole line
// copied from elsewhere ends in one), and a KeyPress filter of such a box judges a paste by it.
inline std::string_view firstLine(std::string_view text) {
    return text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
}

}  // namespace forms
