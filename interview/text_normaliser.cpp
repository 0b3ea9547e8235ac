#include "interview/text_normaliser.h"

#include "platform/basic/basic.h"

namespace vantrel {

std::string normaliseText(std::string& text) {
    text = basic::trim(text);
    // Each pair becomes two blanks: the length stays, so the search goes on from the same place.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, "  ");
    text = basic::trim(text);
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) text.erase(at + 1, 1);
    return text;
}

std::string normalisedCopy(std::string text) { return normaliseText(text); }

}  // namespace vantrel
