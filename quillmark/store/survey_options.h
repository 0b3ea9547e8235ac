#pragma once
// The Edit menu's Options and Address commands: the survey options and the return address are
// header fields, changed under the lock on record 1 (read again, change only these fields,
// write, unlock), so that a respondent count raised meanwhile by another station survives.
#include "quillmark/store/designer.h"

namespace quillmark {

// Shows formOptions modally filled with `values`; true when it was closed with OK in this
// showing (values then hold the dialog's values). The clone command's caption stays as set.
bool showOptionsForm(Designer& d, SurveyOptionValues& values);

// The dialog's values into a header: title (trailing blanks removed, padded to 60), access code
// (trimmed, nibble-swapped, padded to 10), the eight switches as 0 or 1 and the minutes.
void takeOptionsIntoHeader(const SurveyOptionValues& values, core::SurveyHeader& header);

// Click of menuSurveyOptions: reads the header, shows the dialog and stores it on OK.
void menuSurveyOptions_Click(Designer& d);
// Stores surveyOptions into the open survey's header and creates a missing text store.
// False when the header could not be written (nothing was changed).
bool saveSurveyOptions(Designer& d);

// Click of menuChangeAddress: the four lines of the return address.
void menuChangeAddress_Click(Designer& d);

}  // namespace quillmark
