#include "core/dialogs/form_openfile.h"

#include <filesystem>

#include "core/file_error.h"
#include "core/survey_presence.h"
#include "platform/files/files.h"
#include "platform/system/system.h"
#include "platform/basic/harmless_errors.h"

namespace core {

namespace {

sys::Program systemProgram(Program program) {
    switch (program) {
    case Program::Tabulon: return sys::Program::Tabulon;
    case Program::Quillmark: return sys::Program::Quillmark;
    case Program::Vantrel: return sys::Program::Vantrel;
    }
    return sys::Program::Tabulon;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A folder as the folder list takes it: drive texts mapped, backslashes turned into "/", relative
// names taken from the folder the list shows, "." and ".." resolved, no trailing "/" but on the
// root.
std::string folderFromTyped(const std::string& typed, const std::string& currentFolder) {
    std::filesystem::path p(forms::resolveDrivePath(typed));
    if (p.is_relative()) p = std::filesystem::path(currentFolder.empty() ? "/" : currentFolder) / p;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

void placeOverMainWindow(forms::Form& dialog, const DialogOwner& owner) {
    forms::Form* main = owner.mainWindow ? owner.mainWindow() : nullptr;
    if (main && main != &dialog)
        dialog.centerOver(*main);
    else
        dialog.centerOnScreen();
}

formOpenfile::formOpenfile(forms::Host& host, OpenFileChoice& choice, DialogOwner& owner)
    : forms::Form(host, "formOpenfile"),
      FrameFileOpen(*this, "FrameFileOpen"),
      TextBox(FrameFileOpen, "TextBox"),
      DlgButton(FrameFileOpen, "DlgButton", 0, 1),
      PathSpec(FrameFileOpen, "PathSpec"),
      FileListBox(FrameFileOpen, "FileListBox"),
      DirsBox(FrameFileOpen, "DirsBox"),
      DriveDropDown(FrameFileOpen, "DriveDropDown"),
      choice_(choice),
      owner_(owner) {
    // F1 shows the page of the program the dialog runs in, whichever control has the focus.
    useHelpPage(*this, owner.program);
    setCaption("");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7380, 4035);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);

    FrameFileOpen.setCaption("");
    FrameFileOpen.move(0, 0, 7365, 3960);
    FrameFileOpen.setBorderStyle(forms::ControlBorder::None);

    forms::Font big = bold;
    big.size = 9.75;
    TextBox.setFont(big);
    TextBox.move(90, 180, 4155, 360);
    DlgButton(0).setCaption("&OK");
    DlgButton(0).move(4320, 180, 1395, 375);
    DlgButton(0).setDefault(true);
    DlgButton(1).setCaption("&Cancel");
    DlgButton(1).setCancel(true);   // Escape presses it
    DlgButton(1).move(5880, 180, 1395, 375);
    PathSpec.setBorderStyle(forms::ControlBorder::FixedSingle);
    PathSpec.move(90, 615, 7185, 255);
    FileListBox.move(90, 915, 4155, 3015);
    DirsBox.move(4320, 915, 2940, 2565);
    DriveDropDown.move(4320, 3600, 2955, 315);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    DlgButton.onClick = [this](int index) { DlgButton_Click(index); };
    DriveDropDown.onChange = [this] { DriveDropDown_Change(); };
    DirsBox.onChange = [this] { DirsBox_Change(); };
    DirsBox.onClick = [this] { DirsBox_Click(); };
    DirsBox.onPathError = [this] { DirsBox_PathError(); };
    FileListBox.onPathChange = [this] { FileListBox_PathChange(); };
    FileListBox.onClick = [this] { FileListBox_Click(); };
    FileListBox.onDblClick = [this] { FileListBox_DblClick(); };
    FileListBox.onPatternChange = [this] { FileListBox_PatternChange(); };
    TextBox.onChange = [this] { TextBox_Change(); };
}

void formOpenfile::Form_Load() {
    TextBox.setText(FileListBox.pattern());

    // The lists open in the folder of the last accepted file. The variable loses its final "/"
    // here (the next accept puts it back); the root keeps its only one.
    if (!choice_.chosenFolder.empty()) {
        if (choice_.chosenFolder.size() > 1 && isSeparator(choice_.chosenFolder.back()))
            choice_.chosenFolder.pop_back();
        // A folder that has gone since (removed, or its drive taken away) opens the lists in the
        // nearest folder above it that is there.
        const bool followed = basic::tryOptional([&] {
            if (FileListBox.path() != choice_.chosenFolder) FileListBox.setPath(choice_.chosenFolder);
        });
        if (!followed) basic::tryOptional([&] { FileListBox.setPath(files::listingFolder(choice_.chosenFolder)); });
    }
    if (DirsBox.path() != FileListBox.path()) {
        basic::tryOptional([&] { DirsBox.setPath(FileListBox.path()); });
    }
    basic::tryOptional([&] { DriveDropDown.setDrive(forms::driveOfPath(DirsBox.path())); });
    PathSpec.setCaption(DirsBox.path());
    TextBox.selectAll();
    placeOverMainWindow(*this, owner_);
}

void formOpenfile::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void formOpenfile::DlgButton_Click(int index) {
    if (index == 0)
        okClicked();
    else
        cancelClicked();
}

void formOpenfile::DriveDropDown_Change() {
    const std::string drive = DriveDropDown.drive();
    // A folder list that already lies on the chosen drive stays where it is (as each drive keeps
    // its own current folder), while that folder is there; otherwise it moves to the drive's root.
    if (forms::driveOfPath(DirsBox.path()) == drive && files::folderListable(DirsBox.path())) return;
    try {
        DirsBox.setPath(drive);
    } catch (const basic::BasicError& e) {
        std::string text = e.description();
        if (text.empty()) text = files::errorDescription(e.number());
        if (text.empty()) text = e.what();
        host().msgBox(text, forms::MsgButtons::OK, forms::MsgIcon::None,
                      sys::appTitle(systemProgram(owner_.program)));
        basic::tryOptional([&] { DriveDropDown.setDrive(forms::driveOfPath(DirsBox.path())); });
    }
}

void formOpenfile::DirsBox_Change() {
    PathSpec.setCaption(DirsBox.path());
    basic::tryOptional([&] { FileListBox.setPath(DirsBox.path()); });
}

void formOpenfile::DirsBox_Click() { lastInputSource = 2; }

// A double-clicked folder that is not there any more is told as OK tells it.
void formOpenfile::DirsBox_PathError() { openSelectedFolder(); }

// The folder list opens its selected entry, under the retry contract: a folder that cannot be
// opened is tried again silently, then its file error is shown. When the folder the lists show
// has gone too, they go up to where they can be used.
void formOpenfile::openSelectedFolder() {
    RetryScope retry(host(), 50, owner_.program);
    if (!retry.run([this] { DirsBox.setPath(DirsBox.list(DirsBox.listIndex())); })) leaveRemovedFolder();
}

void formOpenfile::FileListBox_PathChange() {
    showCommittedSurveys();
    basic::tryOptional([&] {
        DirsBox.setPath(FileListBox.path());
        DriveDropDown.setDrive(forms::driveOfPath(FileListBox.path()));
    });
}

void formOpenfile::FileListBox_PatternChange() {
    if (!typingPattern_) programPattern_ = FileListBox.pattern();
    showCommittedSurveys();
}

// A survey whose maker was cut off after its commit point is finished before the list shows the
// folder, as its open would finish it: the list then shows it and it can be chosen. Only while
// the list shows what its program asked for: the dialog's default pattern before the program sets
// its own, or a pattern the user typed, shows names the program never means to open. The names
// the list has just read tell which change lists to look at, so the folder is not read again.
void formOpenfile::showCommittedSurveys() {
    if (programPattern_.empty() || FileListBox.pattern() != programPattern_) return;
    if (finishCommittedSurveysIn(FileListBox.path(), FileListBox.folderNames(), programPattern_) > 0)
        FileListBox.refresh();
}

void formOpenfile::FileListBox_Click() { TextBox.setText(FileListBox.fileName()); }

void formOpenfile::FileListBox_DblClick() {
    if (!FileListBox.fileName().empty()) TextBox.setText(FileListBox.fileName());
    acceptFile();
}

void formOpenfile::TextBox_Change() { lastInputSource = 1; }

void formOpenfile::acceptFile() {
    std::string folder = DirsBox.path();
    if (folder.empty() || folder.back() != '/') folder += '/';
    choice_.chosenFolder = folder;
    choice_.chosenFileName = TextBox.text();
    choice_.fileChosen = -1;
    hide();
}

void formOpenfile::cancelClicked() {
    choice_.chosenFileName.clear();
    choice_.fileChosen = 0;
    hide();
}

void formOpenfile::selectTypedText() {
    if (!isLoaded() || !visible()) return;
    TextBox.selectAll();
    TextBox.setFocus();
}

// "x:" at the start names a drive: the lists go to it. False when the typing ends here.
bool formOpenfile::followTypedDrive(RetryScope& retry, const std::string& text) {
    std::string drive = text.substr(0, 2);
    if (drive[0] >= 'A' && drive[0] <= 'Z') drive[0] = static_cast<char>(drive[0] - 'A' + 'a');
    if (!retry.run([&] { DriveDropDown.setDrive(drive); })) {
        selectTypedText();
        return false;
    }
    return isLoaded();
}

// The folder is what stands before the last separator: the lists go to it. When that separator
// is the root's ("/home", "c:\data", "c:\*.sdb"), the whole text is the folder, except that a
// pattern or a file in the root opens the root itself (with that pattern, or the list's).
// False when the typing ends here.
bool formOpenfile::followTypedFolder(RetryScope& retry, const std::string& text, std::size_t lastSeparator,
                                     bool wildcard) {
    std::string folder = text.substr(0, lastSeparator);
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) {
        const std::string root = text.substr(0, lastSeparator + 1);
        bool rootFile = false;
        try {
            std::error_code error;
            rootFile = std::filesystem::is_regular_file(folderFromTyped(text, DirsBox.path()), error);
        } catch (const basic::BasicError&) {
            // A drive that cannot be read: the folder step below reports it.
        }
        folder = wildcard || rootFile ? root : text;
    }
    if (!retry.run([&] { DirsBox.setPath(folderFromTyped(folder, DirsBox.path())); })) {
        selectTypedText();
        return false;
    }
    return isLoaded();
}

// Whether the folder the lists show is still there, under the retry contract: a folder removed
// meanwhile is tried again silently, then told as the missing path it is.
bool formOpenfile::listedFolderThere(RetryScope& retry) {
    // Setting the folder list to its own folder changes nothing, and fails when it has gone.
    return retry.run([this] { DirsBox.setPath(DirsBox.path()); });
}

// The lists move from a folder that has gone to the nearest folder above it that is there, as
// the dialog opens in one.
void formOpenfile::leaveRemovedFolder() {
    if (!isLoaded() || files::folderListable(DirsBox.path())) return;
    basic::tryOptional([&] { DirsBox.setPath(files::listingFolder(DirsBox.path())); });
}

void formOpenfile::okClicked() {
    if (lastInputSource == 2) {
        openSelectedFolder();
        selectTypedText();
        return;
    }
    if (lastInputSource != 1) {
        selectTypedText();
        return;
    }

    const std::string text = TextBox.text();
    const std::size_t colon = text.find(':');
    const std::size_t lastSeparator = text.find_last_of("/\\");
    RetryScope retry(host(), 50, owner_.program);

    // A name or pattern without a folder or drive is one of the listed folder: once that folder
    // has gone, that is said, and the lists go up to where they can be used.
    if (colon != 1 && lastSeparator == std::string::npos && !listedFolderThere(retry)) {
        leaveRemovedFolder();
        selectTypedText();
        return;
    }
    for (int i = 0; i < FileListBox.listCount(); ++i) {
        if (FileListBox.list(i) == text) {
            acceptFile();
            return;
        }
    }

    // A colon with no drive letter before it names nothing: refused.
    if (!text.empty() && text[0] == ':') {
        host().beep();
        selectTypedText();
        return;
    }

    const bool wildcard = text.find_first_of("*?") != std::string::npos;

    // A colon further on than the second character is part of a Linux file name.
    if (colon == 1 && !followTypedDrive(retry, text)) return;
    if (lastSeparator != std::string::npos && !followTypedFolder(retry, text, lastSeparator, wildcard)) {
        leaveRemovedFolder();
        return;
    }
    if (wildcard) {
        // The pattern is what follows the folder, or the drive ("a:*.sdb") when no folder is typed.
        std::string pattern = text;
        if (lastSeparator != std::string::npos)
            pattern = text.substr(lastSeparator + 1);
        else if (colon == 1)
            pattern = text.substr(2);
        typingPattern_ = true;
        const bool patternSet = retry.run([&] { FileListBox.setPattern(pattern); });
        typingPattern_ = false;
        if (!patternSet) {
            selectTypedText();
            return;
        }
    } else {
        // A typed name that is not in the list is not accepted: the box shows the pattern again.
        TextBox.setText(FileListBox.pattern());
    }
    selectTypedText();
}

}  // namespace core
