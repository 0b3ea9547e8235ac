#include "core/files_beside_the_survey.h"

#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace core {

std::string earlierFileBeside(const std::string& sdbPath, const std::string& extension, const EarlierFileKind& kind) {
    const std::string earlier = siblingPath(sdbPath, extension);
    const std::string name = files::namePart(earlier);
    if (basic::equalsNoCase(name, files::namePart(pathBesideTheSurvey(sdbPath, extension)))) return {};
    // The survey's own definition or files, or a survey definition lying there, are never taken.
    if (!fileBesideTheSurveyProblem(sdbPath, earlier, "earlier file").empty()) return {};
    try {
        // A missing name, a folder or any other kind of node throws here.
        long long length = 0;
        const std::string start = files::readFileStart(earlier, kind.looked, length);
        return kind.holds(start, length) ? files::resolveCase(earlier) : std::string();
    } catch (const basic::BasicError&) {
        return {};
    }
}

std::string takeOverEarlierFile(const std::string& sdbPath, const std::string& extension, const EarlierFileKind& kind) {
    const std::string path = pathBesideTheSurvey(sdbPath, extension);
    try {
        if (files::exists(path)) return path;
        const std::string earlier = earlierFileBeside(sdbPath, extension, kind);
        if (earlier.empty()) return path;
        try {
            files::renameFile(earlier, path);
        } catch (const basic::BasicError&) {
            // Held open, or the folder takes no new name: read where it is, it stays as it was.
            return files::exists(path) ? path : earlier;
        }
    } catch (const basic::BasicError&) {
        // The folder cannot be looked at: what is read there says so.
    }
    return path;
}

}  // namespace core
