#pragma once
// The drive, folder and file lists over the real file system. Drives: "c:" is the root "/",
// "a:" and "b:" are the folders named by $SURVEY_DRIVE_A and $SURVEY_DRIVE_B; an unset variable
// or a missing folder is a drive that is not ready (71); any other letter is unavailable (68).
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

// The folder behind a drive text ("a:", "A:\\", "c:"), or BasicError 71 / 68.
std::string driveFolder(std::string_view drive);
// A path as the programs may give it: "x:" or "x:\\rest" maps through driveFolder, backslashes
// become "/". Plain paths come back unchanged.
std::string resolveDrivePath(std::string_view path);
// The drive a folder lies on: "a:" or "b:" when inside their folders, else "c:".
std::string driveOfPath(std::string_view folder);

struct DriveListBoxEvents : KeyEvents {
    Event<> onChange;
};

class DriveListBox : public ControlWith<DriveListBoxEvents> {
public:
    DriveListBox(Form& form, std::string name);
    DriveListBox(Frame& frame, std::string name);

    const std::string& drive() const { return drive_; }      // "a:", "b:" or "c:"
    // Code: an unavailable drive raises (71 not ready, 68 no such drive); Change when it differs.
    void setDrive(std::string_view drive);
    int listCount() const { return 3; }
    std::string list(int index) const;                        // "a:", "b:", "c:"
    int listIndex() const;

    // User: choosing a drive selects it (no check: the Change handler finds out) and raises
    // Change when it differs.
    bool chooseItem(int index);
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    void store(std::string drive);
    std::string drive_ = "c:";
};

// ---------------------------------------------------------------------------------------------
struct DirListBoxEvents : KeyEvents {
    Event<> onChange;     // Path changed
    Event<> onClick;
    // A double-clicked folder cannot be opened (removed since it was listed, or its drive taken
    // away); the selection stays on it. Without a handler the error is raised.
    Event<> onPathError;
};

// The subfolders of Path. List(i) for i ≥ 0 is the full path of subfolder i; List(−1) is Path
// itself, List(−2) its parent and so on up to the root. A new list shows the current folder, or
// when that has been removed, the nearest folder above it that is there (files::listingFolder).
class DirListBox : public ControlWith<DirListBoxEvents> {
public:
    DirListBox(Form& form, std::string name);
    DirListBox(Frame& frame, std::string name);

    const std::string& path() const { return path_; }
    // A missing folder → 76; a drive text maps (71/68 as the drive list). Change when it differs.
    void setPath(std::string_view path);
    int listCount() const { return static_cast<int>(folders_.size()); }
    std::string list(int index) const;
    int listIndex() const { return listIndex_; }
    void setListIndex(int index);     // −(depth+1) .. count−1 (else 380); Click when it changes
    void refresh();

    // ---- user input ----
    bool chooseItem(int index);       // click a line
    bool doubleClickItem(int index);  // opens that folder (Path changes → Change; PathError)
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    std::vector<std::string> ancestors() const;   // Path, parent, ..., "/"
    std::string path_;
    std::vector<std::string> folders_;
    int listIndex_ = -1;
};

// ---------------------------------------------------------------------------------------------
struct FileListBoxEvents : KeyEvents {
    Event<> onClick;
    Event<> onDblClick;
    Event<> onPathChange;
    Event<> onPatternChange;
};

// The files of Path that match Pattern; a new list starts where a new DirListBox does.
class FileListBox : public ControlWith<FileListBoxEvents> {
public:
    FileListBox(Form& form, std::string name);
    FileListBox(Frame& frame, std::string name);

    const std::string& path() const { return path_; }
    void setPath(std::string_view path);          // missing → 76; PathChange when it differs
    const std::string& pattern() const { return pattern_; }
    void setPattern(std::string_view pattern);    // "*.sdb;*.pos"; PatternChange when it differs
    int listCount() const { return static_cast<int>(files_.size()); }
    std::string list(int index) const;            // "" past the end; < 0 → 381
    int listIndex() const { return listIndex_; }
    void setListIndex(int index);                 // −1 .. count−1 (else 380); Click on change
    std::string fileName() const;                 // the selected file, "" when none
    // Every name Path held when the list was last filled (files, folders and the rest, in no
    // order; none when it could not be read): what the list read besides the files it shows.
    const std::vector<std::string>& folderNames() const { return folderNames_; }
    void refresh();

    // ---- user input ----
    bool chooseItem(int index);
    bool doubleClickItem(int index);
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> files_;
    std::vector<std::string> folderNames_;
    int listIndex_ = -1;
};

}  // namespace forms
