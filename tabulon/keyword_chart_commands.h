#pragma once
// The main window's keyword analysis commands (Analysis > Verbatim > Comments and Open Ended)
// and the chart output of every analysis: they open the keyword analysis window and the chart
// window and connect those windows to the rest of the program.
#include "tabulon/session.h"

namespace tabulon {

// Analysis > "&Comments": a fresh keyword analysis window for the comments.
void openCommentAnalysis(Session& s);
// Analysis > "&Open Ended": the keyword analysis window listing the questions with open texts.
void openOpenEndedAnalysis(Session& s);

// Sets the main window's keyword commands, the analysis run's chart output and the hooks of the
// keyword and chart windows.
void connectKeywordChartCommands(Session& s);

}  // namespace tabulon
