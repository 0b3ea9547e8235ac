#pragma once
// The HTML survey: the open survey written as one page holding a form that a respondent fills in
// and sends to the web server's posting script. A single-screen page shows every question at
// once; a multi-screen page carries a small script that shows a start screen, one question block
// per screen and a send screen. The form's field names and values are what the analysis
// program's posting import reads back ("QS", "QSP", "QSO", "QM", "QMP", "QMO", "QR", "QQ", "QT",
// "QD", "QDP", "QDO", "SAC", "Comments").
//
// The page declares its character set (windows-1252, the texts' own code page). The form action,
// the picture paths and the page title are escaped; question texts and answer labels are written
// as the author wrote them, markup included.
#include <string>
#include <string_view>

#include "quillmark/publishing/publishing.h"

namespace quillmark {

// Internet "&Single Screen HTML Survey" and "&Multi - Screen HTML Survey": propose
// "<survey>.htm", show formExportHTML, write on OK; the dialog comes back when the file-error
// dialog asked for another name.
void menuGenerateHTML_Click(Publishing& p);
void menuComplexHTML_Click(Publishing& p);

// Writes designer.workPath with the current settings (a multi-screen page when htmlMultiScreen is
// set). False when no complete page was written: overwrite declined, the file-error dialog
// cancelled, a refused name, Cancel of the progress window or a failed write (the unfinished file
// is removed). After a complete page the user is offered to view it.
bool generateHTMLSurvey(Publishing& p);

// Starts the browser with the page's path as its one argument (no shell); says so when none is
// installed.
void launchBrowser(Publishing& p, const std::string& path);

// The text of an attribute value or of element content made safe for the page: & < > " and '
// written as character references.
std::string htmlEscape(std::string_view text);

}  // namespace quillmark
