// The TAB-delimited import into a survey of every question type, with every question answered
// Yes ("Import Anyway!" included). The import reads its file through the file layer in blocks and
// stores through the survey's open files, so both go through a memory-backed folder: the survey's
// files are written afresh for every input, the input is the import file. The blocks are small,
// chosen by the input, so that line ends meet block boundaries; the lines read in them are
// compared with the lines of the whole input, and their fields with those of the field reader.
#include <algorithm>
#include <cstdint>

#include "analysis_fixture.h"
#include "tabulon/respondent-data/tab_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = fuzzing::scratchFolder();
    const std::string sdbPath = fuzzing::writePristineSurvey("Imp");
    fuzzing::writeBytes(folder + "/Imp.exp", data, size);
    const std::size_t block = 1 + size % 7;
    try {
        files::ByteFile file;
        file.open(folder + "/Imp.exp", files::Share::Shared, files::ByteFile::Mode::ReadOnly);
        tabulon::BlockBytes bytes(file, block);
        tabulon::ImportLines reader(bytes);
        std::vector<std::string> lines;
        for (std::string line; reader.next(line);) lines.push_back(line);
        const std::string whole(reinterpret_cast<const char*>(data), size);
        if (lines != tabulon::splitImportLines(whole)) __builtin_trap();   // blocks change nothing
        // The field reader gives the TAB-separated fields of the same lines, each cut to the limit.
        reader.rewind();
        const std::size_t keep = size % 5;
        tabulon::ImportRecord record;
        for (const std::string& line : lines) {
            if (!reader.next(record, keep)) __builtin_trap();
            std::vector<std::string> fields(1);
            for (char c : line) {
                if (c == '\t') fields.emplace_back();
                else fields.back() += c;
            }
            if (record.fieldCount != static_cast<long long>(fields.size())) __builtin_trap();
            if (record.fields.size() != std::min(keep, fields.size())) __builtin_trap();
            for (std::size_t f = 0; f < record.fields.size(); ++f) {
                const std::string& field = fields[f];
                const tabulon::ImportField& read = record.fields[f];
                if (read.text != field.substr(0, tabulon::ImportFieldLimit)) __builtin_trap();
                if (read.cut != (field.size() > tabulon::ImportFieldLimit)) __builtin_trap();
            }
        }
        if (reader.next(record, keep)) __builtin_trap();
    } catch (const basic::BasicError&) {
    }

    fuzzing::ImportState program;
    core::SurveySession& survey = program.survey;
    tabulon::RespondentDataState& state = program.state;
    forms::FormRef<core::Status>& status = program.status;
    state.importBlockSize = block;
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
