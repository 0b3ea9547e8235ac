#pragma once
// A survey whose definition, response file and text store are spelt in mixed case, as surveys
// made on the Windows platform have them.
#include <filesystem>
#include <string>
#include <vector>

#include "testing/survey_builder.h"

namespace survey_testing {

// Writes the survey's definition, response file and text store under `names`, in that order (an
// empty name: that file is not there). Returns the definition's path.
inline std::string writeSpelt(const SurveyBuilder& b, const std::string& folder, const std::vector<std::string>& names) {
    const std::string work = ".spelt-family";
    b.write(folder, work);
    const std::vector<std::string> extensions{".sdb", ".rdb", ".tdb"};
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        const std::string made = folder + "/" + work + extensions[i];
        if (i < names.size() && !names[i].empty())
            std::filesystem::rename(made, folder + "/" + names[i]);
        else
            std::filesystem::remove(made);
    }
    return folder + "/" + names.at(0);
}

// Names under which a copy of the definition of "Poll.SDB" (with "poll.rdb" and "poll.tdb") is
// kept beside it: backups and editors' copies, none of which owns "poll.rdb" or "poll.tdb".
inline const std::vector<std::string>& pollDefinitionCopies() {
    static const std::vector<std::string> names{"poll.sdb.bak", "poll.sdb~",     "POLL.SDB.old",
                                                "poll.sdbx",    "poll.sdb.orig", "poll.bak.sdb"};
    return names;
}

}  // namespace survey_testing
