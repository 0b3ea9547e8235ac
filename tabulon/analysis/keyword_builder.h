#pragma once
// The keyword list builder: proposes a keyword list from the stored texts themselves. Every
// respondent is read once; the text a keyword analysis would search (the comment, or the open
// text of one question) is cleaned and cut into words, and each word not met before (compared
// without regard to case) is kept in the form first met, in order of first appearance.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/dialogs/status.h"
#include "core/survey_session.h"

namespace tabulon {

// Blanks the word separators of the builder (".", unless a digit follows it; ";" "?" "!" "(" ")"
// "<" ">" "[" "]" "{" "}", byte 255 and the double quote), then trims, turns line breaks into
// blanks and collapses runs of blanks. Commas, colons, apostrophes, hyphens and slashes stay.
std::string cleanKeywordText(std::string text);

// The distinct words met so far, first-seen order, first-seen spelling. No length limit.
class KeywordCollector {
public:
    // Adds the new words of a cleaned text (words are separated by single blanks).
    void addWords(const std::string& cleaned);
    const std::vector<std::string>& words() const { return words_; }

private:
    std::unordered_set<std::string> folded_;
    std::vector<std::string> words_;
};

// The text of the loaded respondent that the builder reads: the comment (source 2), or the open
// text of `question` by its type (source 3); empty when the respondent gave none.
std::string respondentKeywordText(core::SurveySession& survey, int16_t source, int question);

// The gauge text: the share of respondents read, Int(current / count x 100) and "%"; "100%"
// when the survey holds no respondents (nothing is left to read).
std::string keywordGaugeText(int32_t currentRespondent, int32_t respondentCount);

enum class KeywordBuildResult {
    Completed,      // every respondent read; `words` holds the list
    Cancelled,      // Cancel Build: `words` is left untouched
    OutOfMemory,    // the words gathered so far are in `words`
};

// What the build shows while it runs.
struct KeywordBuildView {
    std::function<void(const std::string&)> showGauge;
};

// Reads every respondent of the open survey once (from the first to lastRespondent), yielding to
// the event loop before each and stopping at once when `progress.cancelRequested` is set (the
// flag is cleared at the start). The scan position of the survey is left at its end.
KeywordBuildResult collectKeywords(core::SurveySession& survey, core::ProgressLink& progress, int16_t source,
                                   int question, const KeywordBuildView& view, std::vector<std::string>& words);

}  // namespace tabulon
