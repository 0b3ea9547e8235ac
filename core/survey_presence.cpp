#include "core/survey_presence.h"

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace core {

namespace {

// A survey committed under `survey` whose definition has not taken its name: its change list and
// its work definition are there, its definition is not.
bool committedAndNotInPlace(const std::string& survey) {
    const SurveyChangeFiles f(survey);
    return files::exists(f.changeList) && files::exists(f.surveyWork) && !files::exists(f.survey);
}

}  // namespace

bool surveyExists(const std::string& sdbPath) {
    if (files::exists(sdbPath)) {
        // A change committed on the survey there is finished now when nobody holds the survey;
        // else the open that follows finishes it, or waits for the program whose change it is.
        if (files::exists(SurveyChangeFiles(sdbPath).changeList)) settleInterruptedChange(sdbPath);
        return true;
    }
    if (!committedAndNotInPlace(sdbPath)) return false;
    // Finished under the name its maker gave it (a name typed in another case, or one that shares
    // its work files' names, finds the same files).
    std::string survey = sdbPath;
    const std::string named = surveyOfChangeList(files::resolveCase(SurveyChangeFiles(sdbPath).changeList));
    if (!named.empty()) survey = named;
    const SettleResult r = settleInterruptedChange(survey);
    if (r.outcome == SettleOutcome::Failed) throw files::fileError(r.errorNumber, r.errorFile);
    if (r.outcome == SettleOutcome::Busy) throw files::fileError(basic::err::PathFileAccess);
    return files::exists(sdbPath);
}

int finishCommittedSurveysIn(const std::string& folder, const std::string& pattern) {
    int finished = 0;
    try {
        std::string prefix = folder;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        for (const std::string& name : files::listFiles(folder, "*")) {
            // Change lists only: ".jnl" in place of the survey name's first "." and what follows.
            const auto dot = name.find('.');
            if (dot == std::string::npos || !basic::equalsNoCase(name.substr(dot, 4), ".jnl")) continue;
            try {
                // The survey lies beside its list: its name is what follows the folder's prefix.
                const std::string survey = surveyOfChangeList(prefix + name);
                if (survey.empty() || !files::matchesPattern(survey.substr(prefix.size()), pattern)) continue;
                if (!committedAndNotInPlace(survey)) continue;
                if (settleInterruptedChange(survey).outcome == SettleOutcome::Finished && files::exists(survey))
                    ++finished;
            } catch (const basic::BasicError&) {
                // Left to the survey's next open, which reports what keeps it from being finished.
            }
        }
    } catch (const basic::BasicError&) {
        // A folder that cannot be listed lists nothing either.
    }
    return finished;
}

}  // namespace core
