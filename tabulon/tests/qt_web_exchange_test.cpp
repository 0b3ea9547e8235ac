// The web exchange window in real widgets: logged on to the relay stand-in over https and listing
// the user's folder through the window's own buttons, with a screenshot of both states.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/testing/relay_stand_in.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/session.h"

namespace {

namespace fs = std::filesystem;

using qt_test::saveScreenshot;

// Every control lies inside its container, and every frame inside the window's client area.
void expectControlsInside(const forms::Form& form) {
    // Positions and sizes are the form's own numbers, not the widgets' pixels: a control is
    // measured against its container, or against the form's scale size when it has none. A failed
    // check is noted and the walk goes on, so one run names each control that is out of place.
    for (const forms::Control* c : form.controls()) {
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer) continue;
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
        const forms::Control* parent = c->container();
        const double w = parent ? parent->width() : form.scaleWidth();
        const double h = parent ? parent->height() : form.scaleHeight();
        // A hidden control that sits directly on the form is let off the position checks, though
        // its size was checked above. A control in a container goes on to them even when hidden,
        // since its place is relative to that container.
        if (!parent && !c->visible()) continue;
        EXPECT_GE(c->left(), 0) << c->displayName();
        EXPECT_GE(c->top(), 0) << c->displayName();
        EXPECT_LE(c->left() + c->width(), w) << c->displayName();
        // A control on the form itself that starts at or below the client area's bottom is taken
        // as parked out of sight and skips the bottom check; one that starts inside must also end
        // inside. With a scale height of 300, a top of 320 is let through, while a top of 290 with
        // a height of 20 ends at 310 and fails.
        if (parent || c->top() < form.scaleHeight()) {
            EXPECT_LE(c->top() + c->height(), h) << c->displayName();
        }
    }
}

// Real clicks and typing on a control's widget.
void click(forms::QtHost& host, const forms::Control& c) {
    // The cast gives null for another kind of widget as well as for no widget, so both fail here
    // with the control's name. ASSERT leaves this helper, not the test that called it.
    auto* button = qobject_cast<QPushButton*>(host.widgetOf(c));
    ASSERT_NE(button, nullptr) << c.displayName();
    QTest::mouseClick(button, Qt::LeftButton);
    // Runs what the click has posted, so that the caller sees its effects on the next line.
    QCoreApplication::processEvents();
}

// Replaces the box's text as the user does: select all, then type.
void type(forms::QtHost& host, const forms::Control& c, const std::string& text) {
    auto* box = qobject_cast<QLineEdit*>(host.widgetOf(c));
    ASSERT_NE(box, nullptr) << c.displayName();
    box->setFocus();
    // With the old text selected, the first key replaces it; without this the new text would be
    // added to what the box already holds.
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
    QCoreApplication::processEvents();
}

// The windows close while the session's forms still exist, however the test ends.
struct CloseWindowsFirst {
    // A reference, so the host has to outlive this object; the tests declare the host in the scope
    // outside.
    forms::QtHost& host;
    ~CloseWindowsFirst() { host.closeWindows(); }
};

// The analysis program started without a survey, with `folder` as its program folder.
void startIn(tabulon::Session& session, const fs::path& folder) {
    session.programFolder = folder.string();
    tabulon::start(session);
    QCoreApplication::processEvents();
}

// Chooses `menu` and runs `act` on the web exchange window once the menu has shown it modally;
// true when the menu was chosen and `act` ran.
bool actOnWindow(forms::QtHost& host, tabulon::Session& session, forms::Menu& menu,
                 const std::function<void(tabulon::formDownload&, QWidget*)>& act) {
    bool ran = false;
    // The zero timer fires once an event loop runs, which is the modal window's own loop inside
    // menu.choose() below. So `act` runs while choose() is still waiting, and has to close the
    // window as its last step for choose() to return.
    QTimer::singleShot(0, [&] {
        tabulon::formDownload& f = *session.formDownload;
        QWidget* window = host.windowOf(f);
        // No window for the form: `ran` stays false and the caller's EXPECT_TRUE fails.
        if (!window) return;
        ran = true;
        act(f, window);
    });
    // The order matters: `ran` is set during choose(), so reading it first would give false.
    return menu.choose() && ran;
}

// Keeps the event loop turning until the form's transfer has ended, well or badly, for at most 15
// seconds. Callers look at the labels only after this, as the click that starts a transfer returns
// before the reply is in.
void waitForReply(tabulon::formDownload& f) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (f.Inet1.stillExecuting() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from taking a whole processor while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(f.Inet1.stillExecuting());
    // One more turn for whatever the end of the transfer has posted.
    QCoreApplication::processEvents();
}

