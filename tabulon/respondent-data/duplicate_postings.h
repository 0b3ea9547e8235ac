#pragma once
// The check of a posting file for repeated senders: counts the lines of every sender address,
// keeps the repeated ones (in memory, and in the table file ".TPP" beside the survey), and lets
// the user choose in formPost what the posting import does with them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tabulon/respondent-data/posting_file.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

inline constexpr int DuplicateRecordLength = 23;
inline constexpr int DuplicateAddressLength = 15;

enum class DuplicateCheck {
    Confirmed,      // formPost was left with OK; duplicateAction holds the choice
    NotConfirmed,   // formPost was closed without OK
    Failed,         // the posting file or the table could not be read or written (already said)
};

// The ".TPP" record of one entry: the address cut or padded to 15 characters, the count and the
// last line, little-endian.
std::string duplicateRecord(const std::string& address, int32_t count, int32_t lastLine);

// Opens the posting file sourcePath for reading line by line, keeping the pairs `keys` names, and
// marks it open (sourceOpen set, fileChosen cleared). When it cannot be read, tells the user
// (postingFileUnreadable) and gives nothing.
std::unique_ptr<PostingFile> readPostingFile(RespondentDataState& state, PostingKeys keys);
// Tells the user that the posting file could not be opened or read, clears sourceOpen and closes
// the progress window.
void postingFileUnreadable(RespondentDataState& state);

// The table file's path: the survey's with ".TPP" under a name no list shows as a survey
// (core::pathBesideTheSurvey: "Poll.TPP", "Sales.2024.TPP" for "Sales.2024.sdb"). A table an
// earlier build wrote under the survey-path rule's name ("Sales.TPP4.sdb") is taken over under it
// by the next check, where it is one and reads as no survey definition (core::takeOverEarlierFile).
std::string duplicateTablePath(const RespondentDataState& state);
// Whether the check may write its table: false when its name is the survey's own or one of its
// files', or a survey definition lies there (the message of core::fileBesideTheSurveyProblem is shown,
// titled "Processing the Posting File").
bool duplicateTableAllowed(RespondentDataState& state);

// Reads sourcePath, builds duplicateEntries and the table file, and shows formPost. The posting
// file is closed again on return (sourceOpen stays set, fileChosen is cleared); so is the table.
// A table whose name is refused (duplicateTableAllowed) ends the check before anything is read
// or written: Failed.
DuplicateCheck checkDuplicatePostings(RespondentDataState& state);

}  // namespace tabulon
