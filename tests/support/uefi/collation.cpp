#include "tests/support/uefi/collation.h"

#include <fnmatch.h>

#include "platform/text.h"
#include "tests/support/uefi/binding.h"

FakeCollation::FakeCollation() {
    BIND_METHOD(EFI_UNICODE_COLLATION_PROTOCOL, StriColl);
    BIND_METHOD(EFI_UNICODE_COLLATION_PROTOCOL, MetaiMatch);
    BIND_METHOD(EFI_UNICODE_COLLATION_PROTOCOL, StrLwr);
    BIND_METHOD(EFI_UNICODE_COLLATION_PROTOCOL, StrUpr);
}

INTN FakeCollation::StriColl(const CHAR16* first, const CHAR16* second) {
    return Upcased(first).compare(Upcased(second));
}

BOOLEAN FakeCollation::MetaiMatch(const CHAR16* text, const CHAR16* pattern) {
    return fnmatch(Narrow(Upcased(pattern)).c_str(), Narrow(Upcased(text)).c_str(), FNM_NOESCAPE) == 0;
}

void FakeCollation::StrLwr(CHAR16* text) {
    for (; *text; ++text) {
        *text = ToLowerAscii(*text);
    }
}

void FakeCollation::StrUpr(CHAR16* text) {
    UpcaseAscii({text, ViewOf(text).size()});
}
