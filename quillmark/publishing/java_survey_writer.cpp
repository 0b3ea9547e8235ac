#include "quillmark/publishing/java_survey_writer.h"

#include <algorithm>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/proposed_names.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_status.h"

namespace quillmark {

namespace {

constexpr std::size_t RecordLength = core::SurveyRecordLength;

// Runs a step of the name check: the file-error dialog at the first error; Retry repeats it,
// except after an illegal name, which goes back to the dialog for correction.
bool runChecked(forms::Host& host, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const basic::BasicError& e) {
            host.setPointer(forms::Pointer::Default);
            const int16_t answer = core::showFileError(host, e, core::Program::Quillmark);
            if (answer == core::FileErrorUnknown)
                host.msgBox(core::unexpectedFileErrorMessage(e), forms::MsgButtons::OK, forms::MsgIcon::Critical,
                            "Error Message");
            if (answer != core::FileErrorRetry || e.number() == basic::err::BadFileName) return false;
        }
    }
}

std::string nameWithoutFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string javaFileName(std::string_view typed) {
    std::string name(typed);
    const auto slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A name that ends in ".jdb" is taken as it stands: the name proposed for a survey with a
    // dotted name ("Sales.2024.jdb") is the file written, not "Sales.jdb4.jdb".
    if (name.size() >= start + 5 && basic::equalsNoCase(name.substr(name.size() - 4), ".jdb")) return name;
    const auto dot = name.find('.', start);
    if (dot == std::string::npos) return name + ".jdb";
    std::string ruled = name + "   ";
    ruled.replace(dot, 4, ".jdb");
    ruled = ruled.substr(0, ruled.find_last_not_of(' ') + 1);
    // Where that would be a name every list shows as a survey ("Sales.2024.sdb" gives
    // "Sales.jdb4.sdb"), the typed name's last extension becomes ".jdb" ("Sales.2024.jdb").
    if (files::isDefinitionName(files::namePart(ruled))) return core::pathBesideTheSurvey(name, ".jdb");
    return ruled;
}

void confirmJavaFileOverwrite(Publishing& p) {
    Designer& d = p.designer;
    forms::Host& host = p.host;
    p.javaFileAccepted = false;
    if (isOpenSurveyFile(d, d.workPath)) {
        host.setPointer(forms::Pointer::Default);
        host.msgBox(OwnSurveyFileText, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "File Information");
        return;
    }
    // The name as the user typed it: a file whose name differs only in case is another file.
    bool listed = false;
    if (!runChecked(host, [&] { listed = files::exists(d.workPath, files::Spelling::Exact); })) return;
    if (listed) {
        const auto answer = host.msgBox("File Already Exists : " + nameWithoutFolder(d.workPath) + " Overwrite it?",
                                        forms::MsgButtons::YesNo, forms::MsgIcon::None, "File Information",
                                        forms::MsgDefault::Second);
        if (answer != forms::MsgResult::Yes) return;
        if (!runChecked(host, [&] { files::kill(d.workPath, files::Spelling::Exact); })) return;
    }
    p.javaFileAccepted = true;
}

bool generateJavaSurvey(Publishing& p) {
    Designer& d = p.designer;
    forms::Host& host = p.host;
    const std::string path = d.workPath;
    host.setPointer(forms::Pointer::Hourglass);
    files::ByteFile jdb, sdb;
    core::RetryScope retry(host, 20, core::Program::Quillmark, &d.reshowDialog);
    // The survey is only read here, so its second handle is opened for reading.
    if (!retry.run([&] {
            jdb.open(path, files::Share::Exclusive, files::ByteFile::Mode::ReadWrite, files::Spelling::Exact);
        }) ||
        !retry.run([&] { sdb.open(d.sdbPath, files::Share::Shared, files::ByteFile::Mode::ReadOnly); })) {
        host.setPointer(forms::Pointer::Default);
        jdb.close();
        sdb.close();
        return false;
    }

    bool complete = false;
    try {
        auto& status = p.formStatus.get();
        status.setCaption("Generate Java Survey");
        status.labelDoWhat.setCaption("Creating Java Survey File");
        status.labelProcessQuestion.setCaption("Formatting Survey Header");
        status.buttonCancelPrint.setVisible(true);
        status.labelProcessQuestion.setVisible(true);
        p.cancelRequested = 0;
        host.doEvents();
        p.formStatus->show();
        host.doEvents();

        jdb.write(1, javaHeaderRecord(sdb.read(1, RecordLength)));
        if (p.formStatus.isLoaded()) p.formStatus->labelDoWhat.setCaption("Formatting Question");
        const int count = d.surveyHeader.questionCount;
        for (int q = 1; q <= count; ++q) {
            host.doEvents();
            if (p.formStatus.isLoaded()) p.formStatus->labelProcessQuestion.setCaption("Number " + std::to_string(q));
            host.doEvents();
            if (p.cancelRequested == -1) break;
            const long long position = static_cast<long long>(RecordLength) * q + 1;
            jdb.write(position, javaQuestionRecord(sdb.read(position, RecordLength)));
        }
        host.setPointer(forms::Pointer::Default);
        jdb.close();
        sdb.close();
        complete = p.cancelRequested != -1;
        if (!complete) files::kill(path, files::Spelling::Exact);
    } catch (const basic::BasicError& e) {
        // An unfinished file must not look like a complete one: remove it and say so.
        jdb.close();
        sdb.close();
        basic::tidyUp([&] { files::kill(path, files::Spelling::Exact); });
        host.setPointer(forms::Pointer::Default);
        p.formStatus.unload();
        reportWriteFailure(host, e, path);
        return false;
    }
    p.formStatus.unload();
    return complete;
}

void menuGenerateJAVA_Click(Publishing& p) {
    Designer& d = p.designer;
    p.host.setPointer(forms::Pointer::Hourglass);
    d.workPath = core::proposedPathBeside(d.sdbPath, ".jdb", "Java survey data");
    for (;;) {
        p.formExportJAVA->showModal();
        p.host.doEvents();
        p.formExportJAVA.unload();
        if (!p.javaFileAccepted) return;
        d.reshowDialog = 0;
        generateJavaSurvey(p);
        p.formStatus.unload();
        if (d.reshowDialog != -1) break;
    }
    d.reshowDialog = 0;
}

}  // namespace quillmark
