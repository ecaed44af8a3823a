// The parsers of what setup's storage hands back: the default stores in NVRAM and other drivers' configuration strings.

#include <array>

#include "engine/config_strings.h"
#include "engine/nvar_store.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    const ByteSpan input(data, size);

    // Between a signature and a GUID that are hard to guess.
    constexpr EFI_GUID kOwner = Guid("0B1D7C52-6E43-4A9F-8C21-5F3A9E07D4B6");
    const Bytes store = ByteWriter().U32(Signature("NVAR")).Append(input).Write(kOwner).Take();
    Sum8(NvarGetVariable(store, u"A", kOwner).value_or(ByteSpan{}));

    std::array<UINT8, 32> variable{};
    const std::u16string text = Widen(LoadString8(input));
    ApplyConfigElements(text, variable);
    ApplyConfigElements(u"OFFSET=" + text, variable);
    return 0;
}
