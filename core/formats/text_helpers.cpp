/*
 * Cleans and converts short texts: replaces characters, parses numbers, collapses blanks and
 * prepares scale labels. The text functions work on the caller's own string. The label functions
 * share one layout, with the answers at 1 to n and the end labels or headings directly after them,
 * and answerKind tells them what follows the answers.
 */
#include "core/formats/text_helpers.h"

#include "platform/basic/basic.h"

namespace core {

std::string& replaceCharacter(std::string& text, char sought, char replacement) {
    if (sought == replacement) return text;
    if (sought != '.') {
        for (char& c : text)
            if (c == sought) c = replacement;
        return text;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.') continue;
        // In "a.5." the first period stays, while the last has no character after it and is
        // replaced.
        const bool decimalPoint = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (!decimalPoint) text[i] = replacement;
    }
    return text;
}

std::string& encodeLineBreaks(std::string& text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = '~';
    return text;
}

float divideOrZero(int32_t numerator, int32_t denominator) {
    if (denominator == 0) return 0.0f;
    // A double holds any int32 exactly and a float does not, so the narrowing waits until after
    // the division.
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
}

double parseNumber(std::string& text) {
    for (char removed : {'"', '$', '%', '\'', ','}) std::erase(text, removed);
    try {
        return basic::val(text);
    } catch (const basic::BasicError&) {
        return 0;
    }
}

std::optional<std::string> normaliseSpaces(std::string& text) {
    if (text.empty()) return std::nullopt;
    text = basic::trim(text);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    // Line breaks at either end have only now become blanks, so a second trim is needed to remove
    // them.
    text = basic::trim(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    text = std::move(out);
    return text;
}

void joinScaleEndLabels(CurrentQuestion& q) {
    if (q.answerKind != 2) return;
    const int n = q.questionRecord.answerCount;
    // The highest index used below is n + 2, the right end label, and it must lie inside the
    // table.
    if (n < 1 || n + 2 >= AnswerTableSize) return;
    auto& labels = q.answerLabels;
    // With n = 1 both statements append to the same label, the left end first: "x" becomes "x L"
    // and then "x L R".
    labels[1] = labels[1] + " " + labels[static_cast<std::size_t>(n) + 1];
    labels[static_cast<std::size_t>(n)] = labels[static_cast<std::size_t>(n)] + " " + labels[static_cast<std::size_t>(n) + 2];
}

void copyAnswerLabelsForPrint(const CurrentQuestion& q, std::vector<std::string>& printLabels) {
    if (printLabels.size() < PrintLabelCount) printLabels.resize(PrintLabelCount);
    const int n = q.questionRecord.answerCount;
    int last = n;
    if (q.answerKind == 2) last = n + 3;
    if (q.answerKind == 4) last = n + 2;
    for (int i = 1; i <= last && i < AnswerTableSize; ++i) {
        std::string label = q.answerLabels[static_cast<std::size_t>(i)];
        // The return value can be ignored: an empty label stays empty and gets its blank below.
        normaliseSpaces(label);
        printLabels[static_cast<std::size_t>(i)] = label.empty() ? std::string(" ") : label;
    }
}

}  // namespace core
