// The stock firmware has no pointer driver, so the devices are driven through USB I/O.

#include "board/modules/pointer_device.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <list>
#include <utility>

#include "platform/modules/pointer_device.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/usb_io.h"

namespace {

constexpr UINT8 kHidClass = 3;
constexpr UINT8 kBootSubClass = 1;
constexpr UINT8 kMouseProtocol = 2;
constexpr UINT16 kEmulatorVendor = 0x0627;
constexpr UINT8 kEndpointIn = 0x80;
constexpr UINT8 kEndpointTypeMask = 3;
constexpr UINT8 kInterruptEndpoint = 3;
constexpr UINTN kPollMs = 4;

constexpr UINT8 kPrimaryButton = 1;
constexpr UINT8 kSecondaryButton = 2;
constexpr UINT8 kThirdButton = 4;
constexpr int kTabletRange = 0x8000;

// Any move between press and release spoils a click, so a hand's tremor is not reported.
constexpr int kTremor = 4;

struct Point {
    int X = 0;
    int Y = 0;

    bool operator==(const Point&) const = default;
};

struct PointerState {
    Point Position;
    UINT32 Code = POINTER_CODE_NONE;
};

// The changes that setup has not fetched yet, so that a quick click survives a slow redraw. It is filled in a timer
// callback, where nothing may be allocated.
class ChangeQueue {
public:
    void Push(const PointerState& state) {
        // Of a run of moves only the first and the last matter.
        const bool is_move =
            count_ >= 2 && states_[count_ - 1].Code == state.Code && states_[count_ - 2].Code == state.Code;
        if (is_move || count_ == states_.size()) {
            --count_;
        }
        states_[count_++] = state;
    }

