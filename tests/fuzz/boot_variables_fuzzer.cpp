// The parsers of the boot manager's variables, which an operating system can fill with anything.

#include <cstdlib>

#include "boot/legacy/legacy_group.h"
#include "boot/options/order_store.h"
#include "boot/secure_boot/signature_lists.h"
#include "engine/device_path_text.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    const ByteSpan input(data, size);
    if (const std::optional<EFI_LOAD_OPTION> option = EFI_LOAD_OPTION::Parse(input)) {
        DevicePathToText(option->DevicePath);
        GetBbsDeviceType(option->DevicePath);
        if (option->Encode().size() != size) {
            std::abort();
        }
    }

    Bytes order = ToBytes(input);
    ReadLegacyGroups(order, 16);
    ShowDisabledLegacySlots(order);

    // Behind a type that is hard to guess.
    const Bytes database = ByteWriter().Write(kCertX509Guid).Append(input).Take();
    for (const SignatureList& list : ValidateSignatureLists(database).value_or(std::vector<SignatureList>{})) {
        Sum8(list.FirstSignatureData);
    }
    return 0;
}
