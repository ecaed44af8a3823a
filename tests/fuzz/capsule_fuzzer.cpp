#include "platform/uefi/decompress.h"
#include "tests/support/firmware_image.h"
#include "tests/support/machine.h"
#include "update/capsule/firmware_search.h"
#include "update/capsule/flash_driver.h"

namespace {

EFI_STATUS EFIAPI RefuseToDecompress(EFI_DECOMPRESS_PROTOCOL*, const void*, UINT32, UINT32*, UINT32*) {
    return EFI_INVALID_PARAMETER;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    static Machine machine;
    static const EFI_DECOMPRESS_PROTOCOL decompressor{RefuseToDecompress};
    [[maybe_unused]] static const EFI_STATUS installed = InstallProtocol(&decompressor);

    // As a file, and behind headers that are hard to guess.
    const Bytes input(data, data + size);
    for (const Bytes& file :
         {input, fv::Volume({input}), fv::Volume({fv::File(gFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER, input)}),
          fv::Volume({fv::File({}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, input)})}) {
        FirmwareSearch search;
        FFS_SECTION section;
        if (!EFI_ERROR(search.FindFfsSection(FirmwareImageOf(file), gFlashDriverFileGuid, EFI_SECTION_PE32, section))) {
            Sum8(section.Bytes);
        }
    }
    return 0;
}
