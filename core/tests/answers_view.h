/*
 * Converts in both directions between a session's working answers and a fixture respondent. Both
 * functions choose the form of an answer by the session's question type table, so the tables have
 * to be loaded before either is called, and both index by question number, starting at 1. Filling
 * resets the working answers first; reading back leaves them unchanged and yields just the
 * questions that hold something.
 */
#pragma once
// Turns a session's working answers back into the fixture's answer meaning, so that tests can
// compare them with what the fixture builder stored.
#include "core/respondent_records.h"
#include "testing/survey_builder.h"

namespace core_test {

inline survey_testing::FixtureRespondent workingAnswersAsFixture(core::SurveySession& s) {
    using namespace core;
    survey_testing::FixtureRespondent out;
    const WorkingAnswers& w = s.answers;
    out.stamp = w.responseRecord.stamp;
    out.comment = w.respondentComment;
    for (int q = 1; q <= w.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        survey_testing::FixtureAnswerValue a;
        const std::string& text = w.verbatimTexts[i];
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
            a.choice = w.chosenAnswers[i];
            a.otherText = text;
            break;
        case multipleChoice:
            a.chosen = parseChoiceString(w.choiceLists[i], s.tables.answerCounts[i]);
            a.otherText = text;
            break;
        case ratingScale:
        case scrollBar:
            a.choice = w.chosenAnswers[i];
            break;
        case ranking:
            // Ranks lie in cells of two characters, and a blank cell reads as 0 through atoi: "2
            // 1 " gives 2, 0, 1.
            for (std::size_t k = 0; k < text.size(); k += 2) {
                std::string cell = text.substr(k, 2);
                a.ranks.push_back(std::atoi(cell.c_str()));
            }
            break;
        case multiField: {
            const auto width = static_cast<std::size_t>(s.tables.fieldLengths[i]);
            // A width of 0 has to skip the loop, since k would not advance. With width 6, "40
            // 60" gives "40" and "60": substr takes what is left for the last cell.
            for (std::size_t k = 0; width > 0 && k < text.size(); k += width) {
                std::string cell = text.substr(k, width);
                while (!cell.empty() && cell.back() == ' ') cell.pop_back();
                a.fields.push_back(cell);
            }
            break;
        }
        case openEnded:
            a.text = text;
            break;
        case dualScale:
            a.column1 = static_cast<int32_t>(getHighWord(w.chosenAnswers[i]));
            a.column2 = getLowWord(w.chosenAnswers[i]);
            a.other1 = getTextBeforeSeparator(text);
            a.other2 = getTextBetweenSeparators(text);
            break;
        default:
            break;
        }
        // An answer equal to the default stays out of the map, so an unanswered question is absent
        // rather than present and empty. A fixture compared with this must leave it out too.
        if (!(a == survey_testing::FixtureAnswerValue{})) out.answers[q] = a;
    }
    return out;
}

// Fills a session's working answers from a fixture respondent (the analysis program's form: the
// dual-scale pair as "first 255 second").
inline void fixtureIntoWorkingAnswers(const survey_testing::FixtureRespondent& r, core::SurveySession& s) {
    using namespace core;
    WorkingAnswers& w = s.answers;
    // The ranking and multi-field cases append to their texts, so they depend on this reset having
    // emptied them.
    w.reset(s.tables.questionCount());
    w.responseRecord.stamp = r.stamp;
    w.respondentComment = r.comment;
    for (const auto& [q, a] : r.answers) {
        const auto i = static_cast<std::size_t>(q);
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
            w.chosenAnswers[i] = a.choice;
            w.verbatimTexts[i] = a.otherText;
            break;
        case multipleChoice:
            w.choiceLists[i] = buildChoiceString(a.chosen);
            w.verbatimTexts[i] = a.otherText;
            break;
        case ratingScale:
        case scrollBar:
            w.chosenAnswers[i] = a.choice;
            break;
        case ranking:
            for (int rank : a.ranks) {
                // Rank 0 becomes two blanks and 3 becomes "3 "; a rank of three digits would lose
                // its last one in the resize.
                std::string cell = rank == 0 ? "" : std::to_string(rank);
                cell.resize(2, ' ');
                w.verbatimTexts[i] += cell;
            }
            break;
        case multiField:
            for (const auto& f : a.fields) {
                std::string cell = f;
                // A longer field is cut and a shorter one padded, so that the next field starts at
                // a multiple of the width.
                cell.resize(static_cast<std::size_t>(s.tables.fieldLengths[i]), ' ');
                w.verbatimTexts[i] += cell;
            }
            break;
        case openEnded:
            w.verbatimTexts[i] = a.text;
            break;
        case dualScale:
            w.chosenAnswers[i] = packDualScale(a.column1, a.column2);
            if (!a.other1.empty() || !a.other2.empty())
                w.verbatimTexts[i] = a.other1 + SegmentEnd + a.other2;
            break;
        default:
            break;
        }
    }
}

}  // namespace core_test
