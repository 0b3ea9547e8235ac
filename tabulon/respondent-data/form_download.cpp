#include "tabulon/respondent-data/form_download.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/files/files.h"

namespace tabulon {

namespace {

constexpr double DesignWidth = 7230;
constexpr double DesignHeight = formDownload::LoggedOnHeight - 405;

const char* const StateTexts[] = {
    "",
    "Look Up Host",
    "Host Resolved",
    "Connecting to Host",
    "Successful Connection",
    "Sending Request",
    "Request Sent",
    "Receiving Response",
    "Successful Response",
    "Disconnecting...",
    "Successful Disconnection",
    "Communication Error with Host",
};

const char* const UploadPatterns = "*.jdb;*.pos;*.htm;*.atm;*.jtm;*.msg;*.dfh;*.dfj";

void privilegeMessage(forms::Host& host, const char* what) {
    host.msgBox(std::string("This user profile is not currently\r\nauthorized  for  survey  ") + what +
                    ".\r\nContact your survey administrator.",
                forms::MsgButtons::OK, forms::MsgIcon::None, "Insuffucient Privileges");
}

// What the status line says when the server answered with another status than 200.
std::string serverError(int status) { return "Server Error " + std::to_string(status); }

}  // namespace

formDownload::formDownload(forms::Host& host, WebExchangeState& state, const core::DialogOwner& owner)
    : Form(host, "formDownload"),
      Inet1(*this, "Inet1"),
      state_(state),
      owner_(owner) {
    setCaption("Download a JDB Survey");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(DesignWidth, DesignHeight);
    layOutProfile();
    layOutTransfers();
    layOutStatus();
    wireEvents();
}

// The profile and log-on frame: the account's fields on the left, its state and buttons right.
void formDownload::layOutProfile() {
    frameProfile.move(60, 0, 7110, 2325);
    struct Row {
        forms::Label& label;
        const char* caption;
        forms::Control& box;
    };
    const Row rows[] = {
        {labelUsername, "Username:", textboxUsername},
        {labelPassword, "Password:", textboxPassword},
        {labelWebserver, "Webserver:", textboxWebserver},
        {labelCgibin, "cgi directory:", textboxcgibin},
        {LabelCgiext, "cgi-script:", comboCgirun},
    };
    double top = 240;
    for (const Row& r : rows) {
        r.label.move(120, top + 45, 1140, 255);
        r.label.setCaption(r.caption);
        r.box.move(1320, top, 2040, 315);
        top += 405;
    }
    textboxPassword.setPasswordChar('*');
    for (const char* name : {"qxrelay", "qxrelay.pl", "qxrelay.cgi", "qxrelay.exe"}) comboCgirun.addItem(name);

    labelLoggedOn.move(3540, 150, 3450, 375);
    labelLoggedOn.setFontSize(13.5);
    labelLoggedOn.setFontBold(true);
    labelLoggedOn.setCaption("Logged Off");
    labelLogStatus.move(3540, 540, 3450, 255);
    labelLogFailure.move(3540, 795, 3450, 255);   // beneath "Communication Error with Host"
    labelPrivileges.move(3540, 1080, 900, 255);
    labelPrivileges.setCaption("Privileges:");
    checkAnalyzeSurveys.move(4500, 1060, 1200, 255);
    checkAnalyzeSurveys.setCaption("Download");
    checkAnalyzeSurveys.setEnabled(false);   // shows the account's privilege only
    checkCreateSurveys.move(5760, 1060, 1200, 255);
    checkCreateSurveys.setCaption("Upload");
    checkCreateSurveys.setEnabled(false);
    buttonSave.move(3540, 1370, 1140, 375);
    buttonSave.setCaption("Save");
    buttonRecall.move(4740, 1370, 1140, 375);
    buttonRecall.setCaption("Recall");
    buttonLogOn.move(3540, 1830, 1140, 375);
    buttonLogOn.setCaption("&Authenticate");
    buttonLogOn.setDefault(true);
    buttonLogOff.move(4740, 1830, 1140, 375);
    buttonLogOff.setCaption("&Log Off");
    buttonCancel.move(5880, 1830, 1140, 375);
    buttonCancel.setCaption("&Close");
    buttonCancel.setCancel(true);   // Escape presses it
}

// The two transfer frames, at one place: one shows at a time.
void formDownload::layOutTransfers() {
    frameDownload.move(60, 2400, 7110, 1380);
    labelDownloadHelp.move(120, 240, 6870, 480);
    labelDownloadHelp.setWordWrap(true);
    labelDownloadHelp.setCaption(
        "Click Browse,   Select the file to download from the list box below,  then click >       Down Load");
    buttonRefresh.move(120, 900, 1140, 375);
    buttonRefresh.setCaption("Browse");
    comboFiles.move(1380, 930, 4140, 315);
    comboFiles.setStyle(forms::ComboStyle::DropDownList);
    // Kept in alphabetical order by listedNames: the names go in already in order, each added at
    // the end, instead of each one searched for and sorted into the whole list.
    comboFiles.setSorted(false);
    buttonDownload.move(5640, 900, 1350, 375);
    buttonDownload.setCaption("&Down Load");

    frameUpload.move(60, 2400, 7110, 1380);
    labelUploadHelp.move(120, 240, 6870, 480);
    labelUploadHelp.setWordWrap(true);
    labelUploadHelp.setCaption(
        "Click Browse to select a file or type the full path and filename below,  then click >       Up Load");
    selectFile.move(120, 900, 1140, 375);
    selectFile.setCaption("Browse");
    Text1.move(1380, 930, 4140, 315);
    buttonUpload.move(5640, 900, 1350, 375);
    buttonUpload.setCaption("&Up Load");
    frameUpload.setVisible(false);
}

void formDownload::layOutStatus() {
    frameStatus.move(60, 3840, 7110, 1050);
    labelDownloadStatus.move(120, 150, 5580, 330);
    labelDownloadStatus.setFontSize(12);
    labelDownloadStatus.setFontBold(true);
    labelDownloadConnection.move(120, 510, 5580, 255);
    labelDownloadFailure.move(120, 765, 5580, 255);   // beneath "Communication Error with Host"
    buttonStop.move(5850, 480, 1140, 375);
    buttonStop.setCaption("&Stop");
    buttonStop.setEnabled(false);
}

// Every control's events; F1 on any control asks for help.
void formDownload::wireEvents() {
    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    buttonLogOn.onClick = [this] { buttonLogOn_Click(); };
    buttonLogOff.onClick = [this] { buttonLogOff_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
    buttonSave.onClick = [this] { buttonSave_Click(); };
    buttonRecall.onClick = [this] { buttonRecall_Click(); };
    buttonRefresh.onClick = [this] { buttonRefresh_Click(); };
    buttonDownload.onClick = [this] { buttonDownload_Click(); };
    selectFile.onClick = [this] { selectFile_Click(); };
    buttonUpload.onClick = [this] { buttonUpload_Click(); };
    buttonStop.onClick = [this] { buttonStop_Click(); };
    Text1.onChange = [this] { Text1_Change(); };
    textboxUsername.onChange = [this] { logOnBox_Change(state_.webUser, textboxUsername.text()); };
    textboxPassword.onChange = [this] { logOnBox_Change(state_.webPassword, textboxPassword.text()); };
    textboxWebserver.onChange = [this] { logOnBox_Change(state_.webServer, textboxWebserver.text()); };
    textboxcgibin.onChange = [this] { logOnBox_Change(state_.cgiDirectory, textboxcgibin.text()); };
    comboCgirun.onChange = [this] { logOnBox_Change(state_.postScript, comboCgirun.text()); };
    comboCgirun.onClick = [this] { logOnBox_Change(state_.postScript, comboCgirun.text()); };
    Inet1.onStateChanged = [this](int s) { Inet1_StateChanged(s); };
}

formDownload::~formDownload() = default;

// ---- opening and closing -------------------------------------------------------------------

void formDownload::Form_Load() {
    comboFiles.clear();
    fillingControls_ = true;
    auto fill = [](forms::TextBox& box, const std::string& text) {
        box.setText(text);
        box.setSelStart(static_cast<int>(text.size()));
    };
    fill(textboxUsername, state_.webUser);
    fill(textboxPassword, state_.webPassword);
    fill(textboxWebserver, state_.webServer);
    fill(textboxcgibin, state_.cgiDirectory);
    comboCgirun.clear();
    for (const char* name : {"qxrelay", "qxrelay.pl", "qxrelay.cgi", "qxrelay.exe"}) comboCgirun.addItem(name);
    comboCgirun.setText(state_.postScript);
    fillingControls_ = false;
    showLogonState();
    if (state_.webLoggedOn != -1) recallProfile();
    place();
}

void formDownload::Form_Unload(bool&) {
    // A request under way ends with the window.
    cancelRequest();
}

void formDownload::place() {
    const forms::Form* main = owner_.mainWindow ? owner_.mainWindow() : nullptr;
    const double sw = host().screenWidth(), sh = host().screenHeight();
    // Half of the logged-on height above the owner's middle, whatever the height is now.
    double t = main ? main->top() + main->height() / 2 - LoggedOnHeight / 2 : sh / 2 - LoggedOnHeight / 2;
    double l = main ? main->left() + (main->width() - width()) / 2 : (sw - width()) / 2;
    if (t < 0) t = 0;
    if (t + height() > sh) t = sh - height();
    if (l < 0) l = 0;
    if (l + width() > sw) l = sw - width();
    move(l, t);
}

void formDownload::showLogonState() {
    if (state_.webLoggedOn != 0) {
        labelLoggedOn.setCaption("Logged On");
        setHeight(LoggedOnHeight);
        frameDownload.setEnabled(true);
        frameUpload.setEnabled(true);
    } else {
        labelLoggedOn.setCaption("Logged Off");
        setHeight(LoggedOffHeight);
        // Off the window and out of reach of their access keys.
        frameDownload.setEnabled(false);
        frameUpload.setEnabled(false);
        comboFiles.clear();
        checkCreateSurveys.setValue(forms::CheckBox::Unchecked);
        checkAnalyzeSurveys.setValue(forms::CheckBox::Unchecked);
    }
    if (state_.webUploadPrivilege == 1) checkCreateSurveys.setValue(forms::CheckBox::Checked);
    if (state_.webDownloadPrivilege == 1) checkAnalyzeSurveys.setValue(forms::CheckBox::Checked);
}

void formDownload::logOnBox_Change(std::string& variable, const std::string& text) {
    if (fillingControls_) return;
    // The log-on period ends, and so does a request made with the old values.
    cancelRequest();
    state_.webLoggedOn = 0;
    showLogonState();
    variable = text;
}

// ---- requests ------------------------------------------------------------------------------

bool formDownload::send(int16_t operation, const std::string& tail, const std::string& body,
                        const std::string& contentType, const net::ExecuteOptions& options) {
    std::string base, why;
    bool plain = false;
    if (!relayBase(textboxWebserver.text(), textboxcgibin.text(), comboCgirun.text(), base, plain, why)) {
        host().msgBox(why, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Web Server");
        failed(operation, "Invalid Web Server");
        return false;
    }
    showFailureCause(operation, "");
    Inet1.setUserName(textboxUsername.text());
    Inet1.setPassword(textboxPassword.text());
    Inet1.setTrustedCertificateFile(state_.trustedCertificateFile);
    std::string headers = "Content-Type: " + contentType + "\r\n";
    if (options.bodyFile.empty()) headers += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // (An upload's length is the file's, set by the transfer from the file it sends.)
    if (Inet1.execute(base + tail, "POST", body, headers, options) == net::ExecuteResult::Busy) {
        failed(operation, "Another Request Is Under Way");
        return false;
    }
    // Started, or refused as unsendable: its state 11 follows like any failure.
    pending_ = Pending{.id = Inet1.lastRequest(),
                       .operation = operation,
                       .target = options.replyFile,
                       .sendAgain = [this, operation, tail, body, contentType, options] {
                           send(operation, tail, body, contentType, options);
                       }};
    setBusy(true);
    return true;
}

void formDownload::setBusy(bool busy) {
    for (forms::CommandButton* b : {&buttonLogOn, &buttonRefresh, &buttonDownload, &buttonUpload})
        b->setEnabled(!busy);
    buttonStop.setEnabled(busy);
}

void formDownload::cancelRequest() {
    Inet1.cancel();
    if (!pending_) return;
    const int16_t operation = pending_->operation;
    pending_.reset();
    setBusy(false);
    failed(operation, "Cancelled");
}

// The cause of a failed transfer, beneath the state text that says it failed: in the log-on
// frame for a log on (the status frame is out of sight then), in the status frame otherwise.
void formDownload::showFailureCause(int16_t operation, const std::string& cause) {
    (operation == WebLogOn ? labelLogFailure : labelDownloadFailure).setCaption(cause);
    if (operation == WebLogOn) labelDownloadFailure.setCaption("");
}

// The file for a download could not be created where the user chose, or the file to upload
// cannot be read: nothing was sent, and the connection is not to blame. The file error says why;
// Retry sends the same request again.
void formDownload::localFileFailed(const Pending& request) {
    labelDownloadStatus.setCaption(request.operation == WebUpload ? "Upload Failed" : "Download Failed");
    labelDownloadConnection.setCaption("");
    showFailureCause(request.operation, "");
    const int number = Inet1.localFileError();
    const int16_t answer = core::showFileError(host(), number, core::Program::Tabulon);
    if (answer == core::FileErrorUnknown)
        host().msgBox(core::unexpectedFileErrorMessage(files::fileError(number)), forms::MsgButtons::OK,
                      forms::MsgIcon::Critical, "Error Message");
    else if (answer == core::FileErrorRetry && request.sendAgain)
        request.sendAgain();
}

// "Downloaded: " and the file's path. A path too long for the line keeps its start and its file
// name, with "..." for the folders between, so the user sees which file it was.
void formDownload::showDownloaded(const std::string& path) {
    const std::string prefix = "Downloaded: ";
    const double room = labelDownloadStatus.width() - 60;
    auto fits = [&](const std::string& text) { return host().textWidth(labelDownloadStatus.font(), text) <= room; };
    // The largest n in [0, most] for which shownWith(n) fits (0 when none does): the width grows
    // with n, so a halving search measures a long path a few times only.
    auto longestFitting = [&](std::size_t most, const std::function<std::string(std::size_t)>& shownWith) {
        std::size_t low = 0, high = most;
        while (low < high) {
            const std::size_t mid = low + (high - low + 1) / 2;
            if (fits(shownWith(mid))) low = mid;
            else high = mid - 1;
        }
        return low;
    };
    std::string shown = prefix + path;
    if (!fits(shown)) {
        const std::size_t cut = path.find_last_of('/');
        const std::string name = cut == std::string::npos ? path : path.substr(cut);
        const std::string head = cut == std::string::npos ? std::string() : path.substr(0, cut);
        // As much of the path's start as fits before ".../name"; the end of the name alone when
        // even that does not fit.
        const std::size_t kept =
            longestFitting(head.size(), [&](std::size_t n) { return prefix + head.substr(0, n) + "..." + name; });
        shown = prefix + head.substr(0, kept) + "..." + name;
        if (!fits(shown)) {
            const std::size_t tail = longestFitting(name.size(), [&](std::size_t n) {
                return prefix + "..." + name.substr(name.size() - n);
            });
            shown = prefix + "..." + name.substr(name.size() - std::max<std::size_t>(tail, 1));
        }
    }
    labelDownloadStatus.setCaption(shown);
}

void formDownload::failed(int16_t operation, const std::string& why) {
    if (operation == WebLogOn) {
        labelLoggedOn.setCaption("Failed");
        labelLogStatus.setCaption(why);
    } else {
        labelDownloadConnection.setCaption(why);
    }
}

bool formDownload::ensureLoggedOn() { return state_.webLoggedOn == -1 && !state_.webUserDirectory.empty(); }

std::string formDownload::startFolder() const {
    return state_.hooks.startFolder ? state_.hooks.startFolder() : files::listingFolder();
}

void formDownload::buttonLogOn_Click() {
    state_.webOperation = WebLogOn;
    const std::string user = textboxUsername.text();
    if (user.empty() || basic::lowerCase(basic::trim(user)) == "orvaliscope") {
        textboxUsername.setText("");
        return;
    }
    if (user.find(':') != std::string::npos) {
        // Basic authentication ends the user name at the first colon: the server would see another.
        host().msgBox("A user name cannot contain a colon (\":\").", forms::MsgButtons::OK,
                      forms::MsgIcon::Exclamation, "Log On");
        return;
    }
    if (hasControlCharacter(user)) {
        host().msgBox("A user name cannot contain control characters.", forms::MsgButtons::OK,
                      forms::MsgIcon::Exclamation, "Log On");
        return;
    }
    std::string base, why;
    bool plain = false;
    if (relayBase(textboxWebserver.text(), textboxcgibin.text(), comboCgirun.text(), base, plain, why) && plain &&
        host().msgBox("The web server is reached over plain http: the user name, the password and every file "
                      "travel unencrypted and can be read on the way.\r\nLog on anyway?",
                      forms::MsgButtons::YesNo, forms::MsgIcon::Exclamation, "Unencrypted Connection",
                      forms::MsgDefault::Second) != forms::MsgResult::Yes)
        return;
    if (send(WebLogOn, logOnTail(user), "READFILE", "orvaliscope/read-binary"))
        labelLoggedOn.setCaption("Authenticating User");
}

void formDownload::buttonLogOff_Click() {
    cancelRequest();
    state_.webLoggedOn = 0;
    showLogonState();
    textboxPassword.setText("");
    state_.webPassword.clear();
}

void formDownload::buttonCancel_Click() { unload(); }

void formDownload::buttonStop_Click() { cancelRequest(); }

void formDownload::buttonRefresh_Click() {
    if (state_.webDownloadPrivilege != 1) {
        privilegeMessage(host(), "analysis");
        return;
    }
    if (state_.webLoggedOn == -1) requestDirectory();
}

void formDownload::requestDirectory() {
    if (!ensureLoggedOn()) return;
    state_.webOperation = WebFileList;
    comboFiles.clear();
    labelDownloadStatus.setCaption("Requesting Directory");
    labelDownloadConnection.setCaption("");
    send(WebFileList, fileListTail(state_.webUserDirectory, state_.downloadKind), "DIRECTORY",
         "orvaliscope/get-directory");
}

void formDownload::buttonDownload_Click() {
    if (state_.webDownloadPrivilege != 1) {
        privilegeMessage(host(), "analysis");
        return;
    }
    if (!ensureLoggedOn() || comboFiles.listIndex() < 0) return;
    const std::string entry = comboFiles.text();
    if (!safeServerName(entry)) return;
    const std::string extension = state_.downloadKind == 1 ? ".jdb" : ".pos";
    forms::FileDialogOptions options;
    options.title = "Save As";
    options.fileName = entry + extension;
    options.filter = "*" + extension;
    options.initialFolder = startFolder();
    std::optional<std::string> chosen = host().saveFileDialog(options);
    if (!chosen || chosen->empty()) return;
    // The name as the user spelt it: a file whose name differs only in case is another file.
    if (files::exists(*chosen, files::Spelling::Exact) &&
        host().msgBox("File Already Exists : " + fileNameOf(*chosen) + " Overwrite it?", forms::MsgButtons::YesNo,
                      forms::MsgIcon::Question, "Down Load", forms::MsgDefault::Second) != forms::MsgResult::Yes)
        return;
    state_.targetPath = *chosen;
    const int16_t operation = state_.downloadKind == 1 ? WebDownloadJdb : WebDownloadPostings;
    state_.webOperation = operation;
    labelDownloadStatus.setCaption("Downloading File");
    labelDownloadConnection.setCaption("");
    net::ExecuteOptions reply;
    reply.replyFile = *chosen;
    send(operation, downloadTail(state_.webUserDirectory, entry, state_.downloadKind), "READFILE",
         state_.downloadKind == 1 ? "orvaliscope/read-binary" : "orvaliscope/read-text", reply);
}

void formDownload::selectFile_Click() {
    if (state_.webUploadPrivilege != 1) {
        privilegeMessage(host(), "creation");
        return;
    }
    state_.webOperation = WebUpload;
    forms::FileDialogOptions options;
    options.title = "Open";
    options.fileName = UploadPatterns;
    options.filter = UploadPatterns;
    options.initialFolder = startFolder();
    std::optional<std::string> chosen = host().openFileDialog(options);
    if (!chosen || chosen->empty()) return;
    Text1.setText(*chosen);
}

void formDownload::Text1_Change() {
    state_.targetPath = Text1.text();
    uploadKind = uploadKindOf(Text1.text());
}

void formDownload::buttonUpload_Click() {
    if (state_.webUploadPrivilege != 1) {
        privilegeMessage(host(), "creation");
        return;
    }
    state_.webOperation = WebUpload;
    // Only the path in the box is sent, never a path left over from another command.
    const std::string path = Text1.text();
    if (path.empty() || !ensureLoggedOn()) return;
    // The file as the user spelt it is sent, under that name: never a neighbour whose name
    // differs only in case.
    if (!files::exists(path, files::Spelling::Exact) || std::filesystem::is_directory(basic::toUtf8(path))) {
        host().msgBox(path + " file not found.", forms::MsgButtons::OK, forms::MsgIcon::Information, "Upload Error");
        return;
    }
    const std::string name = fileNameOf(path);
    labelDownloadStatus.setCaption("Uploading File");
    labelDownloadConnection.setCaption("");
    net::ExecuteOptions body;
    body.bodyFile = path;
    send(WebUpload, uploadTail(state_.webUserDirectory, name), "", uploadContentType(uploadKind), body);
}

// ---- progress and replies ------------------------------------------------------------------

void formDownload::Inet1_StateChanged(int state) {
    // Only the request under way speaks here: a refused or cancelled one is not ours any more.
    if (!pending_ || Inet1.stateRequest() != pending_->id) return;
    const int16_t operation = pending_->operation;
    if (state >= 1 && state <= 11) {
        const std::string text = StateTexts[state];
        labelDownloadConnection.setCaption(state == 10 && operation == WebLogOn ? "" : text);
        if (operation == WebLogOn) labelLogStatus.setCaption(state == 8 ? "" : text);
        if (state == 11) {
            const Pending request = *pending_;
            pending_.reset();
            setBusy(false);
            if (Inet1.failure() == net::Failure::LocalFile) return localFileFailed(request);
            if (operation == WebLogOn) labelLoggedOn.setCaption("Failed");
            showFailureCause(operation, failureCause(Inet1.failure(), Inet1.errorText()));
        }
        if (state == 1) host().doEvents();
        return;
    }
    if (state == net::StateComplete) {
        const Pending request = *pending_;
        pending_.reset();
        setBusy(false);
        readReply(request);
    }
}

void formDownload::readReply(const Pending& request) {
    const int status = Inet1.responseCode();
    switch (request.operation) {
    case WebLogOn: readLogOnReply(status); return;
    case WebFileList: {
        if (status != 200) {
            labelDownloadStatus.setCaption("Directory Request Failed");
            labelDownloadConnection.setCaption(serverError(status));
            return;
        }
        std::string text;
        for (std::string chunk; !(chunk = Inet1.getChunk(128, net::ChunkText)).empty();) text += chunk;
        comboFiles.clear();
        for (const std::string& name : listedNames(readDirectoryList(text))) comboFiles.addItem(name);
        labelDownloadStatus.setCaption("Directory Received");
        labelDownloadConnection.setCaption("");
        return;
    }
    case WebDownloadJdb:
    case WebDownloadPostings: readDownloadReply(request, status); return;
    case WebUpload:
        if (status != 200) {
            labelDownloadStatus.setCaption("Upload Failed");
            labelDownloadConnection.setCaption(serverError(status));
            return;
        }
        labelDownloadStatus.setCaption("File Uploaded");
        labelDownloadConnection.setCaption("");
        return;
    default:
        return;
    }
}

// The account record of a log-on: the user's privileges and folder. A record that cannot be read,
// or names a folder outside the user's own, fails the log-on.
void formDownload::readLogOnReply(int status) {
    labelLogStatus.setCaption("");
    if (status != 200) {
        labelLoggedOn.setCaption("Failed");
        return;
    }
    std::string reply;
    for (std::string chunk; !(chunk = Inet1.getChunk(2048, net::ChunkBytes)).empty() && reply.size() < 65536;)
        reply += chunk;
    AccountRecord record;
    if (!readAccountRecord(reply, record) || !safeUserDirectory(record.userDirectory)) {
        labelLoggedOn.setCaption("Failed");
        labelLogStatus.setCaption("Invalid Account Record");
        return;
    }
    state_.webUploadPrivilege = record.uploadPrivilege;
    state_.webDownloadPrivilege = record.downloadPrivilege;
    state_.webLoggedOn = -1;
    state_.webUserDirectory = record.userDirectory;
    showLogonState();
    checkCreateSurveys.setValue(forms::CheckBox::Unchecked);
    checkAnalyzeSurveys.setValue(forms::CheckBox::Unchecked);
    if (state_.webUploadPrivilege == 1) checkCreateSurveys.setValue(forms::CheckBox::Checked);
    if (state_.webDownloadPrivilege == 1) checkAnalyzeSurveys.setValue(forms::CheckBox::Checked);
}

// A downloaded survey or posting file: saved as the chosen file, then offered for conversion or
// processing. An error page never takes the place of the chosen file.
void formDownload::readDownloadReply(const Pending& request, int status) {
    if (status != 200) {
        Inet1.discardReply();
        labelDownloadStatus.setCaption("Download Failed");
        labelDownloadConnection.setCaption(serverError(status));
        return;
    }
    core::RetryScope retry(host(), 20, core::Program::Tabulon);
    // A posting file may carry bytes 255 after its text: they go, from the end of the whole file.
    const int strip = request.operation == WebDownloadPostings ? 255 : -1;
    if (!retry.run([&] { Inet1.saveReply(strip); })) {
        Inet1.discardReply();
        labelDownloadStatus.setCaption("Download Failed");
        labelDownloadConnection.setCaption("");
        return;
    }
    state_.targetPath = request.target;
    showDownloaded(request.target);
    labelDownloadConnection.setCaption("");
    const bool jdb = request.operation == WebDownloadJdb;
    state_.downloadDone = 0;
    if (host().msgBox(jdb ? "Would you like to convert it to a SDB file now?"
                          : "Would you like to process this Posting file now?",
                      forms::MsgButtons::YesNo, forms::MsgIcon::None,
                      jdb ? "Convert to Orvaliscope database" : "Process into Orvaliscope database") ==
        forms::MsgResult::Yes) {
        state_.downloadDone = -1;
        unload();
    }
}

// ---- the profile -----------------------------------------------------------------------------

void formDownload::buttonSave_Click() {
    host().setPointer(forms::Pointer::Hourglass);
    const std::string path = profilePath(state_.hooks.programFolder ? state_.hooks.programFolder() : std::string());
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(basic::toUtf8(path)).parent_path(), ignored);
    if (files::exists(path)) {
        host().setPointer(forms::Pointer::Default);
        if (host().msgBox("File Already Exists : " + fileNameOf(path) + " Overwrite it?", forms::MsgButtons::YesNo,
                          forms::MsgIcon::Question, "Save Profile", forms::MsgDefault::Second) !=
            forms::MsgResult::Yes)
            return;
        host().setPointer(forms::Pointer::Hourglass);
    }
    core::RetryScope retry(host(), 50, core::Program::Tabulon);
    retry.setPauseMs(0);   // each failing step is repeated at once
    files::TextFile file;
    const bool ok =
        (!files::exists(path) || retry.run([&] { files::kill(path); })) &&
        retry.run([&] { file.open(path, files::TextFile::Mode::Output); }) &&
        retry.run([&] { file.printLine(textboxWebserver.text()); }) &&
        retry.run([&] { file.printLine(textboxcgibin.text()); }) &&
        retry.run([&] { file.printLine(comboCgirun.text()); }) && retry.run([&] { file.close(); });
    (void)ok;   // a give-up ends Save; the file-error dialog has spoken
    host().setPointer(forms::Pointer::Default);
}

void formDownload::buttonRecall_Click() { recallProfile(); }

void formDownload::recallProfile() {
    std::string server, folder, script;
    if (readProfile(profilePath(state_.hooks.programFolder ? state_.hooks.programFolder() : std::string()), server,
                    folder, script)) {
        textboxWebserver.setText(server);
        textboxWebserver.setSelStart(static_cast<int>(server.size()));
        textboxcgibin.setText(folder);
        textboxcgibin.setSelStart(static_cast<int>(folder.size()));
        comboCgirun.setText(script);
    }
    host().setPointer(forms::Pointer::Default);
}

}  // namespace tabulon