    std::optional<PointerState> Pop() {
        if (count_ == 0) {
            return std::nullopt;
        }
        std::rotate(states_.begin(), states_.begin() + 1, states_.begin() + count_);
        return states_[--count_];
    }

private:
    std::array<PointerState, 64> states_{};
    size_t count_ = 0;
};

struct UsbPointer {
    EFI_HANDLE Handle;
    EFI_USB_IO_PROTOCOL* Usb;
    UINT8 Endpoint;
    bool Absolute;
};

struct Module {
    std::list<UsbPointer> Devices;
    Event Arrival;
    bool DevicesArrived = false;
    UINT32 Kinds = 0;
    UINT32 Speed = kPointerSpeedNormal;
    bool Suspended = false;
    Point Origin;
    Point Size{1, 1};
    Point Hand;           // Where the devices have put the pointer.
    bool Steady = false;  // A button is down and the hand has stayed near the press.
    PointerState Queued;
    ChangeQueue Changes;
    PointerState Fetched;
} gModule;

const StateReset kReset([] { gModule = {}; });

UINT32 CodeOfButtons(UINT8 buttons) {
    if (buttons & kPrimaryButton) {
        return POINTER_CODE_PRIMARY;
    }
    if (buttons & kSecondaryButton) {
        return POINTER_CODE_SECONDARY;
    }
    return buttons & kThirdButton ? POINTER_CODE_THIRD : POINTER_CODE_NONE;
}

void Queue(Point position, UINT32 code) {
    if (position != gModule.Queued.Position || code != gModule.Queued.Code) {
        gModule.Queued = {position, code};
        gModule.Changes.Push(gModule.Queued);
    }
}

void OnReport(Point hand, UINT8 buttons, int wheel) {
    Module& m = gModule;
    m.Hand = {std::clamp(hand.X, m.Origin.X, m.Origin.X + m.Size.X - 1),
              std::clamp(hand.Y, m.Origin.Y, m.Origin.Y + m.Size.Y - 1)};
    m.Steady = m.Steady && std::abs(m.Hand.X - m.Queued.Position.X) <= kTremor &&
               std::abs(m.Hand.Y - m.Queued.Position.Y) <= kTremor;
    const Point position = m.Steady ? m.Queued.Position : m.Hand;
    const UINT32 code = CodeOfButtons(buttons);

    Queue(position, m.Queued.Code);
    if (code != m.Queued.Code) {
        m.Steady = code != POINTER_CODE_NONE;
        Queue(position, code);
    }
    for (int notch = 0; notch < std::abs(wheel); ++notch) {
        Queue(position, wheel > 0 ? POINTER_CODE_WHEEL_UP : POINTER_CODE_WHEEL_DOWN);
        Queue(position, code);
    }
}

EFI_STATUS EFIAPI OnTransfer(void* data, UINTN length, void* context, UINT32 transfer_status) {
    if (transfer_status != 0 || !data) {
        return EFI_DEVICE_ERROR;
    }
    const ScopedTpl lock(TPL_NOTIFY);
    const Module& m = gModule;
    ByteReader report({static_cast<const UINT8*>(data), length});
    const UINT8 buttons = report.U8();
    Point hand;
    if (static_cast<const UsbPointer*>(context)->Absolute) {
        hand.X = m.Origin.X + report.U16() * m.Size.X / kTabletRange;
        hand.Y = m.Origin.Y + report.U16() * m.Size.Y / kTabletRange;
    } else {
        hand.X = m.Hand.X + report.Read<INT8>() * static_cast<int>(m.Speed);
        hand.Y = m.Hand.Y + report.Read<INT8>() * static_cast<int>(m.Speed);
    }
    // The wheel's byte is optional.
    if (report.ok() && !m.Suspended && m.Speed != kPointerSpeedFrozen) {
        OnReport(hand, buttons, report.Read<INT8>());
    }
    return EFI_SUCCESS;
}

std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> FindReportEndpoint(EFI_USB_IO_PROTOCOL* usb, UINT8 count) {
    for (UINT8 index = 0; index < count; ++index) {
        EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
        if (!EFI_ERROR(usb->UsbGetEndpointDescriptor(usb, index, &endpoint)) &&
            (endpoint.EndpointAddress & kEndpointIn) &&
            (endpoint.Attributes & kEndpointTypeMask) == kInterruptEndpoint) {
            return endpoint;
        }
    }
    return std::nullopt;
}

void Attach(EFI_HANDLE handle) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    EFI_USB_DEVICE_DESCRIPTOR device{};
    EFI_USB_INTERFACE_DESCRIPTOR interface{};
    if (!usb || !usb->UsbGetInterfaceDescriptor || EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &interface)) ||
        interface.InterfaceClass != kHidClass || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) {
        return;
    }
    // Tablets have no standard report, so only the emulator's is known.
    const bool tablet = interface.InterfaceSubClass != kBootSubClass && device.IdVendor == kEmulatorVendor;
    const bool mouse = interface.InterfaceSubClass == kBootSubClass && interface.InterfaceProtocol == kMouseProtocol;
    const UINT32 kind = tablet ? kPointerAbsoluteDevices : mouse ? kPointerRelativeDevices : 0;
    const auto endpoint = FindReportEndpoint(usb, interface.NumEndpoints);
    if (!(gModule.Kinds & kind) || !endpoint) {
        return;
    }
    UsbPointer& pointer = gModule.Devices.emplace_back(UsbPointer{handle, usb, endpoint->EndpointAddress, tablet});
    if (EFI_ERROR(usb->UsbAsyncInterruptTransfer(usb, pointer.Endpoint, true, kPollMs, endpoint->MaxPacketSize,
                                                 OnTransfer, &pointer))) {
        gModule.Devices.pop_back();
    }
}

bool IsPluggedIn(const UsbPointer& pointer) {
    return HandleProtocol<EFI_USB_IO_PROTOCOL>(pointer.Handle) == pointer.Usb;
}

void AttachNewDevices(POINTER_DEVICE_PROTOCOL* self) {
    for (EFI_HANDLE handle : LocateHandles(EFI_USB_IO_PROTOCOL::kGuid)) {
        const auto is_it = [&](const UsbPointer& pointer) { return pointer.Handle == handle && IsPluggedIn(pointer); };
        if (std::none_of(gModule.Devices.begin(), gModule.Devices.end(), is_it)) {
            Attach(handle);
        }
    }
    self->Present = !gModule.Devices.empty();
}

