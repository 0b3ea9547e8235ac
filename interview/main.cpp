// Vantrel, the interviewing program: real windows over the program's forms. The whole command
// line is the survey to open; the program folder holds the start picture "Vantrel.bmp".
#include <QApplication>

#include <string>

#include "interview/form_main.h"
#include "interview/interview.h"
#include "platform/qt/qt_host.h"
#include "platform/system/system.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows from argv.
    const std::string commandLine = sys::commandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    forms::QtHost host;
    {
        vantrel::Interview state(host);
        state.commandLine = commandLine;
        state.programFolder = sys::programFolder();
        state.hooks.endProgram = [&host] { host.quit(); };
        state.formMain->show();
        if (!state.programEnded) host.run();
        host.closeWindows();
    }
    return 0;
}
