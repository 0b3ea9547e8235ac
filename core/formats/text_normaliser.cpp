#include "core/formats/text_normaliser.h"

#include "platform/basic/basic.h"

namespace core {

std::string normaliseText(std::string& text) {
    text = basic::trim(text);
    // Each CR LF becomes two blanks; the length stays, so the search can go on from the pair.
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p))
        text.replace(p, 2, "  ");
    text = basic::trim(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    text = out;
    return text;
}

std::string normalisedCopy(std::string text) { return normaliseText(text); }

}  // namespace core
