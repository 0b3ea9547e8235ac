#pragma once
// How many respondents fit on a mail diskette: the free space left on it, the estimated bytes
// one respondent adds, and the limit the user chooses in formMailDisk.
#include <cstdint>
#include <string>

#include "quillmark/publishing/publishing.h"

namespace quillmark {

// Free bytes of a drive root, clamped to the signed 32-bit range the dialog works in.
int32_t diskFreeBytes(Publishing& p, const std::string& root);

struct RespondentEstimate {
    int64_t bytesPerRespondent = 50;
    int16_t openEndedCount = 0;
};
// Reads every question of the open survey (the last one read stays the current question).
RespondentEstimate estimateBytesPerRespondent(Designer& d);

// The bytes added for one question of the estimate.
int64_t addQuestionEstimate(int64_t bytesPerRespondent, int16_t questionType, int16_t answerCount,
                            int16_t fieldLength);

// Measures the drive at `root`, fills and shows formMailDisk modally and leaves the chosen limit
// in mailRespondentLimit. The dialog stays loaded; the mail copy unloads it.
void chooseMailRespondentLimit(Publishing& p, const std::string& root);

}  // namespace quillmark
