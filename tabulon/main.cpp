// Tabulon, the analysis program: real windows over the program's forms. The whole command line
// is the survey to open; the program folder holds the start picture "Tabulon.bmp".
#include <QApplication>

#include <cstdlib>
#include <string>

#include "platform/qt/qt_host.h"
#include "platform/system/system.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows from argv.
    const std::string commandLine = sys::commandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabulon"));
    forms::QtHost host;
    {
        tabulon::Session session(host);
        session.commandLine = commandLine;
        session.programFolder = sys::programFolder();
        // A private web server's certificate (a PEM file) to trust for the web exchange.
        if (const char* trusted = std::getenv("TABULON_TRUSTED_CERTIFICATES")) session.web.trustedCertificateFile = trusted;
        tabulon::start(session);
        if (!session.programEnded) host.run();
        host.closeWindows();
    }
    return 0;
}
