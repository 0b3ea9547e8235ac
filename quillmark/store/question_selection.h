#pragma once
// The question selection list beside the editor: the user lists questions of the open survey
// and then either rewrites the survey in that order (ReOrder) or makes a new survey of them
// (Clone). A reorder rebuilds the survey definition into the work file ".tmp" and, with stored
// responses, the response file into ".rmp"; only when both are complete does it replace the
// response file and then the survey definition. When the second replace fails the response file
// is put back from its copy ".rbk", so both files stay as they were.
#include <string>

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
// Renumbers the skip targets of the question in the buffers along questionMap (1..n): a target
// follows its question to the first position it is listed at; a target whose question is not
// listed, or whose new number does not fit its three-character field, becomes 0. Answers the
// number of targets cleared because they did not fit.
int remapSkipTargets(Designer& d);

// Commits a restructuring: the remapped response file (when built) replaces the ".rdb", then
// `second` completes the change; when it fails the response file is restored. The work files
// are gone afterwards either way. False when nothing was changed.
bool commitRestructure(Designer& d, bool responsesBuilt, const std::function<bool()>& second);

}  // namespace quillmark
