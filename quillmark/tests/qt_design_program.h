#pragma once
// Real-window tests of the designer: the program started on a survey as its command line names it.
#include <QCoreApplication>

#include <string>

#include "examples/demo_survey.h"
#include "platform/qt/qt_host.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"

namespace qt_test {

// The demo survey written into `folder` as "demo.sdb"; its path.
inline std::string demoSurveyIn(const std::string& folder) {
    const std::string sdb = folder + "/demo.sdb";
    examples::writeDemoSurvey(sdb);
    return sdb;
}

// Shows the main window on `sdb` with the editor in its place; ending the program ends the
// host's loop. Returns the main window.
inline quillmark::formMain& startDesigner(quillmark::DesignProgram& program, forms::QtHost& host,
                                          const std::string& sdb, const std::string& folder) {
    program.commandLine = sdb;
    program.programFolder = folder;
    program.endProgram = [&host] { host.quit(); };
    auto& m = program.formMain.get();
    m.show();
    program.placeEditor();
    QCoreApplication::processEvents();
    return m;
}

}  // namespace qt_test
