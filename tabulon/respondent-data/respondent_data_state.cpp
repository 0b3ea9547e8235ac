#include "tabulon/respondent-data/respondent_data_state.h"

#include "platform/basic/harmless_errors.h"

namespace tabulon {

void RespondentDataState::closeImportFiles() {
    basic::tidyUp([&] { if (sourceFile.isOpen()) sourceFile.close(); });
    basic::tidyUp([&] { if (workFile.isOpen()) workFile.close(); });
    sourceOpen = 0;
}

}  // namespace tabulon
