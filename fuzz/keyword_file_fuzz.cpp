// Keyword files (".Key") read by the analysis program, with every box answered as a user who goes
// ahead. The reader takes only a path (it opens the file through the file layer under the retry
// rule, so that a file another program is writing is waited for), so the input is written to a
// file in a memory-backed folder first.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "tabulon/analysis/keyword_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::scratchFolder() + "/Input.Key";
    fuzzing::writeBytes(path, data, size);
    fuzzing::QuietHost host;
    const tabulon::KeywordFileContents got = tabulon::readKeywordFile(host, path);
    // Whatever the bytes, the list stays within the limit, and only a read file gives keywords.
    if (got.keywords.size() > static_cast<std::size_t>(tabulon::MaxListedKeywords)) std::abort();
    if (got.status != tabulon::KeywordFileContents::Status::Read && !got.keywords.empty()) std::abort();
    return 0;
}
