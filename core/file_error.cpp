/*
 * Turns numbered file errors into a message box, and the user's answer into a decision to try
 * again or give up. fileErrorMessage picks the wording for the program, showFileError shows it and
 * returns a result code, and RetryScope passes that code to its files::RetryScope base as Retry or
 * Cancel. RecordRetryScope bypasses the message table and asks one fixed question whatever the
 * error was. The help functions at the end are separate and share only the choice by program.
 */
#include "core/file_error.h"

#include <map>

#include "platform/files/files.h"

namespace core {

std::string helpKey(Program program) {
    switch (program) {
    case Program::Tabulon: return "Tabulon";
    case Program::Quillmark: return "Quillmark";
    case Program::Vantrel: return "Vantrel";
    }
    // Reached only by a value outside the three enumerators; the function still has to return a
    // key then.
    return "Tabulon";
}

namespace {

struct Message {
    const char* standard;       // analysis and design programs
    const char* interviewing;   // the interviewing program
};

// The table is built on the first call and shared by later ones, so code that runs during static
// initialisation finds it ready too.
const std::map<int, Message>& messages() {
    static const std::map<int, Message> table = {
        {52, {"That file name is illegal.", "That file name is illegal"}},
        {53, {"Cannot overwrite a file,\r\nopen by another user.", "Cannot overwrite a file,\r\nopen by another user."}},
        {54, {"File type access error.", "File type access error"}},
        {55, {"File already open", "File already open"}},
        {57, {"Internal disk error.", "Internal disk error"}},
        {58, {"File already exists!", "File already exists"}},
        {59, {"Bad record length!", "Bad record length"}},
        {61, {"Disk is full!", "Disk is full"}},
        {62, {"Input past end of file!", "Input past end of file"}},
        {63, {"Bad record number!", "Bad record number"}},
        {64, {"That file name is illegal!", "That file name is illegal"}},
        {67, {"Too many files open!", "Too many files open"}},
        {68, {"Device unavailable!", "Device unavailable"}},
        {70, {"Access To File Denied!", "Access To File Denied!"}},
        {71, {"Insert Disk & Close Door!", "Insert Disk & Close Door"}},
        {75,
         {"Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is Temporarily Locked!",
          "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is Temporarily Locked!"}},
        {76, {"Path does not exist!", "Path does not exist"}},
        {482, {"Printer Error!", "Printer Error"}},
    };
    return table;
}

}  // namespace

std::optional<std::string> fileErrorMessage(int number, Program program) {
    const auto it = messages().find(number);
    if (it == messages().end()) return std::nullopt;
    return std::string(program == Program::Vantrel ? it->second.interviewing : it->second.standard);
}

int16_t showFileError(forms::Host& host, int number, Program program, int16_t* reshowDialog,
                      const std::string& fileName) {
    auto message = fileErrorMessage(number, program);
    // Leaves before a box is shown and before reshowDialog is touched, so the caller has to report
    // the error itself, as RetryScope does.
    if (!message) return FileErrorUnknown;
    if (!fileName.empty()) *message += "\r\n" + fileName;
    if (number == basic::err::PrinterError) {
        host.msgBox(*message, forms::MsgButtons::OK, forms::MsgIcon::None, "Error Message");
        return FileErrorRetry;   // OK, or the box closed in any way
    }
    if (number == files::NotAPlainFile) {
        // A folder, named pipe, socket or device where a file belongs: no retry can read it.
        host.msgBox(*message, forms::MsgButtons::OK, forms::MsgIcon::None, "Error Message");
        return FileErrorCancel;
    }
    const forms::MsgResult answer =
        host.msgBox(*message, forms::MsgButtons::RetryCancel, forms::MsgIcon::None, "Error Message");
    if (answer != forms::MsgResult::Retry) return FileErrorCancel;
    // Only -1 is ever written here, so a caller that tests the variable has to set it to another
    // value before the call. A null pointer means the caller does not want to know.
    if (number == basic::err::BadFileName && program != Program::Vantrel && reshowDialog) *reshowDialog = -1;
    return FileErrorRetry;
}

// Number 5 with the description "Bad call" gives "Unexpected file error 5: Bad call" on the first
// line; without a description the colon is left out too.
std::string unexpectedFileErrorMessage(const basic::BasicError& error) {
    std::string text = "Unexpected file error " + std::to_string(error.number());
    if (!error.description().empty()) text += ": " + error.description();
    return text + "\r\nThe operation was not completed.";
}

// The error object is made here because the handler given to the base class needs it, and
// lastError_ is initialised only after the base.
RetryScope::RetryScope(forms::Host& host, int limit, Program program, int16_t* reshowDialog)
    : RetryScope(host, limit, program, reshowDialog, std::make_shared<basic::BasicError>(0, "")) {}

// The handler and lastError_ share one error object, so lastError() sees what the handler stored
// last. The handler keeps host by reference and reshowDialog as a plain pointer, so both must
// outlive the scope.
RetryScope::RetryScope(forms::Host& host, int limit, Program program, int16_t* reshowDialog,
                       std::shared_ptr<basic::BasicError> last)
    : files::RetryScope(host, limit,
                        [&host, program, reshowDialog, last](const basic::BasicError& e) {
                            *last = e;
                            switch (showFileError(host, e, program, reshowDialog)) {
                            case FileErrorRetry: return files::RetryAnswer::Retry;
                            case FileErrorUnknown:
                                // showFileError has shown nothing for this number, so this box is
                                // the user's only notice before the operation is given up.
                                host.msgBox(unexpectedFileErrorMessage(e), forms::MsgButtons::OK,
                                            forms::MsgIcon::Critical, "Error Message");
                                return files::RetryAnswer::Cancel;
                            default: return files::RetryAnswer::Cancel;
                            }
                        }),
      lastError_(std::move(last)) {}

RecordRetryScope::RecordRetryScope(forms::Host& host, int limit, std::string title)
    : files::RetryScope(host, limit, [&host, title = std::move(title)](const basic::BasicError&) {
          // Any answer other than Yes gives up. The handler owns its title but holds host by
          // reference.
          return host.msgBox("Shall I try to access it again?", forms::MsgButtons::YesNo, forms::MsgIcon::None,
                             title) == forms::MsgResult::Yes
                     ? files::RetryAnswer::Retry
                     : files::RetryAnswer::Cancel;
      }) {
    setPointerAtLimit(false);
}

namespace {
constexpr const char* HelpFile = "SURVEY.HLP";
}  // namespace

void showHelp(forms::Host& host, const std::string& key) { host.showHelp(HelpFile, key); }

void showHelp(forms::Host& host, Program program) { showHelp(host, helpKey(program)); }

void useHelpPage(forms::Form& form, Program program) { form.setHelpPage(HelpFile, helpKey(program)); }

}  // namespace core
