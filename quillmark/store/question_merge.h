#pragma once
// Merge Questions from a Survey: appends every question of another survey definition to the end
// of the open survey, which is held exclusively meanwhile. The source's records are read and
// checked completely before anything is written; the merged survey definition and, with stored
// responses, the responses with empty answers for the appended questions are written into work
// files and committed together (core/survey_change.h): a merge that stops leaves the survey as
// it was.
#include <cstdint>

#include "core/read_status.h"
#include "platform/files/files.h"
#include "quillmark/store/designer.h"

namespace quillmark {

// Click of menuMergeSurvey.
void menuMergeSurvey_Click(Designer& d);

// Merges the survey at mergeSourcePath into the open survey (held exclusively by the caller).
// True when the questions were appended; reopenRequested is -1 when the user converted an old
// source and wants it merged now.
bool mergeSurveyFile(Designer& d);

// n = 0: record 1 of the source into mergeSourceHeader; n >= 1: record n + 1 into
// questionRecord (not unpacked). 20 silent tries, then "Shall I try to access it again?";
// GaveUp when the user said No (nothing usable was read).
core::ReadStatus getMergeSourceRecord(Designer& d, files::RecordFile& source, int32_t n);

}  // namespace quillmark
