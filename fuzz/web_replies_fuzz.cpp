// The replies of the web exchange's relay script, each reader fed the same bytes: the account
// record of a log on (and the user's folder it names, checked and put into the request tails as
// the window does), the file list (and each entry put into a download tail), and the profile
// file. The profile reader takes only a path (it reads fields through the file layer's text
// file), so for it the input is written to a file in a memory-backed folder first.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/basic/basic.h"
#include "tabulon/respondent-data/web_exchange.h"

namespace {

// A name that came from the server and was let through must stay one name in its folder.
void mustStayInPlace(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.find_first_of("/\\") != std::string::npos ||
        tabulon::hasControlCharacter(name))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);

    tabulon::AccountRecord record;
    if (tabulon::readAccountRecord(reply, record) && tabulon::safeUserDirectory(record.userDirectory)) {
        std::size_t pos = 0;
        while (true) {
            const std::size_t slash = record.userDirectory.find('/', pos);
            mustStayInPlace(record.userDirectory.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos));
            if (slash == std::string::npos) break;
            pos = slash + 1;
        }
        (void)tabulon::fileListTail(record.userDirectory, 1);
        (void)tabulon::uploadTail(record.userDirectory, "Upload.pos");
    }

    const std::vector<std::string> entries = tabulon::readDirectoryList(reply);
    for (const std::string& entry : entries) {
        mustStayInPlace(entry);
        const std::string tail = tabulon::downloadTail("user", entry, 2);
        if (tail.find('/', 5) != std::string::npos) std::abort();   // the entry kept its "/" unencoded
    }
    // The list as the window shows it: strictly ascending without regard to case (so each name
    // once), and every name shown came from the reply.
    const std::vector<std::string> listed = tabulon::listedNames(entries);
    if (listed.size() > entries.size()) std::abort();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i > 0 && basic::compareNoCase(listed[i - 1], listed[i]) >= 0) std::abort();
        if (std::find(entries.begin(), entries.end(), listed[i]) == entries.end()) std::abort();
    }

    const std::string path = fuzzing::scratchFolder() + "/" + tabulon::ProfileFileName;
    fuzzing::writeBytes(path, data, size);
    std::string server = "old", folder = "old", script = "old";
    if (!tabulon::readProfile(path, server, folder, script) && (server != "old" || folder != "old" || script != "old"))
        std::abort();   // a refused profile leaves the values as they were
    return 0;
}
