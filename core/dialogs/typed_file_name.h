#pragma once
// The name box of a save dialog (an export, the Java survey data, the HTML page, a keyword file):
// OK or Enter with no file name in it (nothing, only a folder, or a name ending in "/") writes
// nothing, says to type a name, and leaves the dialog open so that the user can.
#include <string>

#include "platform/forms/forms.h"

namespace core {

// Whether the text typed in a save dialog's name box names a file: not blank, not ending in "/",
// and not a folder that is there (".", "..", "/data"; in any case, as the programs find names).
bool namesAFile(const std::string& typed);

// On OK in a save dialog: true when `typed` names a file. Otherwise says so in a box titled
// `title` (the dialog's caption) and gives false; the caller writes nothing and stays open.
bool fileNameTyped(forms::Host& host, const std::string& typed, const std::string& title);

}  // namespace core
