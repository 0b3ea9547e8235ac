// Merging another copy of a survey (or a mail diskette) into the open survey, the source being
// the outside input. The open survey is a survey of every question type, written afresh for every
// input; the source's response file and text store come from the input, its definition is the open
// survey's (so that it matches and its respondents are copied) or, when the input says so, also
// from the input. Afterwards every text reference of the open survey must point into its own text
// store.
// Input: 1 byte of flags (bit 0: a mail diskette; bit 1: the definition follows; bit 2: the
// definition counts one respondent more than the response file holds), 4 bytes (little-endian)
// the response file's length, with bit 1 another 4 bytes the definition's length and the
// definition, then the response file and the text store (lengths larger than what is left are cut).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "analysis_fixture.h"
#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/merge_surveys.h"

namespace {

uint32_t lengthAt(const uint8_t* data) {
    uint32_t v = 0;
    std::memcpy(&v, data, 4);
    return v;
}

// Every text a stored record names lies inside the text store of its own survey.
void checkReferences(const std::string& sdbPath, const core::QuestionTables& t) {
    const std::string rdb = survey_testing::readFileBytes(core::siblingPath(sdbPath, ".rdb"));
    const long long tdbLength = static_cast<long long>(survey_testing::readFileBytes(core::siblingPath(sdbPath, ".tdb")).size());
    const int n = t.questionCount();
    const std::size_t length = static_cast<std::size_t>(core::responseRecordLength(n));
    auto inside = [&](long long position, long long count) {
        if (position < 1 || position + count - 1 > tdbLength) __builtin_trap();
    };
    for (std::size_t at = 0; at + length <= rdb.size(); at += length) {
        const core::ResponseRecord r = core::ResponseRecord::decode(rdb.substr(at, length), n);
        if (r.commentLength > 0) inside(r.commentPosition, r.commentLength);
        for (int q = 1; q <= n; ++q) {
            const auto i = static_cast<std::size_t>(q);
            switch (t.questionTypes[i]) {
            case core::singleChoice:
            case core::dualScale:
                if (r.answerTextRefs[i] != 0) inside(r.answerTextRefs[i], 1);
                break;
            case core::multipleChoice:
                if (r.answerValues[i] != 0) inside(r.answerValues[i], 1);
                if (r.answerTextRefs[i] != 0) inside(r.answerTextRefs[i], 1);
                break;
            case core::ranking:
            case core::multiField:
            case core::openEnded:
                if (r.answerTextRefs[i] > 0) inside(r.answerValues[i], r.answerTextRefs[i]);
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const uint8_t flags = data[0];
    std::size_t rest = size - 5;
    const uint8_t* at = data + 5;
    const std::size_t rdbLength = std::min<std::size_t>(lengthAt(data + 1), rest);
    std::string sourceSdb = fuzzing::pristineSurvey().sdb;
    if (flags & 2) {
        if (rest < 4) return 0;
        rest -= 4;
        const std::size_t sdbLength = std::min<std::size_t>(lengthAt(at), rest);
        sourceSdb.assign(reinterpret_cast<const char*>(at + 4), sdbLength);
        at += 4 + sdbLength;
        rest -= sdbLength;
    }
    const std::size_t rdbTaken = std::min(rdbLength, rest);
    const std::string sourceRdb(reinterpret_cast<const char*>(at), rdbTaken);
    const std::string sourceTdb(reinterpret_cast<const char*>(at + rdbTaken), rest - rdbTaken);
    if (!(flags & 2)) {
        const std::size_t recordLength = fuzzing::pristineSurvey().rdb.size();   // the pristine survey holds one respondent
        const int32_t held = static_cast<int32_t>(std::min<std::size_t>(sourceRdb.size() / recordLength, 64));
        core::bytes::put<int32_t>(sourceSdb, core::headerOffset::RespondentCount, held + ((flags & 4) ? 1 : 0));
    }

    const std::string folder = fuzzing::scratchFolder();
    const std::string sdbPath = fuzzing::writePristineSurvey("Into");
    fuzzing::writeBytes(folder + "/Source.sdb", sourceSdb);
    fuzzing::writeBytes(folder + "/Source.rdb", sourceRdb);
    fuzzing::writeBytes(folder + "/Source.tdb", sourceTdb);

    fuzzing::ImportState program;
    core::SurveySession& survey = program.survey;
    tabulon::RespondentDataState& state = program.state;
    tabulon::MergeSourceState source;
    forms::FormRef<tabulon::MergeData> mergeData(program.host, source, program.owner);
    const std::string programFolder = folder;
    int16_t reopenRequested = 0;
    tabulon::MergeContext m{survey, source, state, mergeData, programFolder, reopenRequested};
    bool merged = false;
    try {
        if (fuzzing::openForAnalysis(survey, sdbPath)) {
            source.mergeFromMailDisk = (flags & 1) ? -1 : 0;
            state.chosenFolder = folder + "/";
            state.chosenFileName = "Source.sdb";
            state.fileChosen = -1;
            tabulon::openMergeSource(m);
            if (state.sourceOpen == -1) {
                tabulon::mergeRespondents(m);
                merged = true;
            }
        }
    } catch (const basic::BasicError&) {
    }
    tabulon::closeMergeSource(m);
    mergeData.unload();
    program.status.unload();
    survey.files.close();
    if (merged) checkReferences(sdbPath, survey.tables);
    return 0;
}
