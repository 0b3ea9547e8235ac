#pragma once
// The question selection list beside the editor: the user lists questions of the open survey
// and then either rewrites the survey in that order (ReOrder) or makes a new survey of them
// (Clone). A reorder rebuilds the survey definition into the work file ".tmp" and, with stored
// responses, the response file into ".rmp"; only when both are complete is the change committed
// (core/survey_change.h): the response file, the question pictures, the survey definition last.
#include <cstdint>
#include <string>
#include <vector>

#include "quillmark/store/designer.h"

namespace quillmark {

// The menus: open the list for a reorder (survey held exclusively) or for a clone.
void menuReOrderQuestions_Click(Designer& d);
void menuCloneToSurvey_Click(Designer& d);

// The frame's buttons.
void buttonAddToList_Click(Designer& d);
void buttonInsertList_Click(Designer& d);
void buttonRemoveList_Click(Designer& d);
void buttonDoListboxYes_Click(Designer& d);
void buttonDoListboxCancel_Click(Designer& d);

// The list entry of a question: "12 - AGE".
std::string selectionEntry(int32_t question, const std::string& keyword);

// Rebuilds the survey definition from keywordSelections into the work file ".tmp" (workPath)
// and, with respondents, the remapped responses into ".rmp" (oldQuestionCount and
// rdbQuestionCount set by the caller). Nothing is replaced. On failure both work files are
// removed and lastWarning says why.
bool reorderSurvey(Designer& d);
// Renumbers the skip targets of the question in the buffers, which takes `position` in the new
// order questionMap (1..n): a target follows its question to the first position it is listed at,
// and the question's own mark of a required answer to `position`; a target whose question is not
// listed, or whose new number does not fit its three-character field, becomes 0. Answers the
// number of targets cleared because they did not fit.
// When the mapped questions follow `numberedAfter` others in their survey (merged behind them),
// every number found is moved on by that many.
int remapSkipTargets(Designer& d, int position, int32_t numberedAfter = 0);
// Tells the user that `cleared` skip targets pointed past question 999 and were cleared.
void warnOfClearedTargets(forms::Host& host, int cleared, const std::string& title);

// Commits a prepared restructuring (the new survey definition in ".tmp", the remapped responses
// in ".rmp" when built) by the survey commit rule: the question pictures follow `order` (entry i =
// old number of new question i; empty: no picture moves), the response file is replaced, the
// survey definition last. Closes the survey. True when the survey is the new one; otherwise
// lastWarning says why, and the survey is the old one unless the change is pending, when the
// next open completes it.
bool commitRestructure(Designer& d, const std::vector<int16_t>& order, int32_t oldCount);

}  // namespace quillmark
