#pragma once
// Turns a text that may hold line breaks and runs of blanks into one clean line: trimmed, every
// CR LF pair made into two blanks, trimmed again, runs of blanks collapsed into one. A CR or LF
// that stands alone stays; tabs and byte 255 pass unchanged. The text is changed in place and the
// result is the same cleaned text (the empty text gives the empty text).
//
// The answer printout holds the same procedure under the same names; the program links one of
// the two (see CMakeLists.txt).
#include <string>

namespace vantrel {

std::string normaliseText(std::string& text);
// The cleaned form of a copy; the argument is left as it is.
std::string normalisedCopy(std::string text);

}  // namespace vantrel
