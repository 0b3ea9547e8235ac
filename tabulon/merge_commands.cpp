#include "tabulon/merge_commands.h"

#include "core/dialogs/status.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/merge_surveys.h"

namespace tabulon {

namespace {

// The file-open dialog for a merge source: caption, pattern "*.sdb", the name box preset and
// selected, and the drive list on `drive`. A drive that cannot be selected (no diskette) is
// reported with the system's text and the dialog opens all the same.
void chooseMergeSource(Session& s, const std::string& caption, const std::string& name, const std::string& drive) {
    {
        core::formOpenfile& dialog = s.formOpenfile.get();
        dialog.setCaption(caption);
        dialog.FileListBox.setPattern("*.sdb");
        dialog.TextBox.setText(name);
    }
    try {
        s.formOpenfile->DriveDropDown.setDrive(drive);
    } catch (const basic::BasicError& e) {
        s.host.msgBox(e.description(), forms::MsgButtons::OK, forms::MsgIcon::None, "Tabulon");
    }
    s.formOpenfile->TextBox.selectAll();
    s.formOpenfile->showModal();
    s.formOpenfile.unload();
    s.takeOpenFileChoice();
}

// Opens the chosen source, again after a conversion the user wants to merge.
bool openSource(Session& s, MergeContext& m) {
    s.host.setPointer(forms::Pointer::Hourglass);
    do {
        s.host.doEvents();
        openMergeSource(m);
    } while (s.reopenRequested == -1);
    s.reopenRequested = 0;
    return s.data.sourceOpen == -1;
}

// MergeData, then the merge with the progress window when the user confirms.
void confirmAndMerge(Session& s, MergeContext& m) {
    // Only this showing's answer counts: the close box declines.
    s.mergeConfirmed = 0;
    s.MergeData->showModal();
    if (s.mergeConfirmed != -1) {
        closeMergeSource(m);
        return;
    }
    core::Status& status = s.Status.get();
    status.setCaption("Import: " + s.data.sourcePath);
    status.labelProcessingStatus.setCaption("Completion Status");
    status.buttonCancelPrint.setVisible(false);
    status.labelProcessingTopCat.setVisible(false);
    status.labelProcessingSubCat.setVisible(false);
    status.labelProcessingQuestion.setVisible(true);
    status.labelProcessingQuestion.setCaption("");
    status.beginWork();
    mergeRespondents(m);
    s.Status.unload();
}

}  // namespace

void mergeAnotherSurvey(Session& s) {
    MergeContext m = s.mergeContext();
    s.host.setPointer(forms::Pointer::Hourglass);
    s.mergeFromMailDisk = 0;
    chooseMergeSource(s, "Import a Survey Database", "*.sdb", "c:");
    if (s.data.fileChosen == -1 && openSource(s, m)) confirmAndMerge(s, m);
    s.MergeData.unload();
    s.host.setPointer(forms::Pointer::Arrow);
}

void mergeMailDisk(Session& s, int drive) {
    MergeContext m = s.mergeContext();
    s.host.setPointer(forms::Pointer::Hourglass);
    s.mergeFromMailDisk = -1;
    chooseMergeSource(s, drive == 0 ? "Import Mail Disk on A:>" : "Import Mail Disk on B:>", "question.sdb",
                      drive == 0 ? "a:" : "b:");
    while (s.data.fileChosen == -1) {
        if (!openSource(s, m)) break;
        s.mergeConfirmed = 0;
        confirmAndMerge(s, m);
        if (s.mergeConfirmed == -1 && basic::trim(s.lastDiskStamp) != "Leave")
            s.lastDiskStamp = s.answers.responseRecord.stamp;
        if (!s.files.sdb.isOpen()) break;   // the survey was closed: no diskette to merge into
        if (s.host.msgBox("First -> Insert Next Diskette\r\nThen click the Yes Button!", forms::MsgButtons::YesNo,
                          forms::MsgIcon::Question, "Process Another Mail Diskette?") != forms::MsgResult::Yes)
            break;
        s.data.fileChosen = -1;
    }
    s.MergeData.unload();
    s.host.setPointer(forms::Pointer::Arrow);
}

}  // namespace tabulon
