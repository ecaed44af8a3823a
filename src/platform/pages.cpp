#include "platform/pages.h"

#include <cstring>

#include "platform/services.h"

namespace {

UINTN PagesFor(size_t size) {
    return (size + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE;
}

}  // namespace

PageBuffer PageBuffer::Allocate(size_t size) {
    PageBuffer buffer;
    EFI_PHYSICAL_ADDRESS address = 0;
    if (size == 0 || EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, PagesFor(size), &address))) {
        return buffer;
    }
    buffer.data_ = static_cast<UINT8*>(std::memset(reinterpret_cast<void*>(address), 0, size));
    buffer.size_ = size;
    return buffer;
}

void PageBuffer::Free() {
    if (data_) {
        gBS->FreePages(reinterpret_cast<EFI_PHYSICAL_ADDRESS>(std::exchange(data_, nullptr)), PagesFor(size_));
        size_ = 0;
    }
}
