#pragma once
// New Survey: asks for a file name, clears the way for the new files (after the user confirmed
// overwriting an existing survey, whose options become the new survey's defaults), asks for the
// options, writes the survey definition and a fresh text store, and opens the new survey.
// The writer also serves the clone command, which lists questions in keywordSelections.
#include <string>

#include "quillmark/store/designer.h"

namespace quillmark {

// The paths of a survey named `name` as typed: the extension is written over the four
// characters from the first "." of the file-name part (after three blanks are appended, and
// trailing blanks removed again), or appended when the file-name part has no ".".
std::string creationPath(const std::string& name, const std::string& extension);
// Sets workPath, responsePath and tdbPath from the typed name.
void setSurveyCreationPaths(Designer& d, const std::string& name);

// The whole New Survey command (Click of menuCreateSurvey).
void menuCreateSurvey_Click(Designer& d);

// Checks the target (a survey whose name differs only in case is that survey: workPath and the
// other paths then take its spelling), asks before an existing survey is replaced, primes
// creationHeader. Deletes nothing. optionsAccepted is -1 on success, 0 when the dialog stays up.
void prepareSurveyCreation(Designer& d);
// Reads the options of the existing file at workPath into surveyOptions, or offers conversion
// (reopenRequested -1 when the user wants the converted file read). Opens read-only and creates
// nothing: a file gone meanwhile is not there (replaceAgreed is cleared, the defaults stay).
// `afterConversion`: the read after the converter; a file still old is then reported, not offered again.
void loadExistingSurveyOptions(Designer& d, bool afterConversion = false);
// Writes the survey definition (header and the listed questions) and the text store under work
// names; only once both are complete do they replace the survey of that name (its response file
// goes), by the commit rule of a layout change, the definition last.
void createSurveyFromSelection(Designer& d);

// The options dialog's values from a stored header.
SurveyOptionValues optionValuesFromHeader(const core::SurveyHeader& header);
// The dialog's defaults for a new survey (the minutes are left as they are).
void setDefaultOptionValues(SurveyOptionValues& values);

}  // namespace quillmark
