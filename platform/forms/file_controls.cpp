/*
 * Maps drive letters to real folders and runs the drive, folder and file lists on top of that. A
 * path given to setPath goes through resolveDrivePath and normalFolder, so folders are compared
 * and joined in one form. A new path drops the selection, rereads the folder and notifies the
 * observers before the program's event is raised, so a handler finds the new state complete. User
 * choices take the focus first and then ask acceptsInput again, because focus handlers may have
 * changed what is usable. Each list holds its own state; none of them updates another here.
 */
#include "platform/forms/file_controls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/basic/basic.h"
#include "platform/files/files.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"

namespace forms {

namespace fs = std::filesystem;

namespace {

bool isFolder(const std::string& p) {
    // With an error_code, is_directory answers false for a missing or unreadable path and does not
    // throw.
    std::error_code ec;
    return !p.empty() && fs::is_directory(basic::toUtf8(p), ec);   // Windows-1252 → the system's UTF-8
}

// Absolute, "." and ".." resolved, no trailing slash (except the root).
std::string normalFolder(const std::string& p) {
    fs::path path(p);
    if (!path.is_absolute()) path = fs::path(files::currentFolder()) / path;
    // Works on the text alone: the folder need not exist and symbolic links are not followed.
    // "/data/x/../y/" becomes "/data/y/", and the loop below then drops the last slash.
    std::string s = path.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

// The root already ends in a slash, so it gets none added; otherwise "/" and "x" would give "//x".
std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Every letter but 'a' gives the second variable, so callers must have ruled out other letters
// first.
const char* driveVariable(char letter) {
    return letter == 'a' ? "SURVEY_DRIVE_A" : "SURVEY_DRIVE_B";
}

bool insideFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    if (path == folder) return true;
    // The character after the prefix must be a slash: "/disk/ab" begins with "/disk/a" but does
    // not lie in it. Both paths must be normalised for this to hold.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || path[folder.size()] == '/');
}

[[noreturn]] void pathNotFound() { throw basic::BasicError(basic::err::PathNotFound, "Path not found"); }

}  // namespace

std::string driveFolder(std::string_view drive) {
    if (drive.empty()) throw basic::BasicError(basic::err::DeviceUnavailable, "Device unavailable");
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0])));
    // A lone letter passes. In a longer text the second character must be a colon, and whatever
    // follows the colon is ignored.
    if (drive.size() >= 2 && drive[1] != ':')
        throw basic::BasicError(basic::err::DeviceUnavailable, "Device unavailable");
    if (letter == 'c') return "/";
    if (letter != 'a' && letter != 'b')
        throw basic::BasicError(basic::err::DeviceUnavailable, "Device unavailable");
    // The variable is read anew on each call, so a drive can become ready or go away while the
    // program runs.
    const char* value = std::getenv(driveVariable(letter));
    if (!value || !*value || !isFolder(basic::fromUtf8(value)))
        throw basic::BasicError(basic::err::DiskNotReady, "Disk not ready");
    return normalFolder(basic::fromUtf8(value));
}

std::string resolveDrivePath(std::string_view path) {
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        // Raises when the drive is unavailable or not ready, so no path on such a drive is ever
        // returned.
        std::string base = driveFolder(path.substr(0, 2));
        std::string rest(path.substr(2));
        // The rest counts from the drive's folder whether or not it begins with a slash. With
        // drive a at "/mnt/a", both "A:\X\Y" and "a:X\Y" give "/mnt/a/X/Y", and "a:\" gives
        // "/mnt/a".
        std::replace(rest.begin(), rest.end(), '\\', '/');
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        return rest.empty() ? base : join(base, rest);
    }
    return std::string(path);
}

std::string driveOfPath(std::string_view folder) {
    const std::string f(folder);
    // The first match wins, so a folder inside both drives' folders is reported as "a:".
    for (char letter : {'a', 'b'}) {
        const char* value = std::getenv(driveVariable(letter));
        // A drive that is not ready is passed over without an error. Both sides are normalised
        // because insideFolder compares plain text.
        if (value && *value && isFolder(basic::fromUtf8(value)) && insideFolder(normalFolder(f), normalFolder(basic::fromUtf8(value))))
            return std::string(1, letter) + ":";
    }
    return "c:";
}

