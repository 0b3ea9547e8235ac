#pragma once
// The common file-error dialog, the retry binding every file procedure of core uses, the record
// reader's own "Record locked" question, and help.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/formats/program.h"
#include "platform/files/retry_scope.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace core {

// Result codes of showFileError.
inline constexpr int16_t FileErrorRetry = 0;
inline constexpr int16_t FileErrorCancel = 2;
inline constexpr int16_t FileErrorUnknown = 3;

// The message shown for an error number in a program; empty when the number has none.
std::optional<std::string> fileErrorMessage(int number, Program program);

// Shows the message for `number` titled "Error Message" (Retry and Cancel; OK only for the
// printer error 482, answered as Retry, and for 54, a name that is not a plain file, answered as
// Cancel) and answers 0 (try again), 2 (give up) or 3 (a number without a message; no box shown).
// Error 64 answered with Retry sets *reshowDialog to -1 in the analysis and design programs. A
// `fileName` (the file an error names) follows the message on a line of its own, so that the user
// knows which file to put right.
int16_t showFileError(forms::Host& host, int number, Program program, int16_t* reshowDialog = nullptr,
                      const std::string& fileName = {});
// The same for a caught error: its number, and the file it names.
inline int16_t showFileError(forms::Host& host, const basic::BasicError& error, Program program,
                             int16_t* reshowDialog = nullptr) {
    return showFileError(host, error.number(), program, reshowDialog, error.fileName());
}

// The message shown when an error has no message of its own and the operation is given up.
std::string unexpectedFileErrorMessage(const basic::BasicError& error);

// The retry contract bound to showFileError, with the messages of the program that runs it:
// `RetryScope retry(host, 50, Program::Tabulon); if (!retry.run(...))`.
// An error number the dialog does not know is not passed on to callers that cannot handle it: it
// is shown with a general message and the operation is given up like Cancel, so that the caller's
// clean-up (releasing the lock on record 1, closing files) always runs.
class RetryScope : public files::RetryScope {
public:
    RetryScope(forms::Host& host, int limit, Program program, int16_t* reshowDialog = nullptr);
    // The last error of the call (its number is 0 before any).
    const basic::BasicError& lastError() const { return *lastError_; }

private:
    RetryScope(forms::Host& host, int limit, Program program, int16_t* reshowDialog,
               std::shared_ptr<basic::BasicError> last);
    std::shared_ptr<basic::BasicError> lastError_;
};

// The record-level retry of single survey records: 20 silent tries, then "Shall I try to access it
// again?" titled "Record locked by another user." (Yes restarts the count, No gives up). The mouse
// pointer is left alone.
class RecordRetryScope : public files::RetryScope {
public:
    explicit RecordRetryScope(forms::Host& host, int limit = 20,
                              std::string title = "Record locked by another user.");
};

// The help key of a program: "Tabulon", "Quillmark" or "Vantrel".
std::string helpKey(Program program);

// Opens the help file "SURVEY.HLP" at a topic key.
void showHelp(forms::Host& host, const std::string& key);
void showHelp(forms::Host& host, Program program);
// Gives the window the program's help page: F1 shows it from every control of the window.
void useHelpPage(forms::Form& form, Program program);

}  // namespace core