// One session serves both halves: the log on made in the download window is still in force when
// the upload window is opened, so the second half types no name or password and depends on the
// first.
TEST(WebExchangeWindow, LogsOnToTheStandInAndListsTheFolder) {
    // Keeps requests to the loopback address away from a proxy set in the environment of the
    // machine; the last argument replaces a value already there.
    setenv("no_proxy", "127.0.0.1", 1);
    const std::string certs = NET_TEST_CERT_DIR;
    net::standin::RelayStandIn relay("/cgi-bin/qxrelay", {certs + "/loopback_cert.pem", certs + "/loopback_key.pem"});
    // The last field is the folder that putFile fills below, which is what ties the listed files
    // to this user.
    relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
    for (const char* name : {"Spring Poll.jdb", "customer-survey.jdb", "wave 2.jdb", "staff.jdb"})
        relay.putFile("alicedir", name, "x");

    const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_tabulon_tests" / "web";
    // Files left by an earlier run would otherwise be found by this one; a folder that is not
    // there is no error.
    fs::remove_all(folder);
    fs::create_directories(folder);
    forms::QtHost host;
    // A message box would wait for a user: fail with its text and close it.
    QTimer watchdog;
    // The web exchange window is modal too, but it is no QMessageBox, so the cast gives null and
    // it is left alone. The timer also fires inside a box's own event loop, which is how a box
    // that blocks the test still gets closed.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "message box: " << box->text().toStdString();
            box->buttons().front()->click();
        }
    });
    watchdog.start(300);
    {
        tabulon::Session session(host);
        // Declared after the session and so destroyed before it, also when an ASSERT leaves the
        // test early.
        CloseWindowsFirst closeWindowsFirst{host};
        startIn(session, folder);
        // Has to be set before the log on: the next test first tries without it and is told that
        // the certificate is not trusted.
        session.web.trustedCertificateFile = certs + "/loopback_cert.pem";
        // The script acts on the window once the menu has shown it modally.
        EXPECT_TRUE(actOnWindow(host, session, session.formMain->menuDownloadJDB, [&](tabulon::formDownload& f, QWidget* window) {
            EXPECT_EQ(window->windowTitle().toStdString(), "Download a JDB Survey");
            EXPECT_EQ(f.labelLoggedOn.caption(), "Logged Off");
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_logged_off");

            type(host, f.textboxUsername, "alice");
            type(host, f.textboxPassword, "s3cret");
            type(host, f.textboxWebserver, "https://" + relay.hostAndPort());
            EXPECT_EQ(qobject_cast<QLineEdit*>(host.widgetOf(f.textboxPassword))->echoMode(), QLineEdit::Password);
            // Six asterisks for the six letters of "s3cret".
            EXPECT_EQ(qobject_cast<QLineEdit*>(host.widgetOf(f.textboxPassword))->displayText().toStdString(), "******");
            click(host, f.buttonLogOn);
            waitForReply(f);
            EXPECT_EQ(f.labelLoggedOn.caption(), "Logged On") << f.labelLogStatus.caption();
            click(host, f.buttonRefresh);
            waitForReply(f);
            EXPECT_EQ(f.labelDownloadStatus.caption(), "Directory Received");
            auto* list = qobject_cast<QComboBox*>(host.widgetOf(f.comboFiles));
            // EXPECT with an `if`, not ASSERT: a missing list must not keep the script from
            // reaching Cancel, which ends the modal window.
            EXPECT_NE(list, nullptr);
            if (list) {
                EXPECT_EQ(list->count(), 4);
                // The files were put as "Spring Poll", "customer-survey", "wave 2" and "staff", so
                // the first entry shows that the list has an order of its own, and that names are
                // listed without ".jdb".
                EXPECT_EQ(list->itemText(0).toStdString(), "customer-survey");
                list->setCurrentIndex(0);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(f.height(), tabulon::formDownload::LoggedOnHeight);
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_logged_on");
            click(host, f.buttonCancel);
        }));
        // The session still holds the log on after Cancel has closed the window; the upload half
        // below relies on it.
        EXPECT_EQ(session.webLoggedOn, -1);

        // Still logged on: the upload frame in the same place.
        EXPECT_TRUE(actOnWindow(host, session, session.formMain->menuUploadToWeb, [&](tabulon::formDownload& f, QWidget* window) {
            // The same form as before, under another title: the text box for the file now shows
            // where the list of files did.
            EXPECT_EQ(window->windowTitle().toStdString(), "Upload File to Web Server");
            EXPECT_EQ(f.labelLoggedOn.caption(), "Logged On");
            EXPECT_TRUE(host.widgetOf(f.Text1)->isVisible());
            EXPECT_FALSE(host.widgetOf(f.comboFiles)->isVisible());
            type(host, f.Text1, (folder / "wave.pos").string());
            // The test makes no "wave.pos"; the kind is expected from the typed name alone.
            EXPECT_EQ(f.uploadKind, "ASCII");
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_upload");
            click(host, f.buttonCancel);
        }));
    }
}

