#pragma once
// A font as a value. Sizes are stored as the screen realises them: the nearest multiple of
// 0.75 pt (whole pixels at 96 dpi), so 8 reads back as 8.25 and 14 as 14.25.
#include <string>
#include <string_view>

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

}  // namespace forms
