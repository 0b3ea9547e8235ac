#pragma once
// The main window's respondent-data commands: Export > Respondent's Answers (the export options
// dialog, then the export), Import > A TAB Delimited ASCII File and the posting imports. Each one
// sets what the export and import procedures read (Session::data,
// Session::javaConversion) and hands over to them.
#include "tabulon/session.h"

namespace tabulon {

// Export > "&Respondent's Answers": presets the file name and ranges, shows ExportData and
// exports while the dialog is confirmed; an illegal file name shows the dialog again.
void exportSurveyData(Session& s);
// The same for the respondents `from` to `to` (the Answers window exports the one it shows).
void exportSurveyData(Session& s, int32_t from, int32_t to);

// Import > "A TAB Delimited &ASCII File": the file-open dialog for "*.exp", then the import with
// the progress window.
void importTextResponses(Session& s);

// Import > "Process &Postings": the file-open dialog for "*.pos", then doImportPostings.
void importPostingFile(Session& s);

// Imports the posting file at data.sourcePath when data.fileChosen is set, then closes what the
// import left open. Shared by the posting import and the download of a posting file.
void doImportPostings(Session& s);

// File > "Con&vert a JDB": the file-open dialog for "*.jdb", then convertThisJDB with the chosen
// file as the one to convert.
void convertJdbFile(Session& s);

// Converts the file at javaConversion.jdbPath when data.fileChosen is set: the target name
// dialog, the conversion while the dialog is confirmed (shown again after an illegal name), then
// the survey is closed and the window left in the no-survey state.
void convertThisJDB(Session& s);


}  // namespace tabulon
