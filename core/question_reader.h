#pragma once
// Reading survey definition records: the header, or one question with its text block unpacked
// into the question text, the answer labels and the skip targets.
#include <cstdint>

#include "core/read_status.h"
#include "core/survey_session.h"

namespace core {

// Question 0 reads record 1 into session.surveyHeader and changes nothing else. Question q reads
// record q + 1 into session.question and unpacks segment 0; with `split` the answers and labels
// are unpacked too (without it the answer labels keep what they held). A record that cannot be
// read after 20 silent tries asks "Shall I try to access it again?"; No gives GaveUp and the state
// keeps what it held. A damaged record (type, counts) gives Damaged and is not taken either.
ReadStatus loadQuestion(SurveySession& session, int32_t question, bool split);
// The interviewing program's form: empties the answer labels before every question and always
// unpacks the answers.
ReadStatus loadQuestion(SurveySession& session, int32_t question);

// Makes a question current for the analysis program's reports; its answers are unpacked only when
// the analysis draws on fixed-choice answers (analysisSource 1).
ReadStatus selectQuestion(SurveySession& session, int16_t question);

// Reads every question once (answers unpacked) and fills the per-question tables. Stops at the
// first question that cannot be read or is damaged, naming it in lastProblem.
ReadStatus loadQuestionTables(SurveySession& session);

}  // namespace core
