#pragma once

#include "platform/services.h"
#include "platform/uefi/unicode_collation.h"

// Either version of the protocol, the newer first; null without one.
inline EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
    using Collation = EFI_UNICODE_COLLATION_PROTOCOL;
    Collation* collation = LocateProtocol<Collation>();
    return collation ? collation : LocateProtocol<Collation>(Collation::kVersion1Guid);
}
