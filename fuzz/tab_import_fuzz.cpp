// The TAB-delimited import into a survey of every question type, with every question answered
// Yes ("Import Anyway!" included). The import reads its file through the file layer and stores
// through the survey's open files, so both go through a memory-backed folder: the survey's files
// are written afresh for every input, the input is the import file.
#include <cstdint>

#include "analysis_fixture.h"
#include "tabulon/respondent-data/tab_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = fuzzing::scratchFolder();
    const std::string sdbPath = fuzzing::writePristineSurvey("Imp");
    fuzzing::writeBytes(folder + "/Imp.exp", data, size);

    fuzzing::ImportState program;
    core::SurveySession& survey = program.survey;
    tabulon::RespondentDataState& state = program.state;
    forms::FormRef<core::Status>& status = program.status;
    try {
        if (fuzzing::openForAnalysis(survey, sdbPath)) {
            state.chosenFolder = folder + "/";
            state.chosenFileName = "Imp.exp";
            state.fileChosen = -1;
            status->labelProcessingTopCat.setVisible(true);
            status->labelProcessingSubCat.setVisible(true);
            tabulon::importASCIIResponses(state);
        }
    } catch (const basic::BasicError&) {
    }
    state.closeImportFiles();
    status.unload();
    survey.files.close();
    return 0;
}
