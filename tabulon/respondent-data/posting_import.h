#pragma once
// The web posting import: every line of a posting file (URL-encoded key=value pairs) becomes the
// answers of one respondent, written as a row of a posting work file (".TMP", the TAB-delimited
// export layout) that the TAB-delimited import then checks and stores; the work file is deleted.
#include "tabulon/respondent-data/posting_file.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

// Fills the working answers from one posting line; answers the number of answers it found.
int postingAnswers(RespondentDataState& state, const std::string& line);

// The pairs postingAnswers and the import's filters read, for the open survey: each answer key
// as often as its question reads it (a name repeated beyond that is not read), the numbered
// choices a search in turn finds, "SAC=" once and the sender keys' last values.
PostingKeys postingKeys(const RespondentDataState& state);

// Imports sourcePath when fileChosen is set. Asks whether repeated senders are checked, filters
// them by duplicateAction, drops lines without the survey's access code (when it has one) and
// lines without answers. On an early end the caller closes what is still open (sourceOpen set).
void parsePostingFile(RespondentDataState& state);

}  // namespace tabulon
