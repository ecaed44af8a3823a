#pragma once

#include <optional>
#include <vector>

#include "platform/modules/post_manager.h"
#include "tests/support/firmware_test.h"

// The whole driver on the virtual board. Prepare NVRAM and devices, call PowerOn, then drive the machine with
// machine.keyboard and machine.processor.RunUntil.
class DriverTest : public FirmwareTest {
protected:
    // Installs the board's modules and runs the driver's entry point, which shows the POST screen.
    EFI_STATUS LoadDriver();

    // Starts the power-on flow of the loaded driver and runs it until it first waits.
    void StartBootFlow();

    void PowerOn();

    // Powers on with Delete held down and runs until setup is open.
    [[nodiscard]] bool PowerOnIntoSetup();

    // Loads the driver and all of setup's pages, defaults and values, without showing a page.
    void LoadSetup();

    // Defines Boot#### with a loader on a drive of its own. A started loader is added to `booted` and then runs
    // `program`; without one it keeps the machine, as an operating system would.
    void AddBootOption(UINT16 number, std::u16string_view name, FakeImages::Program program = nullptr,
                       bool active = true);

    void SetBootOrder(const std::vector<UINT16>& order);
    void SetTimeout(UINT16 seconds);

    // Stores "QORVYNSetup", with the passwords encoded as setup would store them.
    void SetEngineVariable(UINT8 quiet_boot, std::u16string_view user_password = {},
                           std::u16string_view admin_password = {});

    static POST_MANAGER_PROTOCOL& PostManager() { return *LocateProtocol<POST_MANAGER_PROTOCOL>(); }

    // The numbers of the options whose loader was started, in order.
    std::vector<UINT16> booted;
    // Set when RunBootFlow returns.
    std::optional<EFI_STATUS> boot_flow_status;
};

inline constexpr VariableId kTimeoutVariable{u"Timeout", kGlobalVariableGuid};
inline constexpr VariableId kEngineVariable{u"QORVYNSetup", Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34")};

// A program for AddBootOption: a loader that gives up.
inline EFI_STATUS FailingLoader(EFI_HANDLE) {
    return EFI_LOAD_ERROR;
}
