#pragma once
// The main window's web exchange commands: File > "&Download JDB", "&Upload to Web" and
// Internet > "&Download Postings". Each opens formDownload with its frame and caption; a finished
// download the user wants processed is then converted into a survey or imported into the open one.
#include "tabulon/session.h"

namespace tabulon {

// downloadKind 1 or 2: the window for downloads of that kind, then the conversion or the import.
void downloadFromWeb(Session& s, int16_t downloadKind);
void uploadToWeb(Session& s);


}  // namespace tabulon
