#pragma once
// Whether a survey is there, for the open and list of every program. A survey made under a new
// name is committed when its change list takes its name, before its definition takes the survey's
// name: a maker cut off in between leaves the change list and the work definition and no survey
// definition. Such a survey is finished here, as the open of a survey that was there before
// finishes its change, so that every open and every survey list finds it. A work definition that
// another program holds is that program's live work and is never touched.
#include <string>
#include <vector>

namespace core {

// True when a survey definition is at `sdbPath` (found in any case), once a committed survey made
// under that name whose definition has not taken its name yet is finished (a committed change of
// a survey that is there is finished too while nobody holds the survey). Throws BasicError: 75
// while another program holds that survey's work definition (its maker is finishing it, so the
// caller's retry waits for it), or the file error that keeps the survey from being finished.
bool surveyExists(const std::string& sdbPath);

// Finishes each committed survey in `folder` whose name `pattern` lists ("*.sdb") and whose
// definition has not taken its name yet, so that the list filled next shows it. `names` are every
// name the folder holds, as the list read them: they alone decide which change lists could be
// such a survey's, so that a large folder is read once and only those lists are read. A change
// list is left alone, to the open of its survey, when a survey of its name is there (in any case)
// or when it is a work file of a survey that is there (a definition whose change list has that
// name in any case, such as a definition named like a change list itself). Never throws: a survey
// whose work definition another program holds, or that cannot be finished now, is left to its
// next open. Answers how many surveys were finished.
int finishCommittedSurveysIn(const std::string& folder, const std::vector<std::string>& names,
                             const std::string& pattern);
// The same over the names of one reading of the folder.
int finishCommittedSurveysIn(const std::string& folder, const std::string& pattern);

}  // namespace core