// The label shows its whole caption on its one line.
void expectWholeLine(forms::QtHost& host, const forms::Label& label) {
    auto* shown = qobject_cast<QLabel*>(host.widgetOf(label));
    ASSERT_NE(shown, nullptr) << label.displayName();
    // Compares the width of the text in the label's own font with the room inside its margins: a
    // text 210 pixels wide in a label with 200 fails. An empty caption passes.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width())
        << label.displayName() << " cuts \"" << label.caption() << "\"";
}

// Answers the modal windows that come up: the save dialog with `path`, a message box with the
// button named `button`; every text of a message box is kept.
struct Answerer {
    // Polls for the active modal window. The dialogs run event loops of their own, in which this
    // timer goes on firing, so they are answered although the test itself is blocked in the call
    // that opened them.
    QTimer timer;
    std::string savePath, button = "No";
    std::vector<std::string> boxes;
    std::function<void()> afterSave;   // runs once the save dialog has been accepted
    std::function<void(QMessageBox*)> onBox;   // runs on a message box before it is answered
    Answerer() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back(box->text().toStdString());
                // Runs before `button` is read, so the hook can choose the answer for this very
                // box; the folder test below does so.
                if (onBox) onBox(box);
                // The ampersand that marks a shortcut key is taken out before comparing, so "&No"
                // matches "No". text() gives a copy, and the button keeps its label.
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove(QLatin1Char('&')).toStdString() == button) return b->click();
                // No button of that name: the first one closes the box so the test cannot hang,
                // and the text kept in `boxes` shows what came up.
                box->buttons().front()->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(QString::fromStdString(savePath));
                // accept() is protected in QFileDialog but public in QDialog, hence the cast;
                // being virtual, it still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();   // as its Save button does
                // A dialog run with exec() gives its result to its caller only after this handler
                // has returned, so a change made here is in place before the program uses the
                // chosen path.
                if (afterSave) afterSave();
            }
        });
        timer.start(30);
    }
};

