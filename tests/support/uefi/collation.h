#pragma once

#include "platform/uefi/unicode_collation.h"

// Unicode Collation for English: case is ignored in the ASCII letters only.
class FakeCollation : public EFI_UNICODE_COLLATION_PROTOCOL {
public:
    FakeCollation();

private:
    INTN StriColl(const CHAR16* first, const CHAR16* second);
    BOOLEAN MetaiMatch(const CHAR16* text, const CHAR16* pattern);
    void StrLwr(CHAR16* text);
    void StrUpr(CHAR16* text);
};
