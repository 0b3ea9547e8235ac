#pragma once
// The check of a posting file for repeated senders: counts the lines of every sender address,
// keeps the repeated ones (in memory, and in the table file ".TPP" beside the survey), and lets
// the user choose in formPost what the posting import does with them.
#include <optional>
#include <string>
#include <vector>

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

// Reads the lines of the posting file sourcePath and marks it open (sourceOpen set, fileChosen
// cleared). When it cannot be read, tells the user, clears sourceOpen, closes the progress window
// and gives nothing.
std::optional<std::vector<std::string>> readPostingFile(RespondentDataState& state);

// Reads sourcePath, builds duplicateEntries and the table file, and shows formPost. The posting
// file is closed again on return (sourceOpen stays set, fileChosen is cleared); so is the table.
DuplicateCheck checkDuplicatePostings(RespondentDataState& state);

}  // namespace tabulon
