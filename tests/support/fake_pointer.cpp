#include "tests/support/fake_pointer.h"

#include "platform/services.h"
#include "tests/support/uefi/binding.h"

FakePointer::FakePointer() : POINTER_DEVICE_PROTOCOL{.Present = true} {
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Update);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, SetScreenArea);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Resume);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Suspend);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, GetPosition);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Start);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, GetButtonCode);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Stop);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, SetSpeed);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, IsBusy);
    BIND_METHOD(POINTER_DEVICE_PROTOCOL, Service);
    InstallProtocol<POINTER_DEVICE_PROTOCOL>(this);
}

void FakePointer::Click(int x, int y, UINT32 code) {
    Report(x, y);
    Report(x, y, code);
    Report(x, y);
}

EFI_STATUS FakePointer::Update() {
    if (!reports_.empty()) {
        state_ = reports_.front();
        reports_.pop_front();
    }
    return EFI_SUCCESS;
}

EFI_STATUS FakePointer::GetPosition(INT32* x, INT32* y, INT32* z) {
    *x = state_.x;
    *y = state_.y;
    *z = 0;
    return EFI_SUCCESS;
}
