#include "quillmark/store/question_merge.h"

#include <cerrno>

#include "core/file_error.h"
#include "core/survey_change.h"
#include "core/survey_presence.h"
#include "platform/basic/basic.h"
#include "quillmark/store/converter.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/response_remap.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

constexpr const char* MergeErrorTitle = "Question Merge Error";
constexpr const char* MergeWarningTitle = "Question Merge Warning";

void reopenShared(Designer& d) {
    const std::string path = d.sdbPath;
    menuCloseSurvey_Click(d);
    d.host.setPointer(forms::Pointer::Default);
    d.sdbPath = path;
    openSurveyForEditing(d);
}

bool refuse(Designer& d, const std::string& why) {
    d.host.setPointer(forms::Pointer::Default);
    d.lastWarning = why;
    d.host.msgBox(why + "\r\nNo questions were merged.", forms::MsgButtons::OK, forms::MsgIcon::Critical,
                  MergeErrorTitle);
    return false;
}

void offerSourceConversion(Designer& d) {
    const auto convert = d.host.msgBox(
        "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Critical, "Convert File to New Orvaliscope Format?");
    if (convert != forms::MsgResult::Yes) return;
    if (!startConverter(d, d.mergeSourcePath)) return;
    const auto again = d.host.msgBox(
        "If file conversion process completed\r\nsuccessfully, you can merge the file.\r\n\r\nWould you like to merge "
        "it now?",
        forms::MsgButtons::YesNo, forms::MsgIcon::Question, "Continue Orvaliscope Merge Procedure?");
    if (again == forms::MsgResult::Yes) d.reopenRequested = -1;
}

}  // namespace

core::ReadStatus getMergeSourceRecord(Designer& d, files::RecordFile& source, int32_t n) {
    core::RecordRetryScope retry(d.host, 20, "Import Record locked by another user.");
    if (n <= 0) {
        core::SurveyHeader header;
        if (!retry.run([&] { header = core::SurveyHeader::decode(source.get(1)); })) return core::ReadStatus::GaveUp;
        d.mergeSourceHeader = header;
        return core::ReadStatus::Read;
    }
    core::QuestionRecord record;
    if (!retry.run([&] { record = core::QuestionRecord::decode(source.get(n + 1)); })) return core::ReadStatus::GaveUp;
    d.questionRecord() = record;
    return core::ReadStatus::Read;
}

