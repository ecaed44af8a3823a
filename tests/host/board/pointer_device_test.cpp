#include "board/modules/pointer_device.h"

#include <gmock/gmock.h>

#include "platform/modules/pointer_device.h"
#include "platform/uefi/usb_io.h"
#include "tests/support/firmware_test.h"
#include "tests/support/uefi/binding.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using State = std::tuple<int, int, UINT32>;

class FakeHid : public EFI_USB_IO_PROTOCOL {
public:
    explicit FakeHid(bool tablet) : EFI_USB_IO_PROTOCOL{}, tablet_(tablet) {
        BIND_METHOD(EFI_USB_IO_PROTOCOL, UsbGetDeviceDescriptor);
        BIND_METHOD(EFI_USB_IO_PROTOCOL, UsbGetInterfaceDescriptor);
        BIND_METHOD(EFI_USB_IO_PROTOCOL, UsbGetEndpointDescriptor);
        BIND_METHOD(EFI_USB_IO_PROTOCOL, UsbAsyncInterruptTransfer);
        InstallProtocol<EFI_USB_IO_PROTOCOL>(this);
    }

    bool polled() const { return callback_ != nullptr; }
    void Send(Bytes report) { callback_(report.data(), report.size(), context_, 0); }
    void SendAt(UINT8 buttons, UINT16 x, UINT16 y, INT8 wheel = 0) {
        Send(ByteWriter().U8(buttons).U16(x * 32).U16(y * 32).Write(wheel).Take());
    }

private:
    EFI_STATUS UsbGetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* device) {
        *device = {.IdVendor = 0x0627};
        return EFI_SUCCESS;
    }

    EFI_STATUS UsbGetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* interface) {
        *interface = {.NumEndpoints = 1, .InterfaceClass = 3, .InterfaceSubClass = !tablet_, .InterfaceProtocol = 2};
        return EFI_SUCCESS;
    }

    EFI_STATUS UsbGetEndpointDescriptor(UINT8, EFI_USB_ENDPOINT_DESCRIPTOR* endpoint) {
        *endpoint = {.EndpointAddress = 0x81, .Attributes = 3, .MaxPacketSize = 8};
        return EFI_SUCCESS;
    }

    EFI_STATUS UsbAsyncInterruptTransfer(UINT8, BOOLEAN, UINTN, UINTN, EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                         void* context) {
        callback_ = callback;
        context_ = context;
        return EFI_SUCCESS;
    }

    bool tablet_;
    EFI_ASYNC_USB_TRANSFER_CALLBACK callback_ = nullptr;
    void* context_ = nullptr;
};

class PointerDeviceTest : public FirmwareTest {
protected:
    PointerDeviceTest() {
        InstallPointerDevice();
        device = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
        device->SetScreenArea(device, 0, 0, 1024, 1024);
        device->Start(device, kPointerAllDevices);
    }

    State Read() {
        INT32 x, y, z;
        UINT32 code;
        device->GetPosition(device, &x, &y, &z);
        device->GetButtonCode(device, &code);
        return {x, y, code};
    }

    std::vector<State> TakeChanges() {
        std::vector<State> changes;
        for (State last = Read(); device->Update(device), Read() != last; last = changes.back()) {
            changes.push_back(Read());
        }
        return changes;
    }

    FakeHid tablet{true};
    POINTER_DEVICE_PROTOCOL* device;
};

TEST_F(PointerDeviceTest, AShakyClickAndTheWheelSurviveASlowReader) {
    tablet.SendAt(1, 100, 100);
    tablet.SendAt(1, 102, 99);
    tablet.SendAt(0, 102, 99);
    tablet.SendAt(0, 100, 100, -1);
    tablet.Send({1, 2});
    EXPECT_THAT(TakeChanges(), ElementsAre(State{100, 100, 0}, State{100, 100, 6}, State{100, 100, 0},
                                           State{100, 100, 10}, State{100, 100, 0}));

    for (UINT16 x = 100; x <= 900; ++x) {
        tablet.SendAt(1, x, 100);
    }
    EXPECT_THAT(TakeChanges(), ElementsAre(State{100, 100, 6}, State{900, 100, 6}));
    EXPECT_TRUE(device->IsBusy(device));
}

TEST_F(PointerDeviceTest, AMouseCanBePluggedInFrozenAndGivenBack) {
    FakeHid mouse(false);
    device->Service(device);
    ASSERT_TRUE(mouse.polled());
    mouse.Send({0, 10, 0xFF});
    EXPECT_THAT(TakeChanges(), ElementsAre(State{532, 510, 0}));

    device->SetSpeed(device, kPointerSpeedFrozen);
    mouse.Send({1, 10, 10});
    EXPECT_THAT(TakeChanges(), IsEmpty());
    device->Stop(device);
    EXPECT_FALSE(mouse.polled() || tablet.polled());
}

}  // namespace
