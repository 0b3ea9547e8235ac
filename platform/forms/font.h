#pragma once
// A font as a value. Sizes are stored as the screen realises them: the nearest multiple of
// 0.75 pt (whole pixels at 96 dpi), so 8 reads back as 8.25 and 14 as 14.25.
#include "platform/basic/basic_error.h"

#include <string>
#include <string_view>
#include <utility>

namespace forms {

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// The size a request is realised in (nearest multiple of 0.75 pt; at least 0.75).
double realisedFontSize(double requested);

// The two symbol fonts the programs probe for; a host may or may not offer them.
inline constexpr std::string_view SymbolFontWingdings = "Wingdings";
inline constexpr std::string_view SymbolFontMonotypeSorts = "Monotype Sorts";

// Tries a step that sets a font (a name, or a whole font). A name the screen or printer does not
// offer is refused with error 380, and the control keeps the font it had,
// which was offered: its text stays readable and only its look differs from the design. So a
// refused font is no error to report; the answer says whether the font was taken, for callers
// that try the next one in a list.
template <class Step>
bool tryFont(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const basic::BasicError&) {
        return false;
    }
}

}  // namespace forms
