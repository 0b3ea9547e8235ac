/*
 * Converts the HTML dialog settings to the lines of their definitions file and back, and colours
 * to web notation. Writing and reading share no table: both rely on the same fixed line positions,
 * so a change to one needs the same change in the other. Reading is tolerant, and numbers pass a
 * range check before they replace a setting.
 */
#include "quillmark/publishing/html_definitions.h"

#include <cmath>
#include <optional>

#include "platform/basic/basic.h"

namespace quillmark {

namespace {

std::string stateLine(int v) { return basic::strLong(v); }
std::string colourLine(forms::Color c) { return basic::printItemLong(c); }

// The number at the start of a line, rounded to a whole number; nothing when the line holds
// none or it does not fit.
std::optional<long long> wholeNumber(const std::string& line) {
    double v = 0;
    try {
        v = basic::val(line);
    } catch (const basic::BasicError&) {
        return std::nullopt;
    }
    // The bound keeps the conversion to long long within range and discards infinities and NaN.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return std::nullopt;
    // Halves go to the even neighbour: 2.5 becomes 2 and still passes as a state, while 2.6
    // becomes 3 and is refused.
    return static_cast<long long>(basic::roundHalfEven(v));
}

void readState(const std::string& line, int& into, int highest) {
    const auto v = wholeNumber(line);
    if (v && *v >= 0 && *v <= highest) into = static_cast<int>(*v);
}

void readColour(const std::string& line, forms::Color& into) {
    const auto v = wholeNumber(line);
    if (v && *v >= 0 && *v <= 16777215) into = static_cast<forms::Color>(*v);
}

}  // namespace

std::string definitionsText(const HtmlDefinitions& d) {
    std::vector<std::string> lines = {HtmlDefinitionsHeader,
                                      d.formAction,
                                      stateLine(d.titleWanted),
                                      d.title,
                                      stateLine(d.topImageWanted),
                                      d.topImage,
                                      stateLine(d.backImageWanted),
                                      d.backImage};
    for (forms::Color c : d.colours) lines.push_back(colourLine(c));
    for (int v : {d.suppressQuestionNumbers, d.includeAddress, d.preExpire, d.noCache, d.singleFormat,
                  d.multipleFormat, d.dualFormat})
        lines.push_back(stateLine(v));
    lines.push_back(d.fileName);
    lines.push_back(basic::trim(d.borderWidth));
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

void readDefinitionLines(const std::vector<std::string>& lines, HtmlDefinitions& into) {
    auto line = [&](int number) -> const std::string* {
        const std::size_t i = static_cast<std::size_t>(number - 2);
        return i < lines.size() ? &lines[i] : nullptr;
    };
    if (auto* l = line(2)) into.formAction = *l;
    if (auto* l = line(4)) into.title = *l;
    if (auto* l = line(6)) into.topImage = *l;
    if (auto* l = line(8)) into.backImage = *l;
    if (auto* l = line(3)) readState(*l, into.titleWanted, 2);
    if (auto* l = line(5)) readState(*l, into.topImageWanted, 2);
    if (auto* l = line(7)) readState(*l, into.backImageWanted, 2);
    for (int k = 0; k < 8; ++k)
        if (auto* l = line(9 + k)) readColour(*l, into.colours[static_cast<std::size_t>(k)]);
    if (auto* l = line(17)) readState(*l, into.suppressQuestionNumbers, 2);
    if (auto* l = line(18)) readState(*l, into.includeAddress, 2);
    if (auto* l = line(19)) readState(*l, into.preExpire, 2);
    if (auto* l = line(20)) readState(*l, into.noCache, 2);
    if (auto* l = line(21)) readState(*l, into.singleFormat, 2);
    if (auto* l = line(22)) readState(*l, into.multipleFormat, 2);
    if (auto* l = line(23)) readState(*l, into.dualFormat, 1);
    if (auto* l = line(24)) into.fileName = *l;
    into.borderWidth = "0";
    if (auto* l = line(25)) {
        const std::string t = basic::trim(*l);
        // The length test comes first, so an empty text is not indexed and "10" is refused.
        if (t.size() == 1 && t[0] >= '0' && t[0] <= '5') into.borderWidth = t;
    }
}

std::string webColor(forms::Color c) {
    // Red sits in the lowest byte, so the hex text reads blue, green, red. Pure red, 255, gives
    // "FF", is padded to "0000FF" and returned as "FF0000"; without the padding the substrings
    // below would miss their digits.
    std::string hex = basic::hexUpper(static_cast<long long>(c) & 0xFFFFFF);
    hex = std::string(6 - hex.size(), '0') + hex;   // blue, green, red
    return hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
}

}  // namespace quillmark
