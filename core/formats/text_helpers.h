#pragma once
// Small text and number helpers of the reports, exports, imports and keyword code. The ones that
// take a text change it in place and also return it.
#include <optional>
#include <string>
#include <vector>

#include "core/formats/question_text.h"

namespace core {

// Replaces every `sought` by `replacement`. With the period, a period followed by a digit (a
// decimal point) stays and every other one, also at the very end, is replaced. A replacement equal
// to the sought character is refused (the text is returned unchanged).
std::string& replaceCharacter(std::string& text, char sought, char replacement);
// Every CR, then every LF, becomes "~".
std::string& encodeLineBreaks(std::string& text);
// numerator / denominator as a 4-byte float; 0 when the denominator is 0.
float divideOrZero(int32_t numerator, int32_t denominator);
// Removes every double quote, "$", "%", apostrophe and comma from the text, then reads the number
// at its start (blanks, tabs and line feeds passed over); 0 when there is none or it cannot be held.
double parseNumber(std::string& text);
// Trims, turns every CR and LF into a blank, trims again and collapses double blanks. An empty text
// gives no value.
std::optional<std::string> normaliseSpaces(std::string& text);
// Rating scale and slider: appends the left end label to the first answer label and the right end
// label to the last, each after a blank.
void joinScaleEndLabels(CurrentQuestion& question);
// Copies the current question's answer labels (and its end labels or column headings) cleaned by
// normaliseSpaces into printLabels (indexes 0..460); an empty label becomes a single blank.
void copyAnswerLabelsForPrint(const CurrentQuestion& question, std::vector<std::string>& printLabels);

inline constexpr int PrintLabelCount = 461;

}  // namespace core
