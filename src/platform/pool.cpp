#include "platform/pool.h"

#include "platform/services.h"

void* AllocateZeroPool(size_t size) {
    void* buffer = nullptr;
    if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &buffer))) {
        return nullptr;
    }
    return std::memset(buffer, 0, size);
}

CHAR16* AllocatePoolString(std::u16string_view text) {
    auto* copy = static_cast<CHAR16*>(AllocateZeroPool((text.size() + 1) * sizeof(CHAR16)));
    if (copy) {
        text.copy(copy, text.size());
    }
    return copy;
}

EFI_STATUS FreePoolAndClear(void** buffer) {
    return buffer && *buffer ? gBS->FreePool(std::exchange(*buffer, nullptr)) : EFI_SUCCESS;
}

PoolBuffer PoolBuffer::CopyOf(ByteSpan bytes) {
    PoolBuffer copy = Allocate(bytes.size());
    StoreBytes(copy, 0, bytes);
    return copy;
}

PoolBuffer PoolBuffer::Adopt(void* data, size_t size) {
    PoolBuffer buffer;
    buffer.data_.reset(static_cast<UINT8*>(data));
    buffer.size_ = data ? size : 0;
    return buffer;
}

UINT8* PoolBuffer::Release() {
    size_ = 0;
    return data_.release();
}
