// The BMP and JPEG decoders, which other modules and attached volumes feed.

#include "boot/graphics/image_decoders.h"
#include "tests/support/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kLargestImage = 1 << 22;
    static Machine machine;
    machine.memory.refuse = [](size_t bytes) { return bytes > kLargestImage; };
    BltImage image;
    ConvertImageToBlt({data, size}, image);
    return 0;
}
