#pragma once
// A survey whose definition, response file and text store are spelt in mixed case, as surveys
// made on the Windows platform have them.
#include <algorithm>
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

// A folder in which a survey list is shown: the surveys "Sales.sdb4" and "SALES.sdb4" (made from
// the typed names "Sales.2024" and "SALES.2024"; the second without responses yet) and "Poll.sdb",
// each written from `b`, beside copies of the definition and files of other kinds. Returns what a
// survey list ("*.sdb") shows of it, in the list's order.
inline std::vector<std::string> writeSurveyListFolder(const SurveyBuilder& b, const std::string& folder) {
    writeSpelt(b, folder, {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"});
    writeSpelt(b, folder, {"SALES.sdb4", "", "SALES.tdb4"});
    writeSpelt(b, folder, {"Poll.sdb", "Poll.rdb", "Poll.tdb"});
    for (const char* other : {"poll.sdb.bak", "poll.sdb~", "POLL.SDB.old", "Sales.2024", "notes.txt"})
        writeFileBytes(folder + "/" + other, other);
    return {"Poll.sdb", "poll.sdb~", "SALES.sdb4", "Sales.sdb4"};
}

// The names a file list shows, in its order.
template <class FileList>
std::vector<std::string> listedNames(const FileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.listCount(); ++i) names.push_back(list.list(i));
    return names;
}

// What a survey list showed and the name it took when a survey was picked in it.
struct SurveyListPick {
    std::vector<std::string> listed;   // the names shown, in the list's order
    std::string nameBox;               // the name box once the survey was chosen ("" if it was not listed)
};

// In an open dialog (Select a Survey and the like): lists `pattern` as a user types it, chooses
// `picked` in the file list and presses the button `button` (0: OK, 1: Cancel); Cancel where
// `picked` is not listed, as there is nothing to choose.
template <class OpenDialog>
SurveyListPick listAndPick(OpenDialog& f, const std::string& pattern, const std::string& picked, int button = 0) {
    SurveyListPick result;
    f.TextBox.setText(pattern);
    f.DlgButton.at(0).click();
    result.listed = listedNames(f.FileListBox);
    const auto at = std::find(result.listed.begin(), result.listed.end(), picked);
    if (at == result.listed.end()) {
        f.DlgButton.at(1).click();
        return result;
    }
    f.FileListBox.chooseItem(static_cast<int>(at - result.listed.begin()));
    result.nameBox = f.TextBox.text();
    f.DlgButton.at(button).click();
    return result;
}

}  // namespace survey_testing
