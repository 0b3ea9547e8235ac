/*
 * Decides whether the text of a save dialog's name box can be written to, and tells the user when
 * it cannot. The text is checked first, then the folders on disk.
 */
#include "core/dialogs/typed_file_name.h"

#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace core {

namespace {

bool isFolderThere(const std::string& typed) {
    const std::string name = files::namePart(typed);
    if (name == "." || name == "..") return true;
    try {
        for (const std::string& folder : files::listFolders(files::folderPart(typed)))
            if (basic::equalsNoCase(folder, name)) return true;
    } catch (const basic::BasicError&) {
        // The folder it would lie in cannot be read: the write says what is wrong with it.
    }
    // An unreadable parent folder also ends here, so the name passes and the write reports the
    // error.
    return false;
}

}  // namespace

bool namesAFile(const std::string& typed) {
    // The blank test comes first because back() needs a non-empty string.
    if (basic::trim(typed).empty() || typed.back() == '/') return false;
    return !isFolderThere(typed);
}

bool fileNameTyped(forms::Host& host, const std::string& typed, const std::string& title) {
    if (namesAFile(typed)) return true;
    // Puts back the normal pointer before the box waits for an answer.
    host.setPointer(forms::Pointer::Default);
    const std::string what = basic::trim(typed).empty() ? std::string("The file name box is empty")
                                                        : typed + " is a folder, not a file";
    host.msgBox(what + ". Please type a name for the file. Nothing was written.", forms::MsgButtons::OK,
                forms::MsgIcon::Exclamation, title);
    return false;
}

}  // namespace core
