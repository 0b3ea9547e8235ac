#pragma once
// The file-open dialog of all three programs: drive, folder and file lists over the real file
// system, a box for a typed name, pattern or path, OK and Cancel. It never opens a file itself:
// the accepted folder and name go into the program's OpenFileChoice, and the caller opens the file.
//
// How a caller uses it (the program state holds `OpenFileChoice openFile`, `DialogOwner owner`
// and `forms::FormRef<core::formOpenfile> formOpenfile{host, openFile, owner}`):
//
//   auto& dialog = state.formOpenfile.get();          // creation moves the lists to the last folder
//   dialog.setCaption("Select a Survey");
//   dialog.FileListBox.setPattern("*.sdb");
//   dialog.TextBox.setText("*.sdb");
//   dialog.TextBox.selectAll();
//   state.formOpenfile->showModal();
//   state.formOpenfile.unload();
//   if (state.openFile.fileChosen == -1) open(state.openFile.chosenPath());
//
// Drives: "c:" is the root folder "/", "a:" and "b:" the diskette folders ($SURVEY_DRIVE_A/B).
#include <cstdint>
#include <functional>
#include <string>

#include "core/formats/program.h"
#include "platform/forms/forms.h"

namespace core {

class RetryScope;

// What the dialog hands back; owned by the program's state object, so it outlives the dialog and
// the folder of the last accepted file seeds the next use within the run.
struct OpenFileChoice {
    int16_t fileChosen = 0;        // -1 accepted, 0 after Cancel; untouched by the close box
    std::string chosenFolder;      // the accepted folder, ending in "/"
    std::string chosenFileName;    // the accepted name exactly as it stood in the text box
    std::string chosenPath() const { return chosenFolder + chosenFileName; }
};

// The program a dialog runs in and the window it centres itself on.
struct DialogOwner {
    Program program = Program::Tabulon;
    // The program's main window when it is loaded (nullptr: the dialog centres on the screen).
    std::function<forms::Form*()> mainWindow;
};

// Places a dialog centred on the program's main window (on the screen when there is none), then
// moves it fully onto the screen.
void placeOverMainWindow(forms::Form& dialog, const DialogOwner& owner);

class formOpenfile : public forms::Form {
public:
    formOpenfile(forms::Host& host, OpenFileChoice& choice, DialogOwner& owner);

    forms::Frame FrameFileOpen;
    forms::TextBox TextBox;
    forms::ControlArray<forms::CommandButton> DlgButton;   // 0 "&OK", 1 "&Cancel"
    forms::Label PathSpec;
    forms::FileListBox FileListBox;
    forms::DirListBox DirsBox;
    forms::DriveListBox DriveDropDown;

    // What decides OK: 1 after a change of the text (typed, or a file clicked), 2 after a click in
    // the folder list.
    int16_t lastInputSource = 0;

    // ---- event handlers ----
    void Form_Load();
    void Form_Paint();
    void DlgButton_Click(int index);
    void DriveDropDown_Change();
    void DirsBox_Change();
    void DirsBox_Click();
    void DirsBox_PathError();
    void FileListBox_PathChange();
    void FileListBox_PatternChange();
    void FileListBox_Click();
    void FileListBox_DblClick();
    void TextBox_Change();

private:
    void acceptFile();
    void okClicked();
    void openSelectedFolder();
    void selectTypedText();
    bool followTypedDrive(RetryScope& retry, const std::string& text);
    bool followTypedFolder(RetryScope& retry, const std::string& text, std::size_t lastSeparator, bool wildcard);
    void cancelClicked();
    void showCommittedSurveys();
    bool listedFolderThere(RetryScope& retry);
    void leaveRemovedFolder();

    OpenFileChoice& choice_;
    DialogOwner& owner_;
    // The pattern the program set for its list ("" until it sets one: the list's first pattern is
    // only the dialog's own default), and whether the pattern changing now is one the user typed.
    std::string programPattern_;
    bool typingPattern_ = false;
};

}  // namespace core
