#pragma once
// Merging respondents from another copy of the open survey (another folder, a kiosk or network
// copy) or from a mail diskette into the open survey. The source is opened and checked against
// the open survey first (openMergeSource); then every source respondent is appended
// (mergeRespondents): its record at the next respondent number, its texts copied from the
// source's text store to the end of this survey's, so that the copied record points into this
// survey's files.
//
// The source is outside input: every position and length read from it is checked before it is
// used, a respondent whose texts do not fit is merged without them and reported, and a response
// file too short for the source's count is refused before anything is written. The merge takes
// the lock on record 1 once, writes every record, and writes the header with the new count only
// when every respondent was copied, so a merge that stops counts none of them. Messages are shown
// only after the lock is released.
//
//   MergeContext m = session.mergeContext();         // the analysis program's state builds it
//   do { host.doEvents(); openMergeSource(m); } while (m.reopenRequested == -1);
//   if (m.data.sourceOpen == -1) { ...MergeData shown, confirmed...; mergeRespondents(m); }
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"
#include "core/survey_session.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "tabulon/respondent-data/respondent_data_state.h"

namespace tabulon {

class MergeData;

// The merge source and the merge settings of the program. Closing the survey and ending the
// program close the source files.
struct MergeSourceState {
    files::RecordFile sourceFile;          // the source's survey definition
    files::ByteFile sourceRdbFile;
    int16_t sourceRdbOpen = 0;
    files::ByteFile sourceTdbFile;
    int16_t sourceTdbOpen = 0;
    std::string sourceRdbPath, sourceTdbPath;
    core::SurveyHeader mergeSourceHeader;
    // Per source question (entries 0..N of the source): type, answer count, field length and type.
    std::vector<int16_t> sourceQuestionTypes, sourceAnswerCounts, sourceFieldLengths, sourceFieldTypes;
    int16_t mergeFromMailDisk = 0;         // -1: the source is a mail diskette
    int16_t mergeConfirmed = 0;            // -1 after "OK Merge" in MergeData
    // The stamp of the last respondent read from the previous mail diskette, or "Leave" (blank
    // padded) once a diskette without answers was met; empty at program start.
    std::string lastDiskStamp;
};

// What the merge works on: the open survey, the source, the shared import state (the file-open
// dialog's choice, sourcePath, sourceOpen, the progress window), the confirmation dialog, the
// program folder (for the converter) and the program's reopen request.
struct MergeContext {
    core::SurveySession& survey;
    MergeSourceState& source;
    RespondentDataState& data;
    forms::FormRef<tabulon::MergeData>& MergeData;
    const std::string& programFolder;
    int16_t& reopenRequested;
};

inline const std::string LeaveMarker = "Leave" + std::string(15, ' ');

// Opens the source chosen in the file-open dialog (data.fileChosen, chosenFolder, chosenFileName)
// and checks it against the open survey. Afterwards data.sourceOpen is -1 when the source is open
// and may be merged (MergeData's labels are filled); reopenRequested is -1 when the converter
// was started and the user wants to merge the converted file (call again).
void openMergeSource(MergeContext& m);

// Appends every respondent of the open source, then closes it and refreshes the counts. Its
// progress goes to labelProcessingQuestion of the progress window, which the caller shows.
void mergeRespondents(MergeContext& m);

// Closes whichever source files are open and clears their flags.
void closeMergeSource(MergeContext& m);

}  // namespace tabulon
