/*
 * Tells which file a name leads to, by device and inode, with its size; an empty, missing or
 * non-regular name leaves the result at its defaults.
 */
#include <sys/stat.h>

#include "platform/files/file_io.h"
#include "platform/files/files.h"

namespace files {

FileIdentity identityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (path.empty() || ::stat(detail::sysPath(resolveCase(path)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
    id.present = true;
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
    id.size = static_cast<long long>(st.st_size);
    return id;
}

}  // namespace files
