// The toolkit's PNG, BMP and JPEG decoding, which any attached volume can feed.

#include <SkBitmap.h>

#include "tests/support/machine.h"
#include "ui/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    constexpr size_t kLargestImage = 1 << 22;
    static Machine machine;
    machine.memory.refuse = [](size_t bytes) { return bytes > kLargestImage; };
    DecodeImage({data, size});
    return 0;
}
