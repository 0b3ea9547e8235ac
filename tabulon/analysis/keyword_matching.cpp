/*
 * Searches a respondent's free texts for each keyword and adds the hits to the analysis tables.
 * countKeywords chooses the texts, either the single comment or the text of each selected
 * question, cleans them if whole words are wanted, and passes them on keyword by keyword.
 * Positions in the search count from 1, as the Basic string helpers do, while the strings
 * themselves are indexed from 0.
 */
#include "tabulon/analysis/keyword_matching.h"

#include <algorithm>

#include "core/formats/text_helpers.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/counting_rules.h"

namespace tabulon {

namespace {

// Each slot's value trimmed and followed by one blank, in slot order.
std::string slotsAsWords(const std::string& text, int slots, int width) {
    std::string out;
    for (int i = 1; i <= slots; ++i) {
        // With width 4, slot 3 starts at 2 * 4 + 1 = 9.
        out += basic::trim(basic::mid(text, static_cast<long>(i - 1) * width + 1, width));
        out += ' ';
    }
    return out;
}

}  // namespace

std::string openEndedSearchText(const core::SurveySession& survey, int q) {
    const auto& texts = survey.answers.verbatimTexts;
    const auto& tables = survey.tables;
    if (q < 1 || static_cast<std::size_t>(q) >= texts.size() || static_cast<std::size_t>(q) >= tables.questionTypes.size())
        return {};
    const std::string& text = texts[static_cast<std::size_t>(q)];
    // A negative count becomes 0, so the slot loop does not run and the result is empty.
    const int n = std::max<int>(tables.answerCounts[static_cast<std::size_t>(q)], 0);
    switch (tables.questionTypes[static_cast<std::size_t>(q)]) {
        case core::ranking:   // ranks are stored in two characters per item
            return basic::trim(slotsAsWords(text, n, 2));
        case core::multiField: {
            const int width = std::max<int>(tables.fieldLengths[static_cast<std::size_t>(q)], 0);
            return width > 0 ? basic::trim(slotsAsWords(text, n, width)) : std::string();
        }
        default:
            return basic::trim(text);
    }
}

std::string cleanForWordBoundary(std::string text) {
    // Replacing comes before normalising, because it can leave several blanks in a row: "price,
    // (high)" ends as "price high". The full stop is not replaced, which is why the search accepts
    // it after a match.
    for (char c : WordBoundaryCleaned) core::replaceCharacter(text, c, ' ');
    return core::normaliseSpaces(text).value_or(std::string());
}

int countKeywordMatches(const std::string& text, const std::string& keyword, bool wordBoundary, bool multiple) {
    if (keyword.empty() || text.empty()) return 0;
    // Both sides folded once; the search then compares bytes.
    const std::string haystack = basic::upperCase(text);
    const std::string needle = basic::upperCase(keyword);
    const long length = static_cast<long>(haystack.size());
    const long width = static_cast<long>(needle.size());
    int count = 0;
    long start = 1;
    while (start <= length) {
        const long at = basic::inStr(haystack, needle, start);
        if (at == 0) break;
        bool counts = true;
        if (wordBoundary) {
            // Position at is 1-based, so the character before the match has index at - 2.
            // Searching "CAR CARE" for "CAR" finds 1 and 5: the first is followed by a blank and
            // counts, the second is followed by "E" and does not.
            const bool begins = at == 1 || haystack[static_cast<std::size_t>(at - 2)] == ' ';
            const long after = at + width;   // 1-based position of the character after the match
            const bool ends = after > length || haystack[static_cast<std::size_t>(after - 1)] == ' ' ||
                              haystack[static_cast<std::size_t>(after - 1)] == '.';
            counts = begins && ends;
        }
        if (counts) {
            ++count;
            // Only a counted match ends the search. A rejected one does not, so "CAR" is still
            // found in "CARE CAR".
            if (!multiple) break;
        }
        // Moves on by one character, not by the keyword's length, so overlapping matches are
        // found: "AA" occurs twice in "AAA".
        start = at + 1;
    }
    return count;
}

void countKeywords(AnalysisState& state) {
    const bool wordBoundary = state.matchWordBoundary == 1;
    const bool multiple = state.countMultipleInstances == 1;
    const auto countText = [&](int s, std::string text) {
        if (wordBoundary) text = cleanForWordBoundary(std::move(text));
        // Keywords are numbered from 1 and element 0 is not searched, hence the size less one. An
        // empty list gives -1 and the loop does not run.
        const int keywordCount = std::min<int>(state.keywordCount, static_cast<int>(state.keywords.size()) - 1);
        for (int k = 1; k <= keywordCount; ++k) {
            const int matches = countKeywordMatches(text, state.keywords[static_cast<std::size_t>(k)], wordBoundary, multiple);
            for (int m = 0; m < matches; ++m) {
                // The base rises with every match, not once per respondent: one keyword found
                // twice and another found once add 3 to it.
                state.baseCounts.add(s, 0);
                state.crossCounts.add(0, s, k);
            }
        }
    };

    if (state.survey.analysisSource == 2) {
        // The comment as stored: one of blanks only is searched too (and cleaned away).
        const std::string& comment = state.survey.answers.respondentComment;
        if (!comment.empty()) countText(1, comment);
        return;
    }
    for (int s = 1; s <= state.selectedCount; ++s) {
        std::string text = openEndedSearchText(state.survey, state.questionAt(s));
        // The row in the tables is the position s in the selection, not the question number.
        if (!text.empty()) countText(s, std::move(text));
    }
}

}  // namespace tabulon
