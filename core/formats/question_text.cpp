/*
 * Splits a question record's text block into segments and spreads them over the current question:
 * segment 0 is the question, segments 1 to answerCount are the answers, and up to three more are
 * the labels of a scale.
 */
#include "core/formats/question_text.h"

#include <utility>
#include <vector>

namespace core {

namespace {

// The first three characters are the skip field and the rest is text. A shorter segment leaves
// target or text as it was, which is why the caller clears them first.
void unpackSegment(const std::string& segment, int16_t& target, std::string& text) {
    if (segment.size() > 2) target = skipFieldValue(std::string_view(segment).substr(0, 3));
    if (segment.size() > 3) text = segment.substr(3);
}

}  // namespace

void unpackQuestion(CurrentQuestion& q, QuestionRecord record, bool split) {
    q.questionRecord = std::move(record);
    q.skipTargets.fill(0);
    q.questionText.clear();
    const std::vector<std::string> segments = splitTextBlock(q.questionRecord.textBlock);
    auto segment = [&](std::size_t i) -> const std::string& {
        static const std::string none;
        return i < segments.size() ? segments[i] : none;
    };
    unpackSegment(segment(0), q.skipTargets[0], q.questionText);
    if (split) {
        for (auto& label : q.answerLabels) label.clear();
        const int n = q.questionRecord.answerCount;
        for (int i = 1; i <= n; ++i)
            unpackSegment(segment(static_cast<std::size_t>(i)), q.skipTargets[static_cast<std::size_t>(i)],
                          q.answerLabels[static_cast<std::size_t>(i)]);
        int labels = 0;
        if (q.questionRecord.questionType == ratingScale || q.questionRecord.questionType == scrollBar) labels = 3;
        if (q.questionRecord.questionType == dualScale) labels = 2;
        // These segments are plain text without a skip field: with 5 answers, a rating scale
        // copies segments 6 to 8 whole into answerLabels 6 to 8.
        for (int i = n + 1; i <= n + labels; ++i)
            q.answerLabels[static_cast<std::size_t>(i)] = segment(static_cast<std::size_t>(i));
    }
    q.answerKind = answerKindOf(q.questionRecord.questionType, q.answerKind);
}

}  // namespace core
