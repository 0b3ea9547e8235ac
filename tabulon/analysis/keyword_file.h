#pragma once
// Keyword files (".Key"): a text file whose first line is exactly "Orvaliscope Keyword File" and
// whose every further line is one keyword, unchanged (blanks, punctuation and empty keywords
// included), each line ended by CR LF. Reading takes at most 999 keywords.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace tabulon {

inline constexpr const char* KeywordFileHeader = "Orvaliscope Keyword File";
inline constexpr int MaxListedKeywords = 999;

struct KeywordFileContents {
    enum class Status {
        Read,             // `keywords` holds the file's keywords
        NotKeywordFile,   // no first line or another one: the user was told, nothing taken
        GaveUp,           // a file error and Cancel in the file-error dialog
    };
    Status status = Status::GaveUp;
    std::vector<std::string> keywords;
    bool truncated = false;   // the file held more than 999 keywords: the rest was ignored
};

// Reads the keyword file at `path`. Every file step runs under the retry rule (50 failures in a
// row, then the file-error dialog); a file that is not a keyword file is reported in a box whose
// text is the path and whose title is "Not a Orvaliscope keyword file!".
KeywordFileContents readKeywordFile(forms::Host& host, const std::string& path);

enum class KeywordFileWrite { Written, Declined, GaveUp };

// Writes `keywords` to `path`, asking before an existing file is replaced ("File Already Exists : "
// name " Overwrite it?"). The file is written completely under a temporary name beside it and
// then put in place, so a failure or Cancel leaves any old file as it was. `reshowDialog` is set
// by the file-error dialog when it rejected the name as illegal.
KeywordFileWrite writeKeywordFile(forms::Host& host, const std::string& path,
                                  const std::vector<std::string>& keywords, int16_t* reshowDialog);

}  // namespace tabulon
