// Quillmark, the survey design program: real windows over the program's forms. The whole command
// line is the survey to open; the program folder holds the start picture "Quillmark.bmp".
#include <QApplication>

#include <string>

#include "platform/qt/qt_host.h"
#include "platform/system/system.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows from argv.
    const std::string commandLine = sys::commandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        program.commandLine = commandLine;
        program.programFolder = sys::programFolder();
        program.endProgram = [&host] { host.quit(); };
        program.formMain->show();
        // A survey opened from the command line showed the editor before the main window existed.
        program.placeEditor();
        if (!program.programEnded) host.run();
        host.closeWindows();
    }
    return 0;
}
