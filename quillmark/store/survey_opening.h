#pragma once
// Opening the survey named by sdbPath for editing (format check, conversion offer, text store,
// keyword list) and closing it again.
#include "quillmark/store/designer.h"

namespace quillmark {

// The seven editor lists as every open fills them.
EditorLists editorListEntries();

// Opens sdbPath shared and checks it; sdbOpen is -1 afterwards when the survey is open.
// reopenRequested is -1 when the user converted an old file and wants it opened again.
void openSurveyForEditing(Designer& d);
// Open Survey: the file-open dialog, then the open (again while a conversion asks for it).
void menuOpenSurvey_Click(Designer& d);
// Close Survey: closes the files and puts the window back into its state without a survey.
void menuCloseSurvey_Click(Designer& d);
// Closes the survey definition file and opens it again with `share`: exclusively in one attempt
// (another station with the survey open refuses it), shared with the usual retries. False when
// that open failed (the file is then closed).
bool reopenSurveyFile(Designer& d, files::Share share);
// Takes the survey for this station alone before a change of its structure. When another station
// has it open, the survey is opened shared again, "File opened by another user!" and `what` are
// shown under `title`, and the answer is false. When the survey cannot be opened at all (its
// folder or its file gone, after the file-error dialog's Retry and Cancel), the message says that
// instead and names the folder or the file, and the survey is closed; a survey that is back by the
// time the user answered Retry is taken as usual.
bool holdSurveyExclusively(Designer& d, const std::string& what, const std::string& title);

// Reads every question to fill the keyword list.
void loadAllKeywords(Designer& d);
// The caption "Quillmark Enterprise Edition" and both question-number labels "0".
void resetMainCaption(Designer& d);

}  // namespace quillmark
