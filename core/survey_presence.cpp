#include "core/survey_presence.h"

#include <string_view>
#include <unordered_set>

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

namespace {

// A change list of the folder that could be a committed survey's: its name has ".jnl" where a
// survey's name has ".sdb" (what follows the first "."), and the survey it would make is named
// with ".sdb" there.
struct PossibleList {
    std::string name;
    std::string survey;     // the list's name with ".sdb" in place of ".jnl"
    std::string workDefinition;   // with ".tmp" there
};

constexpr std::size_t ExtensionLength = 4;   // ".jnl", ".sdb", ".tmp"

}  // namespace

int finishCommittedSurveysIn(const std::string& folder, const std::vector<std::string>& names,
                             const std::string& pattern) {
    // The lists whose survey the pattern shows; in most folders there are none, and nothing more
    // is looked at.
    std::vector<PossibleList> lists;
    for (const std::string& name : names) {
        const auto dot = name.find('.');
        if (dot == std::string::npos || !basic::equalsNoCase(std::string_view(name).substr(dot, ExtensionLength), ".jnl"))
            continue;
        PossibleList list{name, name, name};
        list.survey.replace(dot, ExtensionLength, ".sdb");
        list.workDefinition.replace(dot, ExtensionLength, ".tmp");
        // The pattern takes a name in any case, so the survey's own spelling lists alike.
        if (files::matchesPattern(list.survey, pattern)) lists.push_back(std::move(list));
    }
    if (lists.empty()) return 0;

    // What the folder holds, without regard to case, and the change list each survey definition
    // there would use: a list that is one of them belongs to that survey. Every name looked for
    // shares its part before the first "." with a list, so only such names are kept.
    std::unordered_set<std::string> stems;
    for (const PossibleList& list : lists) stems.insert(basic::upperCase(list.name.substr(0, list.name.find('.'))));
    std::unordered_set<std::string> present;
    std::unordered_set<std::string> changeListsOfDefinitions;
    for (const std::string& name : names) {
        if (!stems.contains(basic::upperCase(std::string_view(name).substr(0, name.find('.'))))) continue;
        present.insert(basic::upperCase(name));
        if (files::isDefinitionName(name)) changeListsOfDefinitions.insert(basic::upperCase(siblingPath(name, ".jnl")));
    }

    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    int finished = 0;
    for (const PossibleList& list : lists) {
        // Not committed (no work definition), or the survey is there: its own open settles it.
        if (!present.contains(basic::upperCase(list.workDefinition)) || present.contains(basic::upperCase(list.survey)))
            continue;
        // The work file of a survey that is there, or a definition named like a change list.
        if (changeListsOfDefinitions.contains(basic::upperCase(list.name))) continue;
        try {
            // Only now is the list read: it names the survey its maker made, under its spelling.
            const std::string survey = surveyOfChangeList(prefix + list.name);
            if (survey.empty() || !basic::equalsNoCase(survey.substr(prefix.size()), list.survey)) continue;
            if (settleInterruptedChange(survey).outcome == SettleOutcome::Finished && files::exists(survey))
                ++finished;
        } catch (const basic::BasicError&) {
            // Left to the survey's next open, which reports what keeps it from being finished.
        }
    }
    return finished;
}

int finishCommittedSurveysIn(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    try {
        files::listFiles(folder, pattern, names);
    } catch (const basic::BasicError&) {
        return 0;   // a folder that cannot be listed lists nothing either
    }
    return finishCommittedSurveysIn(folder, names, pattern);
}

}  // namespace core
