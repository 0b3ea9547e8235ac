#pragma once
// The names a dialog proposes for a file a program names from a survey (an export, the Java
// survey data, a keyword file): the survey's name with the file's extension, as long as no
// program may be kept from writing a file of that name for the survey (core/survey_names.h).
#include <string>

namespace core {

// The path a dialog shows first for the file `what` named from the survey at `sdbPath` with
// `extension` (core::siblingPath). Where that name is refused (fileBesideTheSurveyProblem: it would
// be a survey definition, this survey's or any name listed as one), no name is proposed: only the
// survey's folder with its "/" ("" for a survey named without a folder), so that pressing Enter
// never writes over a survey and the user names the file.
std::string proposedPathBeside(const std::string& sdbPath, const std::string& extension, const std::string& what);

}  // namespace core