// A transfer that fails says why beneath "Communication Error with Host"; the password shows as
// asterisks; a download into a folder deep down names the file it wrote.
TEST(WebExchangeWindow, SaysWhyATransferFailedAndWhichFileCameDown) {
    setenv("no_proxy", "127.0.0.1", 1);
    const std::string certs = NET_TEST_CERT_DIR;
    net::standin::RelayStandIn relay("/cgi-bin/qxrelay", {certs + "/loopback_cert.pem", certs + "/loopback_key.pem"});
    relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
    relay.putFile("alicedir", "Spring Poll.jdb", "x");

    const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_tabulon_tests" / "web_failures";
    fs::remove_all(folder);
    // Long folder names on purpose: the full path must not fit the status label, so that the
    // shortening checked further down takes place.
    const fs::path deep = folder / "Survey results of the spring wave" / "collected from the web server" / "downloads";
    fs::create_directories(deep);
    const std::string target = (deep / "Spring Poll.jdb").string();
    forms::QtHost host;
    Answerer user;
    user.savePath = target;
    {
        tabulon::Session session(host);
        CloseWindowsFirst closeWindowsFirst{host};
        startIn(session, folder);
        EXPECT_TRUE(actOnWindow(host, session, session.formMain->menuDownloadJDB, [&](tabulon::formDownload& f, QWidget* window) {
            type(host, f.textboxUsername, "alice");
            type(host, f.textboxPassword, "s3cret");
            type(host, f.textboxWebserver, "https://" + relay.hostAndPort());
            EXPECT_EQ(qobject_cast<QLineEdit*>(host.widgetOf(f.textboxPassword))->displayText().toStdString(), "******");

            // The stand-in's certificate is not trusted yet.
            click(host, f.buttonLogOn);
            waitForReply(f);
            EXPECT_EQ(f.labelLoggedOn.caption(), "Failed");
            EXPECT_EQ(f.labelLogStatus.caption(), "Communication Error with Host");
            // Three labels share the report: the state, the general message and, beneath it, the
            // reason. The reason has to be gone again after the next log on that works.
            EXPECT_EQ(f.labelLogFailure.caption(), "The server's certificate is not trusted");
            expectWholeLine(host, f.labelLogStatus);
            expectWholeLine(host, f.labelLogFailure);
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_untrusted");

            // Set while the window is open: the next log on must take it up without the window
            // being opened anew.
            session.web.trustedCertificateFile = certs + "/loopback_cert.pem";
            click(host, f.buttonLogOn);
            waitForReply(f);
            ASSERT_EQ(f.labelLoggedOn.caption(), "Logged On");
            EXPECT_EQ(f.labelLogFailure.caption(), "");

            // A reply cut short while listing.
            relay.dropNextReply();
            // Only this one reply is dropped; the same button pressed again below gets its list
            // with nothing to reset.
            click(host, f.buttonRefresh);
            waitForReply(f);
            EXPECT_EQ(f.labelDownloadConnection.caption(), "Communication Error with Host");
            EXPECT_EQ(f.labelDownloadFailure.caption(), "The reply was cut short");
            expectWholeLine(host, f.labelDownloadFailure);
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_cut_short");

            click(host, f.buttonRefresh);
            waitForReply(f);
            EXPECT_EQ(f.labelDownloadFailure.caption(), "");
            auto* list = qobject_cast<QComboBox*>(host.widgetOf(f.comboFiles));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 1);
            f.comboFiles.chooseItem(0);
            QCoreApplication::processEvents();
            click(host, f.buttonDownload);   // the save dialog, then "convert now?" answered No
            waitForReply(f);
            // The question comes up after the transfer has ended, so waitForReply is not enough;
            // up to 5 seconds are allowed for the box to be seen and answered.
            QElapsedTimer answered;
            answered.start();
            while (user.boxes.empty() && answered.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(std::vector<std::string>(user.boxes), std::vector<std::string>({"Would you like to convert it to a SDB file now?"}));
            EXPECT_TRUE(fs::exists(target));
            const std::string shown = f.labelDownloadStatus.caption();
            // rfind from position 0 tests for a prefix. Together with the next two checks: the
            // line starts with "Downloaded: ", ends with the 16 characters of "/Spring Poll.jdb",
            // and has "..." for the part of the path left out.
            EXPECT_EQ(shown.rfind("Downloaded: ", 0), 0u) << shown;
            EXPECT_EQ(shown.substr(shown.size() - std::string("/Spring Poll.jdb").size()), "/Spring Poll.jdb") << shown;
            EXPECT_NE(shown.find("..."), std::string::npos) << "the path is too long for the line: " << shown;
            expectWholeLine(host, f.labelDownloadStatus);
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_downloaded");

            // The folder goes while the file is being chosen: the file cannot be made there. That
            // is a file error, not a communication error; Cancel leaves the window as it was.
            user.boxes.clear();
            user.button = "Cancel";
            // Takes away the last folder, with the file saved there a moment ago, between the
            // choice of the path and its use. Its parent folders stay.
            user.afterSave = [&] { fs::remove_all(deep); };
            click(host, f.buttonDownload);
            answered.restart();
            while (user.boxes.empty() && answered.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            waitForReply(f);
            user.afterSave = nullptr;
            EXPECT_EQ(std::vector<std::string>(user.boxes), std::vector<std::string>({"Path does not exist!"}));
            EXPECT_EQ(f.labelDownloadStatus.caption(), "Download Failed");
            EXPECT_EQ(f.labelDownloadConnection.caption(), "");
            EXPECT_EQ(f.labelDownloadFailure.caption(), "");
            // The button must be usable again after the failure, so that the user can try once
            // more.
            EXPECT_TRUE(host.widgetOf(f.buttonDownload)->isEnabled());
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_local_file_failed");
            click(host, f.buttonCancel);
        }));
    }
}

// The folder of a download goes while the file comes, and is made again while the file error
// shows: Retry in the real box saves the file already received, and the window names it.
TEST(WebExchangeWindow, ADownloadWhoseFolderWentIsSavedOnRetry) {
    setenv("no_proxy", "127.0.0.1", 1);
    const std::string certs = NET_TEST_CERT_DIR;
    net::standin::RelayStandIn relay("/cgi-bin/qxrelay", {certs + "/loopback_cert.pem", certs + "/loopback_key.pem"});
    relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
    // Large enough to be more than a token file, and compared byte for byte at the end, so a file
    // cut short or left empty is noticed.
    const std::string bytes(300000, 'j');
    relay.putFile("alicedir", "Spring Poll.jdb", bytes);

    const fs::path folder = fs::path(SURVEY_BUILD_DIR) / "qt_tabulon_tests" / "web_folder_gone";
    fs::remove_all(folder);
    const fs::path downloads = folder / "downloads";
    fs::create_directories(downloads);
    const std::string target = (downloads / "Spring Poll.jdb").string();
    forms::QtHost host;
    Answerer user;
    user.savePath = target;
    user.button = "Retry";
    {
        tabulon::Session session(host);
        CloseWindowsFirst closeWindowsFirst{host};
        startIn(session, folder);
        session.web.trustedCertificateFile = certs + "/loopback_cert.pem";
        EXPECT_TRUE(actOnWindow(host, session, session.formMain->menuDownloadJDB, [&](tabulon::formDownload& f, QWidget* window) {
            type(host, f.textboxUsername, "alice");
            type(host, f.textboxPassword, "s3cret");
            type(host, f.textboxWebserver, "https://" + relay.hostAndPort());
            click(host, f.buttonLogOn);
            waitForReply(f);
            ASSERT_EQ(f.labelLoggedOn.caption(), "Logged On");
            click(host, f.buttonRefresh);
            waitForReply(f);
            f.comboFiles.chooseItem(0);
            QCoreApplication::processEvents();

            // The reply waits at the server until the folder has gone.
            relay.holdReplies();
            // Tells the test that the file error came up and was handled, and lets the hook tell a
            // first such box from a second, which would mean that Retry did not help.
            bool folderBack = false;
            user.onBox = [&](QMessageBox* box) {
                const std::string text = box->text().toStdString();
                if (text == "Would you like to convert it to a SDB file now?") {
                    // Replaces "Retry" for this box: the answer is looked up after the hook
                    // returns.
                    user.button = "No";
                    return;
                }
                if (text != "Path does not exist!" || folderBack) {
                    ADD_FAILURE() << "message box: " << text;
                    // Cancel ends the matter; answering Retry to a box that keeps coming back
                    // would go round without end.
                    user.button = "Cancel";
                    return;
                }
                EXPECT_EQ(box->windowTitle().toStdString(), "Error Message");
                std::vector<std::string> buttons;
                for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().remove(QLatin1Char('&')).toStdString());
                // Sorted, so that the check does not hang on the order in which the box lists its
                // buttons.
                std::sort(buttons.begin(), buttons.end());
                EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Retry"}));
                saveScreenshot(box, "tabulon_web_exchange_folder_gone_box");
                // Made while the box is still open, before Retry is clicked, so the second attempt
                // finds the folder.
                fs::create_directories(downloads);
                folderBack = true;
            };
            click(host, f.buttonDownload);   // the save dialog
            QElapsedTimer waited;
            waited.start();
            while (relay.heldRequests() < 1 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // One held request means that the path was chosen and the download asked for while the
            // folder still stood. Removing it before this point would test a bad choice of folder
            // instead.
            ASSERT_EQ(relay.heldRequests(), 1);
            fs::remove_all(downloads);
            relay.releaseReplies();
            waitForReply(f);
            // A fresh 10 seconds for two boxes: the file error, then the question that follows
            // once the file is saved.
            waited.restart();
            while (user.boxes.size() < 2 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_TRUE(folderBack);
            EXPECT_EQ(user.boxes, (std::vector<std::string>{"Path does not exist!", "Would you like to convert it to a SDB file now?"}));
            // Retry must write the bytes already received; fetching them again would make a fourth
            // request.
            EXPECT_EQ(relay.requests().size(), 3u) << "log on, list, one download";
            // Binary, so that the bytes are read as they are. A missing file reads as an empty
            // string and fails the comparison.
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
            const std::string shown = f.labelDownloadStatus.caption();
            EXPECT_EQ(shown.substr(shown.size() - std::string("/Spring Poll.jdb").size()), "/Spring Poll.jdb") << shown;
            EXPECT_EQ(f.labelDownloadConnection.caption(), "");
            EXPECT_EQ(f.labelDownloadFailure.caption(), "");
            expectWholeLine(host, f.labelDownloadStatus);
            expectControlsInside(f);
            saveScreenshot(window, "tabulon_web_exchange_saved_after_folder_came_back");
            click(host, f.buttonCancel);
        }));
    }
    // Looked at after the session and its windows are gone, so that whatever they tidy up on
    // closing has been tidied up.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(downloads)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Spring Poll.jdb"}) << "no temporary file is left";
}

}  // namespace
