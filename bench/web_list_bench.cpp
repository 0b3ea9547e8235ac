// The web exchange window's file list of a long folder: a stand-in of the relay script on the
// loopback interface (https) holds `names` files (100,000 unless given) in the user's folder; the
// window logs on and Browse lists them. Prints the time from Browse to the filled list, the time
// the list itself takes to fill from the reply, and the longest pause of the window meanwhile (the
// longest single turn of its event loop, during which it would not answer the user). Checks that
// every name is listed once, in alphabetical order.
//
//   web_list_bench [names]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/basic/basic.h"
#include "platform/net/testing/relay_stand_in.h"
#include "platform/testing/test_host.h"
#include "tabulon/form_main.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/web_exchange.h"
#include "tabulon/session.h"
#include "testing/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A name of the folder: mixed case, so that the list's order is not the reply's byte order.
std::string nameOf(int i) {
    std::string name = (i % 3 == 0 ? "Wave " : i % 3 == 1 ? "poll-" : "STAFF_") + std::to_string(i * 7919 % 1000003);
    return name + ".jdb";
}

int fail(const char* what) {
    std::fprintf(stderr, "web_list_bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    const std::string certs = NET_TEST_CERT_DIR;
    net::standin::RelayStandIn relay("/cgi-bin/qxrelay", {certs + "/loopback_cert.pem", certs + "/loopback_key.pem"});
    relay.addAccount({"alice", "s3cret", 1, 1, "alicedir"});
    for (int i = 0; i < count; ++i) relay.putFile("alicedir", nameOf(i), "");

    survey_testing::TempFolder folder("web_list_bench");
    forms::TestHost host;
    tabulon::Session session(host);
    session.programFolder = folder.path();
    session.web.trustedCertificateFile = certs + "/loopback_cert.pem";
    tabulon::start(session);

    double browse = -1, longestTurn = 0, fill = -1;
    std::vector<std::string> shown;
    std::string status;
    host.onModal<tabulon::formDownload>([&](tabulon::formDownload& f) {
        // Each turn of the loop is what the window does between two looks at the user's input.
        auto runUntilDone = [&] {
            const auto until = Clock::now() + std::chrono::seconds(600);
            while (f.Inet1.stillExecuting() && Clock::now() < until) {
                const auto turn = Clock::now();
                host.advance(net::Transfer::PollIntervalMs);
                longestTurn = std::max(longestTurn, secondsSince(turn));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        f.textboxUsername.replaceText("alice");
        f.textboxPassword.replaceText("s3cret");
        f.textboxWebserver.replaceText("https://" + relay.hostAndPort());
        f.buttonLogOn.click();
        runUntilDone();
        longestTurn = 0;
        const auto start = Clock::now();
        f.buttonRefresh.click();
        runUntilDone();
        browse = secondsSince(start);
        status = f.labelDownloadStatus.caption();
        shown = f.comboFiles.items();

        // The list alone, from a reply of the same names as the server sends them.
        std::string reply;
        for (int i = 0; i < count; ++i) reply += nameOf(i).substr(0, nameOf(i).size() - 4) + "\r\n";
        const auto listStart = Clock::now();
        f.comboFiles.clear();
        for (const std::string& name : tabulon::listedNames(tabulon::readDirectoryList(reply)))
            f.comboFiles.addItem(name);
        fill = secondsSince(listStart);
        f.buttonCancel.click();
    });
    session.formMain->menuDownloadJDB.choose();

    if (status != "Directory Received") return fail(("the list was not received: " + status).c_str());
    if (static_cast<int>(shown.size()) != count) return fail("not every name was listed once");
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (basic::compareNoCase(shown[i - 1], shown[i]) >= 0) return fail("the list is not in alphabetical order");
    std::printf("names listed                          %d\n", count);
    std::printf("Browse to the filled list             %.3f s\n", browse);
    std::printf("the list filled from the reply        %.3f s\n", fill);
    std::printf("longest pause of the window (Browse)  %.3f s\n", longestTurn);
    return 0;
}