// ---- DriveListBox -------------------------------------------------------------------------
DriveListBox::DriveListBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::DriveListBox, std::move(name)) {}
DriveListBox::DriveListBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::DriveListBox, std::move(name)) {}

std::string DriveListBox::list(int index) const {
    // The order follows the alphabet, which lets listIndex work out the position from the letter.
    static const char* const drives[] = {"a:", "b:", "c:"};
    if (index < 0 || index > 2) return {};
    return drives[index];
}

// Relies on drive_ holding one of the three listed texts, which setDrive and the index checks
// ensure: "c:" gives 'c' - 'a' = 2.
int DriveListBox::listIndex() const { return drive_[0] - 'a'; }

void DriveListBox::store(std::string drive) {
    // Also ends the recursion when a Change handler sets the drive that is already selected.
    if (drive == drive_) return;
    drive_ = std::move(drive);
    notify(What::Path);
    raise(&Events::onChange);
}

void DriveListBox::setDrive(std::string_view drive) {
    driveFolder(drive);   // raises for a drive that is not there
    // Keeps the letter only, in lower case, so "B:\X" is stored as "b:" and equals the text in the
    // list.
    store(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0])))) + ":");
}

bool DriveListBox::chooseItem(int index) {
    if (!acceptsInput() || index < 0 || index > 2) return false;
    setFocus();
    // A focus handler may have disabled the list. The choice is then dropped, but the click still
    // counts as taken.
    if (acceptsInput()) store(list(index));
    return true;
}

// Goes through store as a click does, so the arrow keys can also select a drive that is not ready.
// At either end the key does nothing.
void DriveListBox::keyAction(int keyCode, int, int) {
    const int i = listIndex();
    if (keyCode == key::Up && i > 0) store(list(i - 1));
    if (keyCode == key::Down && i < 2) store(list(i + 1));
}

// ---- DirListBox ---------------------------------------------------------------------------
DirListBox::DirListBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::DirListBox, std::move(name)) {
    path_ = files::listingFolder();
    refresh();
}
DirListBox::DirListBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::DirListBox, std::move(name)) {
    path_ = files::listingFolder();
    refresh();
}

void DirListBox::refresh() {
    try {
        folders_ = files::listFolders(path_);
    } catch (const basic::BasicError&) {
        // An unreadable folder shows as an empty list; the path stays, so a later refresh can fill
        // it again.
        folders_.clear();
    }
    // Negative selections mean the path or a folder above it and survive a refresh. A selected
    // subfolder is kept by position, not by name.
    if (listIndex_ >= listCount()) listIndex_ = -1;
    notify(What::List);
}

std::vector<std::string> DirListBox::ancestors() const {
    std::vector<std::string> v;
    fs::path p(path_);
    while (true) {
        v.push_back(p.string());
        // Stops at the root, and also where a path has no parent or is its own parent, which would
        // loop forever.
        if (p == p.root_path() || !p.has_parent_path() || p.parent_path() == p) break;
        p = p.parent_path();
    }
    return v;
}

std::string DirListBox::list(int index) const {
    if (index >= 0) return index < listCount() ? join(path_, folders_[static_cast<std::size_t>(index)]) : std::string();
    const auto up = ancestors();
    // Turns -1, -2, -3 into 0, 1, 2. For "/data/maps" the entries are "/data/maps", "/data" and
    // "/", so list(-2) is "/data" and list(-4) is empty.
    const std::size_t k = static_cast<std::size_t>(-index - 1);
    return k < up.size() ? up[k] : std::string();
}

void DirListBox::setPath(std::string_view path) {
    const std::string resolved = normalFolder(resolveDrivePath(path));
    // Checked before any member changes, so a failed call leaves path, list and selection as they
    // were.
    if (!isFolder(resolved)) pathNotFound();
    // The same folder is not even reread; refresh does that.
    if (resolved == path_) return;
    path_ = resolved;
    listIndex_ = -1;
    refresh();
    notify(What::Path);
    raise(&Events::onChange);
}

void DirListBox::setListIndex(int index) {
    // The path itself counts as one, so "/data/maps" allows indexes down to -3.
    const int lowest = -static_cast<int>(ancestors().size());
    if (index < lowest || index >= listCount())
        throw basic::BasicError(basic::err::InvalidPropertyValue, "Invalid property value");
    if (index == listIndex_) return;
    listIndex_ = index;
    notify(What::ListIndex);
    raise(&Events::onClick);
}

