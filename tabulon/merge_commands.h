#pragma once
// The main window's merge commands: Import > "Another Orvaliscope Survey" and Mail Diskette >
// "Import Mail Disk A:" / "B:". Each chooses the source in the file-open dialog, opens and checks
// it (openMergeSource), asks for confirmation in MergeData and merges with the progress window;
// the mail-diskette command goes on diskette after diskette while the user answers Yes.
#include "tabulon/session.h"

namespace tabulon {

void mergeAnotherSurvey(Session& s);
// drive 0 is A:, 1 is B:.
void mergeMailDisk(Session& s, int drive);


}  // namespace tabulon
