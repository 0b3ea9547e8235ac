#include "quillmark/store/converter.h"

#include "quillmark/store/designer.h"

namespace quillmark {

std::string converterPath(const Designer& d) {
    std::string folder = d.programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return (folder == "/" ? "" : folder) + "/zentconv";
}

bool startConverter(Designer& d, const std::string& surveyPath) {
    const std::string converter = converterPath(d);
    bool started = false;
    try {
        started = d.host.startProgram(converter, {surveyPath});
    } catch (...) {
        // A converter that cannot be started for any reason is reported below like one that would not run.
        started = false;
    }
    if (!started)
        d.host.msgBox("The converter " + converter + " could not be started.\r\nThe file " + surveyPath +
                          " was not converted.",
                      forms::MsgButtons::OK, forms::MsgIcon::Critical, "File Conversion Error");
    return started;
}

}  // namespace quillmark
