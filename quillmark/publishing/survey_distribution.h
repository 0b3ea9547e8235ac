#pragma once
// Copies of the open survey for data collection elsewhere: a kiosk diskette (the survey's own
// base name), a mail diskette (fixed names, the stand-alone respondent program and a respondent
// limit) and a network folder chosen in a save dialog. Every copy holds the survey definition
// with no respondents, a new text store with its header text only, and the survey's pictures.
// The survey's own files are never written; a destination that is the survey itself is refused.
// A survey of the chosen name in the picked folder, in any spelling, is replaced whole (its
// responses with it) only when the user answers Yes to the question that names it.
#include "quillmark/publishing/publishing.h"

namespace quillmark {

// "To Drive &A" (0) and "To Drive &B" (1) of "&Standalone / Kiosk".
void menuDiskDrive_Click(Publishing& p, int index);
// "On Drive &A" (0) and "On Drive &B" (1) of "&MAIL Diskette Survey".
void menuMailDrive_Click(Publishing& p, int index);
// "&Network Thistlegate".
void menuNetwork_Click(Publishing& p);

// The refusal of a destination that holds the survey's own files.
inline constexpr const char* SameDestinationText =
    "Source and Destination must not be the same.\r\nSelect the directory where PC Corvenna\r\n"
    "or the Network Thistlegate has been installed.\r\n";

}  // namespace quillmark
