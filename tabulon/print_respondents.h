#pragma once
// The answered questionnaires of the analysis program: the print-setup dialog `PrintSurvey` (the
// shared print-setup dialog in the analysis program's variant) and the printout of the stored
// respondents, one printer document per respondent, with the progress window `Status` and its
// Cancel while every respondent is printed.
#include <memory>

#include "tabulon/session.h"

namespace print { class Printer; }

namespace tabulon {

// Creates `PrintSurvey` for the open survey: help key Tabulon, the return-address and keyword
// options, a 32-bit question range (disabled unless analysisSource is 1), the font's list
// position and size kept, centred over the main window. The Session's accessor calls it.
std::unique_ptr<vantrel::formPrintAnswers> createPrintSurvey(Session& s);

// Shows `PrintSurvey` modally with `caption`, unloads it and leaves printDialogAccepted (and the
// range, font and options) in the Session. True when it was closed with OK.
bool showPrintSurvey(Session& s, const std::string& caption);

// Prints, when printDialogAccepted is -1: every stored respondent (printCurrentOnly 0), each read
// from the files and printed as a document of its own while `Status` shows the respondent and the
// question and offers Cancel; or the respondent under review (printCurrentOnly -1), from the
// working answers. A printer error discards the document being printed, is shown with OK and ends
// the printout; the progress window is then gone and the menus are back.
void printRespondentAnswers(Session& s, print::Printer& printer);
void printRespondentAnswers(Session& s);   // on the host's printer

// Print > Respondents after its guards: the dialog "Print Respondents", then every respondent.
void printAllRespondents(Session& s);

}  // namespace tabulon
