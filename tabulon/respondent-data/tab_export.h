#pragma once
// The TAB-delimited export: a title row, then one line per respondent with one TAB-separated field
// per answer (the ".exp" layout that the TAB-delimited import reads back and the posting import
// writes its work file in).
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

// Writes the title row (or, in multiple-lines mode, the title lines) to the open workFile for
// questions fromQuestion..toQuestion. Leaves the last question loaded as the current question.
void writeExportHeader(RespondentDataState& state);
// Writes the respondent held in the working answers as one row (or its lines).
void writeExportRow(RespondentDataState& state);

// The whole export to workPath for the chosen respondent and question ranges: asks before
// overwriting, shows Status (the caller unloads it), writes the title row and the rows. File
// errors follow the retry contract (20 tries); a write error after the file was created is shown
// by the file-error dialog and the partial file is removed.
void exportResponses(RespondentDataState& state);

}  // namespace tabulon
