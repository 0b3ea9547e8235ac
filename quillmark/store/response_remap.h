#pragma once
// Rewrites every stored response when questions move: each new question takes the answer value
// and text reference of the old question the map names (0 = a new question, no answer). The new
// records are written completely to the work file ".rmp" first. A restructure commits the work
// file together with its new survey definition (core/survey_change.h); replacing the response
// file alone (commitRemappedResponses, remapResponseFile) suits only a change that leaves the
// definition as it is. Any failure removes the work file and leaves the response file untouched.
#include <cstdint>
#include <string>
#include <vector>

#include "quillmark/store/designer.h"

namespace quillmark {

enum class RemapStatus {
    Done,          // the response file holds the remapped records
    NotNeeded,     // no respondents and an empty or missing response file: nothing to write
    Failed,        // nothing was changed; the work file is gone; Designer::lastWarning says why
};

// Reads the header; with respondents sets rdbPath and rmpPath and deletes a left-over work file.
// False when the header could not be read or the left-over could not be deleted.
bool prepareResponseRemap(Designer& d);

// Writes the remapped records into the work file ("rdbQuestionCount", "oldQuestionCount",
// "newQuestionCount" and "questionMap" set by the caller): exactly the records the header counts,
// whatever the response file holds beyond them. Without respondents a response file that still
// holds bytes gets an empty work file, which replaces it. On failure the work file is removed.
RemapStatus buildRemappedResponses(Designer& d);
// Replaces the response file with a completed work file (atomic replace).
RemapStatus commitRemappedResponses(Designer& d);
// Removes the work file (a change that is given up after the work file was built).
void discardRemappedResponses(Designer& d);

// Both steps; empties questionMap afterwards.
RemapStatus remapResponseFile(Designer& d);

// One response record of the response-file layout with `questionCount` questions.
struct RemapRecord {
    std::string stamp = std::string(20, ' ');
    int32_t commentPosition = 0;
    int16_t commentLength = 0;
    std::vector<int32_t> answerValues{0};       // 0 .. questionCount
    std::vector<int32_t> answerTextRefs{0};
};
// Record r (from 1) of a response file of `questionCount` questions.
RemapRecord readResponseForRemap(files::ByteFile& file, int32_t r, int questionCount);
void writeRemappedResponse(files::ByteFile& file, int32_t r, const RemapRecord& record);

}  // namespace quillmark