bool DirListBox::chooseItem(int index) {
    if (!acceptsInput()) return false;
    const int lowest = -static_cast<int>(ancestors().size());
    // A line that is not there is refused quietly here, whereas setListIndex raises for it.
    if (index < lowest || index >= listCount()) return false;
    setFocus();
    if (acceptsInput()) setListIndex(index);
    return true;
}

bool DirListBox::doubleClickItem(int index) {
    if (!chooseItem(index)) return false;
    // The Click handler or a focus handler may have closed the list to input; the folder is then
    // not opened.
    if (!acceptsInput()) return true;
    try {
        setPath(list(index));
    } catch (const basic::BasicError&) {
        if (!onPathError) throw;
        raise(&Events::onPathError);
    }
    return true;
}

// Up runs past the first subfolder into the negative indexes, that is, from the path itself
// towards the root.
void DirListBox::keyAction(int keyCode, int, int) {
    const int lowest = -static_cast<int>(ancestors().size());
    if (keyCode == key::Up && listIndex_ > lowest) setListIndex(listIndex_ - 1);
    if (keyCode == key::Down && listIndex_ + 1 < listCount()) setListIndex(listIndex_ + 1);
}

// ---- FileListBox --------------------------------------------------------------------------
FileListBox::FileListBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::FileListBox, std::move(name)) {
    path_ = files::listingFolder();
    refresh();
}
FileListBox::FileListBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::FileListBox, std::move(name)) {
    path_ = files::listingFolder();
    refresh();
}

void FileListBox::refresh() {
    try {
        files_ = files::listFiles(path_, pattern_, folderNames_);
    } catch (const basic::BasicError&) {
        // Both lists are emptied together, so no names from an earlier reading remain.
        files_.clear();
        folderNames_.clear();
    }
    if (listIndex_ >= listCount()) listIndex_ = -1;
    notify(What::List);
}

std::string FileListBox::list(int index) const {
    if (index < 0) throw basic::BasicError(err::InvalidPropertyArrayIndex, "Invalid property array index");
    return index < listCount() ? files_[static_cast<std::size_t>(index)] : std::string();
}

// A selection of 0 or more is within files_, because setListIndex checks the range and refresh
// resets an index past the end.
std::string FileListBox::fileName() const { return listIndex_ >= 0 ? files_[static_cast<std::size_t>(listIndex_)] : std::string(); }

void FileListBox::setPath(std::string_view path) {
    const std::string resolved = normalFolder(resolveDrivePath(path));
    if (!isFolder(resolved)) pathNotFound();
    if (resolved == path_) return;
    path_ = resolved;
    // The old index would point at an unrelated file in the new folder, so it is dropped before
    // the list is refilled.
    listIndex_ = -1;
    refresh();
    notify(What::Path);
    raise(&Events::onPathChange);
}

void FileListBox::setPattern(std::string_view pattern) {
    // Compared as plain text, so "*.TXT" after "*.txt" counts as a change.
    if (pattern == pattern_) return;
    pattern_ = std::string(pattern);
    listIndex_ = -1;
    refresh();
    raise(&Events::onPatternChange);
}

void FileListBox::setListIndex(int index) {
    // -1 is allowed and clears the selection; this too raises onClick if a file was selected.
    if (index < -1 || index >= listCount())
        throw basic::BasicError(basic::err::InvalidPropertyValue, "Invalid property value");
    if (index == listIndex_) return;
    listIndex_ = index;
    notify(What::ListIndex);
    raise(&Events::onClick);
}

bool FileListBox::chooseItem(int index) {
    if (!acceptsInput() || index < 0 || index >= listCount()) return false;
    setFocus();
    if (acceptsInput()) setListIndex(index);
    return true;
}

bool FileListBox::doubleClickItem(int index) {
    if (!chooseItem(index)) return false;
    // chooseItem has already selected the file, so fileName gives the double-clicked one unless a
    // handler changed it meanwhile.
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

// With nothing selected, Down goes from -1 to the first file and Up does nothing.
void FileListBox::keyAction(int keyCode, int, int) {
    if (keyCode == key::Up && listIndex_ > 0) setListIndex(listIndex_ - 1);
    if (keyCode == key::Down && listIndex_ + 1 < listCount()) setListIndex(listIndex_ + 1);
}

}  // namespace forms