namespace {

// Opens the merge source shared and reads its header; an old format is offered the converter.
bool openMergeSource(Designer& d, files::RecordFile& source) {
    // A file whose name is also one of its own files' is no survey, and nothing of it is settled.
    if (const std::string problem = core::surveyNameProblem(d.mergeSourcePath); !problem.empty())
        return refuse(d, problem);
    core::RetryScope retry(d.host, 50, core::Program::Quillmark, &d.reshowDialog);
    if (!retry.run([&] {
            source.close();
            // Opening would create a missing file: the name must name an existing survey. A source
            // whose folder is gone is told as a missing path, not as a missing file.
            if (!core::surveyExists(d.mergeSourcePath))
                throw files::fileError(files::errorNumberForErrno(ENOENT, d.mergeSourcePath));
            core::openSurveyDefinition(source, files::resolveCase(d.mergeSourcePath));
            source.lockRecord(1);
            source.unlockRecord(1);
        }))
        return false;
    // A header the user gave up on is never used.
    if (getMergeSourceRecord(d, source, 0) != core::ReadStatus::Read)
        return refuse(d, "The header of " + d.mergeSourcePath + " could not be read.");
    if (!core::isAcceptedFormat(d.mergeSourceHeader)) {
        source.close();
        offerSourceConversion(d);
        return false;
    }
    return true;
}

// Every source question is read and checked before anything of the open survey changes: the
// counts must fit one survey and the source file, every question must unpack. The skip targets
// of each are renumbered as the question is taken: source question k becomes question
// oldCount + k, so a target keeps pointing at the same source question; one that names no
// question of the source becomes 0, and one past 999 is cleared and counted in `cleared`.
bool readSourceQuestions(Designer& d, files::RecordFile& source, std::vector<core::QuestionRecord>& records,
                         int& cleared) {
    if (getSurveyRecord(d, 0) != core::ReadStatus::Read) return refuse(d, "The survey header could not be read.");
    const int32_t oldCount = d.surveyHeader.questionCount;
    const int32_t added = d.mergeSourceHeader.questionCount;
    if (added < 0) return refuse(d, d.mergeSourcePath + " is damaged: its question count is " + std::to_string(added) + ".");
    if (oldCount + added > 32767)
        return refuse(d, "The merged survey would have " + std::to_string(oldCount + added) +
                             " questions; a survey holds at most 32767.");
    if (source.length() < static_cast<long long>(added + 1) * core::SurveyRecordLength)
        return refuse(d, d.mergeSourcePath + " is damaged: it holds fewer questions than its header counts.");

    records.reserve(static_cast<std::size_t>(added));
    // Every source question keeps its place among the source's questions.
    d.questionMap.assign(static_cast<std::size_t>(added) + 1, 0);
    for (int32_t k = 1; k <= added; ++k) d.questionMap[static_cast<std::size_t>(k)] = static_cast<int16_t>(k);
    auto fail = [&](const std::string& why) {
        d.questionMap.assign(1, 0);
        return refuse(d, why);
    };
    for (int32_t k = 1; k <= added; ++k) {
        if (getMergeSourceRecord(d, source, k) != core::ReadStatus::Read)
            return fail("Question " + std::to_string(k) + " of " + d.mergeSourcePath + " could not be read.");
        const core::QuestionRecord record = d.questionRecord();
        if (!unpackQuestion(d, record))
            return fail("Question " + std::to_string(k) + " of " + d.mergeSourcePath + " is damaged (type " +
                        std::to_string(record.questionType) + ", " + std::to_string(record.answerCount) +
                        " answers).");
        const auto stored = d.skipTargets();
        cleared += remapSkipTargets(d, static_cast<int>(k), oldCount);
        // A question whose targets stay as they were is taken byte for byte.
        if (d.skipTargets() != stored) {
            if (const PackResult packed = packQuestionText(d); packed.status != PackResult::Packed)
                return fail("Question " + std::to_string(k) + " of " + d.mergeSourcePath + ": " + packed.message);
            records.push_back(d.questionRecord());
        } else {
            records.push_back(record);
        }
    }
    d.questionMap.assign(1, 0);
    return true;
}

// The stored responses get empty answers for the merged questions, in the response work file.
bool remapResponsesForMerge(Designer& d, int32_t oldCount) {
    if (!prepareResponseRemap(d)) return refuse(d, d.lastWarning.empty() ? "The survey header could not be read." : d.lastWarning);
    d.questionMap.assign(static_cast<std::size_t>(d.newQuestionCount) + 1, 0);
    for (int32_t i = 1; i <= oldCount; ++i) d.questionMap[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    const RemapStatus built = buildRemappedResponses(d);
    d.questionMap.assign(1, 0);
    if (built == RemapStatus::Failed) return refuse(d, d.lastWarning);
    return true;
}

// The merged survey definition is written whole into the work file: the stored questions, the
// merged ones after them, the header with the new count.
bool writeMergedDefinition(Designer& d, int32_t oldCount, const std::vector<core::QuestionRecord>& records) {
    const std::string workPath = core::SurveyChangeFiles(d.sdbPath).surveyWork;
    try {
        files::RecordFile work;
        work.open(workPath, core::SurveyRecordLength, files::Share::Exclusive);
        core::SurveyHeader header = d.surveyHeader;
        header.questionCount = d.newQuestionCount;
        work.put(1, header.encode());
        for (int32_t i = 1; i <= oldCount; ++i) work.put(i + 1, d.files.sdb.get(i + 1));
        for (std::size_t k = 0; k < records.size(); ++k)
            work.put(oldCount + static_cast<int32_t>(k) + 2, records[k].encode());
        work.sync();
        work.close();
    } catch (const basic::BasicError& e) {
        core::discardSurveyChange(d.sdbPath);
        return refuse(d, "The merged survey could not be written (error " + std::to_string(e.number()) + ").");
    }
    return true;
}

}  // namespace

bool mergeSurveyFile(Designer& d) {
    d.reopenRequested = 0;
    d.lastWarning.clear();
    files::RecordFile source;
    if (!openMergeSource(d, source)) return false;

    d.host.setPointer(forms::Pointer::Hourglass);
    d.host.doEvents();
    std::vector<core::QuestionRecord> records;
    int cleared = 0;
    if (!readSourceQuestions(d, source, records, cleared)) return false;
    source.close();

    const int32_t oldCount = d.surveyHeader.questionCount;
    d.oldQuestionCount = d.rdbQuestionCount = static_cast<int16_t>(oldCount);
    d.newQuestionCount = static_cast<int16_t>(oldCount + static_cast<int32_t>(records.size()));
    if (const std::string busy = core::beginSurveyChange(d.sdbPath); !busy.empty()) return refuse(d, busy);
    if (!remapResponsesForMerge(d, oldCount)) return false;
    if (!writeMergedDefinition(d, oldCount, records)) return false;

    if (!commitRestructure(d, {}, oldCount)) {
        // Merged, with the last step left to the next open: a warning, not an error, and it says
        // first that the questions were merged.
        if (core::surveyChangePending(d.sdbPath)) {
            d.host.setPointer(forms::Pointer::Default);
            d.host.msgBox("The questions were merged, but not completely:\r\n" + d.lastWarning, forms::MsgButtons::OK,
                          forms::MsgIcon::Exclamation, MergeWarningTitle);
            return false;
        }
        return refuse(d, d.lastWarning);
    }
    d.host.setPointer(forms::Pointer::Default);
    if (cleared > 0) warnOfClearedTargets(d.host, cleared, MergeWarningTitle);
    return true;
}

void menuMergeSurvey_Click(Designer& d) {
    if (!holdSurveyExclusively(d, "Can not perform Merge now!", MergeErrorTitle)) return;
    {
        auto& dialog = d.formOpenfile.get();
        dialog.setCaption("Merge a Survey");
        dialog.FileListBox.setPattern("*.sdb");
        dialog.TextBox.setText("*.sdb");
        dialog.TextBox.selectAll();
    }
    d.openFile.fileChosen = 0;
    d.formOpenfile->showModal();
    d.formOpenfile.unload();
    if (d.openFile.fileChosen == -1) {
        d.mergeSourcePath = d.openFile.chosenPath();
        d.openFile.fileChosen = 0;
        do {
            mergeSurveyFile(d);
        } while (d.reopenRequested == -1);
    }
    // Ends the exclusive hold and shows the survey again from question 1.
    reopenShared(d);
}

}  // namespace quillmark
