// Plays an earlier boot phase. The first drive's file "mode" holds the boot mode in one byte, and its file "capsule",
// if there is one, is handed over in a HOB.

#include "platform/hob.h"
#include "platform/image_main.h"
#include "platform/services.h"
#include "tools/storage/file_system_list.h"

namespace {

PoolBuffer ReadFromDrive(std::u16string_view path) {
    const File file = OpenFileByPath(BuildFileSystemList(), path, EFI_FILE_MODE_READ);
    return file ? ReadWholeFile(file) : PoolBuffer();
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    auto handoff = *Load<EFI_HOB_HANDOFF_INFO_TABLE>(FindHobs(EFI_HOB_TYPE_HANDOFF).front());
    handoff.BootMode = ReadFromDrive(u"fs0:\\mode")[0];
    static ByteWriter hobs;
    hobs.Write(handoff);
    if (static const PoolBuffer capsule = ReadFromDrive(u"fs0:\\capsule"); capsule) {
        hobs.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                        reinterpret_cast<UINTN>(capsule.data()),
                                        capsule.size()});
    }
    hobs.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)});
    return gBS->InstallConfigurationTable(&kHobListGuid, hobs.bytes().data());
}
