// The TAB-delimited import into a survey of every question type, with every question answered
// Yes ("Import Anyway!" included). The import reads its file through the file layer in blocks and
// stores through the survey's open files, so both go through a memory-backed folder: the survey's
// files are written afresh for every input, the input is the import file. The blocks are small,
// chosen by the input, so that line ends meet block boundaries; the lines read in them are
// compared with the lines of the whole input.
#include <cstdint>

#include "core/dialogs/status.h"
#include "core/question_reader.h"
#include "core/survey_session.h"
#include "fuzz_support.h"
#include "tabulon/respondent-data/respondent_data_state.h"
#include "tabulon/respondent-data/tab_import.h"
#include "testing/survey_builder.h"

namespace {

struct Survey {
    std::string sdb, rdb, tdb;
};

const Survey& pristine() {
    static const Survey survey = [] {
        survey_testing::SurveyBuilder b = survey_testing::SurveyBuilder::allTypes();
        b.header().accessCode.clear();
        b.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
        const std::string path = b.write(fuzzing::scratchFolder(), "Pristine");
        Survey s{survey_testing::readFileBytes(path), survey_testing::readFileBytes(core::siblingPath(path, ".rdb")),
                 survey_testing::readFileBytes(core::siblingPath(path, ".tdb"))};
        return s;
    }();
    return survey;
}

void put(const std::string& path, const std::string& bytes) {
    fuzzing::writeBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = fuzzing::scratchFolder();
    const std::string sdbPath = folder + "/Imp.sdb";
    put(sdbPath, pristine().sdb);
    put(folder + "/Imp.rdb", pristine().rdb);
    put(folder + "/Imp.tdb", pristine().tdb);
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
    } catch (const basic::BasicError&) {
    }

    fuzzing::QuietHost host;
    core::SurveySession survey(host, core::Program::Tabulon);
    core::ProgressLink progress;
    core::DialogOwner owner;
    forms::FormRef<core::Status> status(host, progress, owner);
    tabulon::RespondentDataState state(survey, progress, status);
    state.importBlockSize = block;
    try {
        core::openSurveyFiles(survey.files, sdbPath);
        if (core::loadQuestion(survey, 0, true) == core::ReadStatus::Read) {
            survey.prepareForQuestions();
            if (core::loadQuestionTables(survey) == core::ReadStatus::Read) {
                survey.answers.lastRespondent = survey.surveyHeader.respondentCount;
                state.chosenFolder = folder + "/";
                state.chosenFileName = "Imp.exp";
                state.fileChosen = -1;
                status->labelProcessingTopCat.setVisible(true);
                status->labelProcessingSubCat.setVisible(true);
                tabulon::importASCIIResponses(state);
            }
        }
    } catch (const basic::BasicError&) {
    }
    state.closeImportFiles();
    status.unload();
    survey.files.close();
    return 0;
}
