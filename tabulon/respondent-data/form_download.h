#pragma once
// The web exchange window: log on to the survey server's relay script, list the Java survey data
// or posting files of the user's folder there, download one, or upload a local file. The main
// window chooses the frame (download or upload) and the caption before it shows the window
// modally; a finished download the user wants processed closes it with downloadDone -1.
//
// One request runs at a time: its buttons are disabled while it runs, and every state and reply
// is taken only for the request that caused it. Stop (or Close, or any change of the log-on boxes)
// cancels a running request. Downloads arrive in a temporary file that replaces the chosen file
// only after the server answered with status 200.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "platform/forms/forms.h"
#include "platform/net/transfer.h"
#include "tabulon/respondent-data/web_exchange.h"

namespace tabulon {

class formDownload : public forms::Form {
public:
    formDownload(forms::Host& host, WebExchangeState& state, const core::DialogOwner& owner);
    ~formDownload() override;

    // Outer heights of the two states (the client area is 405 twips less).
    static constexpr double LoggedOnHeight = 5340;
    static constexpr double LoggedOffHeight = 2790;

    forms::Frame frameProfile{*this, "frameProfile"};
    forms::Label labelUsername{frameProfile, "labelUsername"};
    forms::TextBox textboxUsername{frameProfile, "textboxUsername"};
    forms::Label labelPassword{frameProfile, "labelPassword"};
    forms::TextBox textboxPassword{frameProfile, "textboxPassword"};
    forms::Label labelWebserver{frameProfile, "labelWebserver"};
    forms::TextBox textboxWebserver{frameProfile, "textboxWebserver"};
    forms::Label labelCgibin{frameProfile, "labelCgibin"};
    forms::TextBox textboxcgibin{frameProfile, "textboxcgibin"};
    forms::Label LabelCgiext{frameProfile, "LabelCgiext"};
    forms::ComboBox comboCgirun{frameProfile, "comboCgirun"};
    forms::Label labelLoggedOn{frameProfile, "labelLoggedOn"};
    forms::Label labelLogStatus{frameProfile, "labelLogStatus"};
    forms::Label labelLogFailure{frameProfile, "labelLogFailure"};   // why a log on could not be sent
    forms::Label labelPrivileges{frameProfile, "labelPrivileges"};
    forms::CheckBox checkAnalyzeSurveys{frameProfile, "checkAnalyzeSurveys"};
    forms::CheckBox checkCreateSurveys{frameProfile, "checkCreateSurveys"};
    forms::CommandButton buttonSave{frameProfile, "buttonSave"};
    forms::CommandButton buttonRecall{frameProfile, "buttonRecall"};
    forms::CommandButton buttonLogOn{frameProfile, "buttonLogOn"};
    forms::CommandButton buttonLogOff{frameProfile, "buttonLogOff"};
    forms::CommandButton buttonCancel{frameProfile, "buttonCancel"};

    forms::Frame frameDownload{*this, "frameDownload"};
    forms::Label labelDownloadHelp{frameDownload, "labelDownloadHelp"};
    forms::CommandButton buttonRefresh{frameDownload, "buttonRefresh"};
    forms::ComboBox comboFiles{frameDownload, "comboFiles"};
    forms::CommandButton buttonDownload{frameDownload, "buttonDownload"};

    forms::Frame frameUpload{*this, "frameUpload"};
    forms::Label labelUploadHelp{frameUpload, "labelUploadHelp"};
    forms::CommandButton selectFile{frameUpload, "selectFile"};
    forms::TextBox Text1{frameUpload, "Text1"};
    forms::CommandButton buttonUpload{frameUpload, "buttonUpload"};

    forms::Frame frameStatus{*this, "frameStatus"};
    forms::Label labelDownloadStatus{frameStatus, "labelDownloadStatus"};
    forms::Label labelDownloadConnection{frameStatus, "labelDownloadConnection"};
    forms::Label labelDownloadFailure{frameStatus, "labelDownloadFailure"};   // why a transfer failed
    forms::CommandButton buttonStop{frameStatus, "buttonStop"};

    net::Transfer Inet1;

    // "ASCII" or "BINARY" after a change of the path box; empty (binary) until then.
    std::string uploadKind;

    // ---- services ----
    void showLogonState();
    void requestDirectory();

    // ---- events ----
    void Form_Load();
    void Form_Unload(bool& cancel);
    void buttonLogOn_Click();
    void buttonLogOff_Click();
    void buttonCancel_Click();
    void buttonSave_Click();
    void buttonRecall_Click();
    void buttonRefresh_Click();
    void buttonDownload_Click();
    void selectFile_Click();
    void buttonUpload_Click();
    void buttonStop_Click();
    void Text1_Change();
    void logOnBox_Change(std::string& variable, const std::string& text);
    void Inet1_StateChanged(int state);
    // The status line after a download: "Downloaded: " and the path, shortened to the line.
    void showDownloaded(const std::string& path);

private:
    struct Pending {
        net::RequestId id = 0;
        int16_t operation = 0;
        std::string target;   // the download's file
        std::function<void()> sendAgain;   // the same request once more
    };
    void localFileFailed(const Pending& request);

    // Starts a request of `operation`; false (with the failure shown) when it could not start.
    bool send(int16_t operation, const std::string& tail, const std::string& body, const std::string& contentType,
              const net::ExecuteOptions& options = {});
    void readReply(const Pending& request);
    void readLogOnReply(int status);
    void readDownloadReply(const Pending& request, int status);
    void failed(int16_t operation, const std::string& why);
    void showFailureCause(int16_t operation, const std::string& cause);
    void cancelRequest();
    void setBusy(bool busy);
    bool ensureLoggedOn();
    void recallProfile();
    void place();
    void layOutProfile();
    void layOutTransfers();
    void layOutStatus();
    void wireEvents();
    std::string startFolder() const;

    WebExchangeState& state_;
    const core::DialogOwner& owner_;
    std::optional<Pending> pending_;
    bool fillingControls_ = false;
};

}  // namespace tabulon
