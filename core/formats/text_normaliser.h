#pragma once
// Cleans a text into one line: trims blanks, turns each CR LF pair into blanks, trims again and
// collapses runs of blanks into one. A CR or an LF that stands alone stays; tabs and other
// characters pass unchanged.
#include <string>

namespace core {

// Cleans `text` in place and returns the cleaned text (the empty text stays empty).
std::string normaliseText(std::string& text);
// The cleaned form of a copy; the argument is left as it is.
std::string normalisedCopy(std::string text);

}  // namespace core
