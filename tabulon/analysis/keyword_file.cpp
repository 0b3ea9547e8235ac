/*
 * Loads and saves keyword lists as text files that open with a fixed header line. Both directions
 * run their file steps through a retry scope and return an outcome the caller has to check.
 * Reading gathers the lines in locals and hands them to the result only once the file is closed.
 * Writing first settles whether an existing file may be replaced, then builds a temporary file and
 * swaps it in as the last step.
 */
#include "tabulon/analysis/keyword_file.h"

#include <cstdio>

#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"

#include "core/file_error.h"
#include "platform/files/files.h"

namespace tabulon {

namespace {

core::RetryScope keywordRetry(forms::Host& host, int16_t* reshowDialog = nullptr) {
    core::RetryScope retry(host, 50, core::Program::Tabulon, reshowDialog);
    // A success resets the failure count, so the limit of 50 applies to each step by itself
    // although both callers run two steps through one scope.
    retry.setResetOnSuccess(true);
    return retry;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

KeywordFileContents readKeywordFile(forms::Host& host, const std::string& path) {
    // The status starts as GaveUp, so the early returns after a failed step need not set it.
    KeywordFileContents result;
    host.doEvents();
    core::RetryScope retry = keywordRetry(host);
    // The look-up; its answer is not used further (opening reports a missing file).
    if (!retry.run([&] { files::dir(path); })) return result;
    bool isKeywordFile = false;
    const bool read = retry.run([&] {
        files::TextFile file;
        file.open(path, files::TextFile::Mode::Input);
        // The lambda may run several times. Keywords and the flag are local so that each attempt
        // starts empty and lines from a failed attempt are not kept twice.
        std::vector<std::string> keywords;
        bool truncated = false;
        // An empty file has no first line to read, so the end-of-file test must come first. The
        // comparison is exact, including case and blanks.
        isKeywordFile = !file.eof() && file.lineInput() == KeywordFileHeader;
        if (isKeywordFile) {
            while (!file.eof()) {
                // Tested before the next line is read: a file with exactly 999 keywords ends the
                // loop normally, and only the presence of a 1000th line sets the flag.
                if (keywords.size() == static_cast<std::size_t>(MaxListedKeywords)) {
                    truncated = true;
                    break;
                }
                keywords.push_back(file.lineInput());
            }
        }
        file.close();
        result.keywords = std::move(keywords);
        result.truncated = truncated;
    });
    host.setPointer(forms::Pointer::Default);
    if (!read) return result;
    if (!isKeywordFile) {
        result.keywords.clear();
        host.msgBox(path, forms::MsgButtons::OK, forms::MsgIcon::None, "Not a Orvaliscope keyword file!");
        result.status = KeywordFileContents::Status::NotKeywordFile;
        return result;
    }
    result.status = KeywordFileContents::Status::Read;
    return result;
}

KeywordFileWrite writeKeywordFile(forms::Host& host, const std::string& path,
                                  const std::vector<std::string>& keywords, int16_t* reshowDialog) {
    host.setPointer(forms::Pointer::Hourglass);
    core::RetryScope retry = keywordRetry(host, reshowDialog);
    // The name as the user typed it: a file whose name differs only in case is another file.
    bool existing = false;
    if (!retry.run([&] { existing = files::exists(path, files::Spelling::Exact); })) return KeywordFileWrite::GaveUp;
    if (existing) {
        host.setPointer(forms::Pointer::Default);
        // The second button, No, is the default, and any answer but Yes leaves the file alone.
        if (host.msgBox("File Already Exists : " + fileNameOf(path) + " Overwrite it?", forms::MsgButtons::YesNo,
                        forms::MsgIcon::None, "Create Keyword File Information", forms::MsgDefault::Second) !=
            forms::MsgResult::Yes)
            return KeywordFileWrite::Declined;
        host.setPointer(forms::Pointer::Hourglass);
    }
    const std::string& target = path;
    const bool written = retry.run([&] {
        // The name is made inside the lambda, so every attempt asks for a fresh one.
        const std::string temporary = files::temporaryPathBeside(target, "key", files::TemporaryName::Unique);
        try {
            files::TextFile file;
            file.open(temporary, files::TextFile::Mode::Output, files::Spelling::Exact);
            file.printLine(KeywordFileHeader);
            for (const std::string& k : keywords) file.printLine(k);
            // Closed before the swap, so that the complete text is in the file when it takes the
            // target's place.
            file.close();
            files::replaceFile(temporary, target, files::Spelling::Exact);
        } catch (...) {
            // Whatever failed, the partial file goes; the old keyword file is untouched.
            std::remove(basic::toUtf8(temporary).c_str());
            // Passed on so that the retry scope sees the failure. Swallowed here, the lambda would
            // end normally and the caller would be told the file was written.
            throw;
        }
    });
    host.setPointer(forms::Pointer::Default);
    return written ? KeywordFileWrite::Written : KeywordFileWrite::GaveUp;
}

}  // namespace tabulon
