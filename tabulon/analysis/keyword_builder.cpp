/*
 * Turns stored respondent texts into a list of distinct words. collectKeywords drives the scan:
 * each successful read loads a respondent into survey.answers, respondentKeywordText picks the
 * text from there, cleanKeywordText blanks the separators and KeywordCollector drops the repeats.
 * The picked text therefore depends on the read just before it. Words gather in a local collector
 * and reach the caller's list only at the end or when memory runs out.
 */
#include "tabulon/analysis/keyword_builder.h"

#include <cmath>
#include <new>

#include "core/formats/text_helpers.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"

namespace tabulon {

std::string cleanKeywordText(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '.': {
                // A decimal point (a digit follows) stays part of the number.
                const bool digitFollows = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
                // Only the character after the point counts: "3.5" and "no.5" stay whole, while
                // "5." loses its point.
                if (!digitFollows) text[i] = ' ';
                break;
            }
            case ';': case '?': case '!': case '(': case ')': case '<': case '>':
            case '[': case ']': case '{': case '}': case '"': case basic::SegmentMark:
                text[i] = ' ';
                break;
            default: break;
        }
    }
    // The loop swaps characters one for one, so runs of blanks are collapsed only here. When no
    // normalised text comes back, the result is empty and adds no words.
    return core::normaliseSpaces(text).value_or(std::string());
}

void KeywordCollector::addWords(const std::string& cleaned) {
    std::size_t start = 0;
    while (start < cleaned.size()) {
        std::size_t end = cleaned.find(' ', start);
        if (end == std::string::npos) end = cleaned.size();
        // Skips the empty piece between two adjacent blanks.
        if (end > start) {
            std::string word = cleaned.substr(start, end - start);
            // The set holds upper-case forms and the list the original spelling, so "Red red RED"
            // leaves just "Red". The insert reports whether the form was new.
            if (folded_.insert(basic::upperCase(word)).second) words_.push_back(std::move(word));
        }
        start = end + 1;
    }
}

namespace {

// Fields of `width` characters of a stored text, each trimmed and followed by a blank; the whole
// trimmed.
std::string joinedFields(const std::string& text, int fields, int width) {
    if (width <= 0) return {};
    std::string joined;
    for (int i = 1; i <= fields; ++i) {
        // Positions count from 1: with width 2, field 3 starts at character 5.
        joined += basic::trim(basic::mid(text, static_cast<long>(i - 1) * width + 1, width));
        joined += ' ';
    }
    return basic::trim(joined);
}

}  // namespace

std::string respondentKeywordText(core::SurveySession& survey, int16_t source, int question) {
    // Returns before the question is checked, so its number does not matter for comments. Any
    // other source takes the question path.
    if (source == 2) return survey.answers.respondentComment;
    const int n = survey.tables.questionCount();
    if (question < 1 || question > n) return {};
    const auto q = static_cast<std::size_t>(question);
    // The text list can be shorter than the question count, so it is checked separately.
    if (q >= survey.answers.verbatimTexts.size()) return {};
    const std::string& text = survey.answers.verbatimTexts[q];
    const int answers = survey.tables.answerCounts[q];
    switch (survey.tables.questionTypes[q]) {
        // Ranking fields are always two characters wide, one per answer; multi-field questions
        // bring their own width.
        case core::ranking: return joinedFields(text, answers, 2);
        case core::multiField: return joinedFields(text, answers, survey.tables.fieldLengths[q]);
        case core::openEnded: return basic::trim(text);
        case core::dualScale: {
            std::string t = basic::trim(text);
            return t.size() >= 3 ? t : std::string();
        }
        case core::singleChoice:
            // The text counts only if the last answer was chosen: with 5 answers, a stored choice
            // of 5 returns it and a choice of 3 gives nothing.
            return survey.answers.chosenAnswers[q] == answers ? basic::trim(text) : std::string();
        case core::multipleChoice: {
            // Must run before the flags are read, as they have to belong to this question. They
            // are indexed by answer number, so 5 answers need at least 6 elements.
            core::parseMultiChoice(survey, question);
            const auto& flags = survey.answers.choiceFlags;
            const bool lastChosen = answers >= 1 && static_cast<std::size_t>(answers) < flags.size() &&
                                    flags[static_cast<std::size_t>(answers)] != 0;
            return lastChosen ? basic::trim(text) : std::string();
        }
        default: return {};
    }
}

std::string keywordGaugeText(int32_t currentRespondent, int32_t respondentCount) {
    if (respondentCount <= 0) return "100%";
    const double share = static_cast<double>(currentRespondent) / static_cast<double>(respondentCount) * 100.0;
    // Rounds down: 199 of 200 is 99.5 and shows "99%", so "100%" does not appear early.
    return std::to_string(static_cast<long long>(std::floor(share))) + "%";
}

KeywordBuildResult collectKeywords(core::SurveySession& survey, core::ProgressLink& progress, int16_t source,
                                   int question, const KeywordBuildView& view, std::vector<std::string>& words) {
    progress.cancelRequested = 0;
    if (view.showGauge) view.showGauge("0%");
    auto& answers = survey.answers;
    // Resetting both fields makes the scan start at the first respondent, wherever an earlier one
    // stopped.
    answers.currentRespondent = 0;
    answers.noMoreRespondents = 0;
    KeywordCollector collector;
    try {
        while (answers.noMoreRespondents != -1) {
            // Lets a pending cancel click be handled before the flag is tested below. That test
            // returns before `words` is assigned, which keeps the caller's list intact.
            survey.host.doEvents();
            if (view.showGauge)
                view.showGauge(keywordGaugeText(answers.currentRespondent, survey.surveyHeader.respondentCount));
            if (progress.cancelRequested == -1) return KeywordBuildResult::Cancelled;
            // A respondent that cannot be read adds nothing; the scan goes on (damaged texts read
            // as empty).
            const core::ReadStatus status = core::readNextRespondent(survey);
            if (status == core::ReadStatus::Finished || status == core::ReadStatus::Failed) continue;
            const std::string text = respondentKeywordText(survey, source, question);
            if (!text.empty()) collector.addWords(cleanKeywordText(text));
        }
    } catch (const std::bad_alloc&) {
        // Only failed allocations end up here; other exceptions pass to the caller.
        words = collector.words();
        return KeywordBuildResult::OutOfMemory;
    }
    words = collector.words();
    return KeywordBuildResult::Completed;
}

}  // namespace tabulon
