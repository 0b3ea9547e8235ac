/*
 * Proposes the survey's name with the new extension if fileBesideTheSurveyProblem reports nothing,
 * otherwise only the folder; a folder part of "." yields an empty proposal.
 */
#include "core/proposed_names.h"

#include "core/survey_names.h"
#include "platform/files/files.h"

namespace core {

std::string proposedPathBeside(const std::string& sdbPath, const std::string& extension, const std::string& what) {
    const std::string named = pathBesideTheSurvey(sdbPath, extension);
    if (fileBesideTheSurveyProblem(sdbPath, named, what).empty()) return named;
    const std::string folder = files::folderPart(sdbPath);
    if (folder == ".") return {};
    return folder.back() == '/' ? folder : folder + "/";
}

}  // namespace core
