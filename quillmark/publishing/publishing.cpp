/*
 * Sets up the shared publishing state with its five dialogs, and provides two helpers for writers
 * of output files. isOpenSurveyFile is asked before an output name is used, so that the open
 * survey is not overwritten; reportWriteFailure tells the user when writing broke off later.
 */
#include "quillmark/publishing/publishing.h"

#include <algorithm>
#include <cctype>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "platform/files/files.h"
#include "platform/system/system.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/form_status.h"

namespace quillmark {

Publishing::Publishing(Designer& d)
    : designer(d),
      host(d.host),
      findBrowser(sys::findBrowser),
      freeSpace([](const std::string& root) { return sys::diskFreeBytes(root); }),
      formExportQues([this] { return std::make_unique<quillmark::formExportQues>(host, *this); }),
      formStatus([this] { return std::make_unique<quillmark::formStatus>(host, *this); }),
      formExportJAVA([this] { return std::make_unique<quillmark::formExportJAVA>(host, *this); }),
      formMailDisk([this] { return std::make_unique<quillmark::formMailDisk>(host, *this); }),
      formExportHTML([this] { return std::make_unique<quillmark::formExportHTML>(host, *this); }) {}

// The dialogs hold references to this object, so they are destroyed here, last declared first,
// while its other members still exist.
Publishing::~Publishing() {
    formExportHTML.destroy();
    formMailDisk.destroy();
    formExportJAVA.destroy();
    formStatus.destroy();
    formExportQues.destroy();
}

namespace {

std::string lowerCase(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
    // above 127 have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// One of the survey's files under another name, or its name in any case: a file of the survey that
// does not exist yet (a picture, the keyword file) is still the survey's by its name.
bool namesOwnFile(const std::string& own, const std::string& path) {
    // With no file on disk, "/s/Sales.BMP" and "/s/sales.bmp" still match through their lower-case
    // forms.
    return files::sameFile(own, path) || lowerCase(own) == lowerCase(path);
}

}  // namespace

bool isOpenSurveyFile(const Designer& d, const std::string& path) {
    // Without an open survey there is nothing to protect, so no name is refused.
    if (d.sdbPath.empty()) return false;
    std::vector<std::string> own{d.sdbPath};
    for (const char* ext : {".rdb", ".tdb", ".BMP", ".idf"}) own.push_back(core::siblingPath(d.sdbPath, ext));
    own.push_back(core::pathBesideTheSurvey(d.sdbPath, ".idf"));   // the HTML settings ("Sales.2024.idf")
    // A picture name is listed for every question, whether or not that picture exists.
    for (int q = 1; q <= d.surveyHeader.questionCount; ++q) own.push_back(core::questionPicturePath(d.sdbPath, q));
    return std::any_of(own.begin(), own.end(), [&](const std::string& f) { return namesOwnFile(f, path); });
}

void reportWriteFailure(forms::Host& host, const basic::BasicError& error, const std::string& path) {
    const auto known = core::fileErrorMessage(error.number(), core::Program::Quillmark);
    // Error numbers without a known message fall back to the general text, so the box always gives
    // a reason.
    const std::string reason = known ? *known : core::unexpectedFileErrorMessage(error);
    host.msgBox(reason + "\r\nThe file " + path + " was not written.", forms::MsgButtons::OK,
                forms::MsgIcon::Exclamation, "Error Message");
}

}  // namespace quillmark
