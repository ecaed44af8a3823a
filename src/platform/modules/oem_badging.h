#pragma once

#include <utility>

#include "platform/pool.h"
#include "platform/uefi/types.h"

// Another module's pictures for the logo screen.
struct OEM_BADGING_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");

    enum Format : UINT32 { kBmp, kJpeg };

    // Returns picture number `*instance` in a pool buffer that the caller frees, and advances `*instance`. Fails when
    // there are no more. `*placement`, `*x` and `*y` say where the picture goes.
    EFI_STATUS(EFIAPI* FindImage)(OEM_BADGING_PROTOCOL* self, UINT32* instance, Format* format, UINT8** image,
                                  UINTN* size, UINT32* placement, UINTN* x, UINTN* y);
};

// Hands each picture that `badging` offers to `visit(file, placement, x, y)`, which then owns the file.
template <typename Visit>
void ForEachBadge(OEM_BADGING_PROTOCOL& badging, Visit visit) {
    UINT32 instance = 0;
    OEM_BADGING_PROTOCOL::Format format{};
    UINT8* data = nullptr;
    UINTN size = 0;
    UINT32 placement = 0;
    UINTN x = 0;
    UINTN y = 0;
    while (!EFI_ERROR(badging.FindImage(&badging, &instance, &format, &data, &size, &placement, &x, &y))) {
        visit(PoolBuffer::Adopt(std::exchange(data, nullptr), size), placement, x, y);
    }
}
