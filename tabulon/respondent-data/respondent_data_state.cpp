#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

void RespondentDataState::closeImportFiles() {
    try { if (sourceFile.isOpen()) sourceFile.close(); } catch (const basic::BasicError&) {}
    try { if (workFile.isOpen()) workFile.close(); } catch (const basic::BasicError&) {}
    sourceOpen = 0;
}

}  // namespace tabulon
