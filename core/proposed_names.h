#pragma once
// The names a dialog proposes for a file a program names from a survey (an export, the Java
// survey data, a keyword file): the survey's name with the file's extension, under a name no list
// shows as a survey (core::pathBesideTheSurvey), as long as nothing keeps a program from writing a
// file of that name for the survey (core/survey_names.h).
#include <string>

namespace core {

// The path a dialog shows first for the file `what` named from the survey at `sdbPath` with
// `extension`: core::pathBesideTheSurvey ("Poll.exp", "Sales.2024.exp" for "Sales.2024.sdb").
// Where even that name is refused (fileBesideTheSurveyProblem: it is the survey's own or one of its
// files', or the file there reads as a survey definition), no name is proposed: only the survey's
// folder with its "/" ("" for a survey named without a folder), so that pressing Enter never
// writes over a survey and the user names the file.
std::string proposedPathBeside(const std::string& sdbPath, const std::string& extension, const std::string& what);

}  // namespace core
