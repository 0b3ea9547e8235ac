#pragma once
// Numeric field answers: one typed entry per answer in up to 24 small fields (one column up to
// 12, two columns above), the typing filter by the question's field type, the running totals bar
// of a numeric question with a required total, and the range and total checks made before the
// question is left.
#include <string>

#include "core/formats/survey_definition.h"
#include "interview/interview.h"

namespace vantrel {

// The number at the start of a typed entry, after removing " $ % ' and ",": blanks are skipped,
// an empty or non-numeric entry gives 0. A number beyond the range of a single saturates at the
// largest single of its sign and sets `overflow` (the entry then counts as invalid).
float numberFromText(const std::string& text, bool* overflow = nullptr);

// Whether the typing filter lets character `keyAscii` into a field of `fieldType` that holds
// `fieldText` before the key.
bool fieldAcceptsCharacter(int fieldType, const std::string& fieldText, int keyAscii);
// Whether a paste of `pasted` into a field of `fieldType` that holds `fieldText` besides the
// selection is let in: each of its characters as if typed in turn.
bool fieldAcceptsPaste(int fieldType, const std::string& fieldText, const std::string& pasted);

// Whether `balance` (the amount remaining) counts as nothing left for the required `total`:
// within half a unit of the 7th significant digit of the total, so that entries whose single
// precision sum misses the total only by rounding are accepted.
bool balanceIsSettled(double balance, double total);

// A reason why a question cannot be asked in an interview (a numeric-field question without a
// field length has no room for its entries); empty when it can.
std::string unaskableQuestionProblem(const core::QuestionRecord& record, int question);

// Registers layout, restore, focus and the checks before leaving of numeric-field questions.
void registerNumericAnswers(Interview& state);
// Lays out the fields of the loaded numeric-field question.
void showMultiField(Interview& state);
// Puts the kept entries back into the fields and recomputes the totals.
void restoreMultiField(Interview& state);
// Recomputes the totals bar from the fields (numeric question with a required total only).
void computeFieldTotals(Interview& state);
// Limits of every field; colours a field below the minimum blue, above the maximum red, and
// reports. True when every field passed.
bool checkFieldRanges(Interview& state);
// The required total of an answered question; reports when it does not add up. True when it
// passed.
bool checkFieldTotal(Interview& state);

}  // namespace vantrel