EFI_STATUS EFIAPI Update(POINTER_DEVICE_PROTOCOL*) {
    const ScopedTpl lock(TPL_NOTIFY);
    gModule.Fetched = gModule.Changes.Pop().value_or(gModule.Fetched);
    return EFI_SUCCESS;
}

// Forgets what was queued, and lets go of the buttons.
void Settle(Point position) {
    const ScopedTpl lock(TPL_NOTIFY);
    gModule.Changes = {};
    gModule.Hand = position;
    gModule.Steady = false;
    gModule.Queued = gModule.Fetched = {position};
}

EFI_STATUS EFIAPI SetScreenArea(POINTER_DEVICE_PROTOCOL*, INT32 x, INT32 y, INT32 width, INT32 height) {
    if (width <= 0 || height <= 0 || width > kTabletRange || height > kTabletRange) {
        return EFI_INVALID_PARAMETER;
    }
    gModule.Origin = {x, y};
    gModule.Size = {width, height};
    Settle({x + width / 2, y + height / 2});
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Resume(POINTER_DEVICE_PROTOCOL*) {
    gModule.Suspended = false;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Suspend(POINTER_DEVICE_PROTOCOL*) {
    gModule.Suspended = true;
    Settle(gModule.Fetched.Position);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL*, INT32* x, INT32* y, INT32* z) {
    *x = gModule.Fetched.Position.X;
    *y = gModule.Fetched.Position.Y;
    *z = 0;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtonCode(POINTER_DEVICE_PROTOCOL*, UINT32* code) {
    *code = gModule.Fetched.Code;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Start(POINTER_DEVICE_PROTOCOL* self, UINT32 kinds) {
    gModule.Kinds = kinds;
    gModule.Suspended = false;
    gModule.Arrival = Event::OnProtocol(EFI_USB_IO_PROTOCOL::kGuid, [] { gModule.DevicesArrived = true; });
    AttachNewDevices(self);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(POINTER_DEVICE_PROTOCOL* self) {
    gModule.Arrival.Close();
    gModule.DevicesArrived = false;
    // The record of an unplugged device stays: its transfer cannot be cancelled, and still points at it.
    gModule.Devices.remove_if([](const UsbPointer& pointer) {
        return IsPluggedIn(pointer) && !EFI_ERROR(pointer.Usb->UsbAsyncInterruptTransfer(
                                           pointer.Usb, pointer.Endpoint, false, 0, 0, nullptr, nullptr));
    });
    self->Present = false;
    Settle(gModule.Fetched.Position);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetSpeed(POINTER_DEVICE_PROTOCOL*, UINT32 speed) {
    gModule.Speed = speed;
    if (speed == kPointerSpeedFrozen) {
        Settle(gModule.Fetched.Position);
    }
    return EFI_SUCCESS;
}

BOOLEAN EFIAPI IsBusy(POINTER_DEVICE_PROTOCOL*) {
    return gModule.Fetched.Code == POINTER_CODE_PRIMARY;
}

EFI_STATUS EFIAPI Service(POINTER_DEVICE_PROTOCOL* self) {
    if (std::exchange(gModule.DevicesArrived, false)) {
        AttachNewDevices(self);
    }
    return EFI_SUCCESS;
}

POINTER_DEVICE_PROTOCOL gProtocol{
    .Update = Update,
    .SetScreenArea = SetScreenArea,
    .Resume = Resume,
    .Suspend = Suspend,
    .GetPosition = GetPosition,
    .Start = Start,
    .GetButtonCode = GetButtonCode,
    .Stop = Stop,
    .SetSpeed = SetSpeed,
    .IsBusy = IsBusy,
    .Service = Service,
};

}  // namespace

void InstallPointerDevice() {
    InstallProtocol(&gProtocol);
}
