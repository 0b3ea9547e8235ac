// BMP pictures (survey and question pictures, the programs' start pictures), decoded from memory.
#include <cstdint>
#include <string>

#include "platform/forms/picture_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        forms::decodeBmpPicture(std::string(reinterpret_cast<const char*>(data), size), "fuzz.bmp");
    } catch (const basic::BasicError&) {
    }
    return 0;
}
