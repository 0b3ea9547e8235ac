#pragma once
// Keyword counts of free texts: the respondents' comments or their answers to open-ended,
// ranking and multi-field questions. Each keyword is searched for without regard to case; with
// word-boundary matching the text is cleaned of punctuation first and a match must stand alone.
#include <string>

#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// The characters that word-boundary matching turns into blanks before searching.
inline constexpr char WordBoundaryCleaned[] = {',', ';', '?', '!', '(', ')', '<', '>', '[', ']',
                                               '{', '}', static_cast<char>(255), '"'};

// The text searched for question q of the loaded respondent: a ranking's ranks or a multi-field
// question's values as words, else the stored text; trimmed of blanks.
std::string openEndedSearchText(const core::SurveySession& survey, int question);

// Word-boundary cleaning: the cleaned characters become blanks, then line breaks become blanks,
// the text is trimmed and runs of blanks shrink to one.
std::string cleanForWordBoundary(std::string text);

// How many occurrences of `keyword` in `text` count: without regard to case; with `wordBoundary`
// an occurrence must begin the text or follow a blank, and end the text or precede a blank or a
// full stop; with `multiple` every occurrence (they may overlap), else at most one. An empty
// keyword never counts.
int countKeywordMatches(const std::string& text, const std::string& keyword, bool wordBoundary, bool multiple);

// Counts the loaded respondent's comment (analysisSource 2) or open-ended answers (3) into the
// tables: crossCounts(0, s, k) and baseCounts(s, 0) rise by one per counted match.
void countKeywords(AnalysisState& state);

}  // namespace tabulon
