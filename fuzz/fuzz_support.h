#pragma once
// What the fuzz targets share: a scripted host that answers every box as a user who goes ahead,
// and a private folder for the targets whose reader works on files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/testing/test_host.h"

namespace fuzzing {

// A host whose boxes are answered Yes, OK or Cancel (on a retry), and whose pauses take no time.
class QuietHost : public forms::TestHost {
public:
    QuietHost();
};

// A folder of this process's own in memory-backed storage when there is one (/dev/shm), created
// on first use and removed with everything in it when the process ends. A process that ends
// without running its exit handlers (a crash, a timeout) leaves its folder to the next process
// that makes one: that process removes every scratch folder whose process is gone.
const std::string& scratchFolder();
// Where the scratch folders are made.
std::string scratchBase();

// Writes `size` bytes to `path` (replacing it).
void writeBytes(const std::string& path, const uint8_t* data, std::size_t size);

}  // namespace fuzzing
