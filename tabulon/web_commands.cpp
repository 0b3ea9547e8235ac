/*
 * Sets up the session's one form for a download or an upload, shows it modally and unloads it. A
 * download's outcome is read from the session, not the form, so it outlives the unload.
 */
#include "tabulon/web_commands.h"

#include "tabulon/data_commands.h"
#include "tabulon/respondent-data/form_download.h"

namespace tabulon {

void downloadFromWeb(Session& s, int16_t downloadKind) {
    s.downloadKind = downloadKind;
    {
        // This reference ends with the block, so it can't be used after the unload below.
        formDownload& dialog = s.formDownload.get();
        dialog.frameDownload.setVisible(true);
        dialog.frameUpload.setVisible(false);
        dialog.setCaption(downloadKind == 1 ? "Download a JDB Survey" : "Download a Posting File");
    }
    s.formDownload->showModal();
    s.formDownload.unload();
    // Only -1 leads on to processing; any other value returns here and stays in downloadDone.
    if (s.downloadDone != -1) return;
    s.data.fileChosen = -1;
    // Each kind other than 1 takes the postings branch, as in the caption above.
    if (downloadKind == 1) {
        s.javaConversion.jdbPath = s.web.targetPath;
        convertThisJDB(s);
    } else {
        s.data.sourcePath = s.web.targetPath;
        doImportPostings(s);
    }
    s.downloadDone = 0;
}

void uploadToWeb(Session& s) {
    s.webOperation = WebUpload;
    {
        formDownload& dialog = s.formDownload.get();
        dialog.frameDownload.setVisible(false);
        dialog.frameUpload.setVisible(true);
        dialog.setCaption("Upload File to Web Server");
    }
    s.formDownload->showModal();
    s.formDownload.unload();
}

}  // namespace tabulon
