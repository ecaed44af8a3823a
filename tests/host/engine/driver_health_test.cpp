#include "engine/driver_health.h"

#include <map>

#include "engine/database/setup_database.h"
#include "engine/form_browser.h"
#include "engine/hii_strings.h"
#include "platform/modules/post_manager.h"
#include "platform/print.h"
#include "platform/uefi/component_name.h"
#include "tests/support/firmware_test.h"
#include "tests/support/uefi/binding.h"

namespace {

class DriverHealthTest : public FirmwareTest, public EFI_DRIVER_HEALTH_PROTOCOL, public EFI_COMPONENT_NAME2_PROTOCOL {
protected:
    DriverHealthTest() {
        BIND_METHOD(EFI_DRIVER_HEALTH_PROTOCOL, GetHealthStatus);
        BIND_METHOD(EFI_DRIVER_HEALTH_PROTOCOL, Repair);
        BIND_METHOD(EFI_COMPONENT_NAME2_PROTOCOL, GetDriverName);
        BIND_METHOD(EFI_COMPONENT_NAME2_PROTOCOL, GetControllerName);
        BIND_SERVICE(post_manager_, DisplayMsgBox);
        SupportedLanguages = "de;en";
        gEngineHiiHandle = machine.hii.Add(GeneratedFile("driver_strings.hii"));
        machine.handles.Install(POST_MANAGER_PROTOCOL::kGuid, &post_manager_);
        driver = InstallHealth(nullptr);
        health[nullptr] = EfiDriverHealthStatusFailed;
    }

    EFI_HANDLE InstallHealth(EFI_HANDLE handle) {
        return machine.handles.Install(EFI_DRIVER_HEALTH_PROTOCOL::kGuid,
                                       static_cast<EFI_DRIVER_HEALTH_PROTOCOL*>(this), handle);
    }

    void InstallNames() {
        machine.handles.Install(EFI_COMPONENT_NAME2_PROTOCOL::kGuid, static_cast<EFI_COMPONENT_NAME2_PROTOCOL*>(this),
                                driver);
    }

    EFI_HANDLE AddController(UINT32 status) {
        const EFI_HANDLE controller = machine.handles.AddDevice(DevicePath().AppendNode(1, 4, BytesOf(++devices_)));
        health[controller] = static_cast<EFI_DRIVER_HEALTH_STATUS>(status);
        RefreshDriverHealthControllers(0);
        return controller;
    }

    EFI_HANDLE driver = nullptr;
    std::map<EFI_HANDLE, EFI_DRIVER_HEALTH_STATUS> health;
    EFI_DRIVER_HEALTH_STATUS after_repair = EfiDriverHealthStatusHealthy;
    size_t message_count = 20;
    bool offers_form = true;
    EFI_HII_HANDLE strings = machine.hii.AddStrings({u"m"});
    std::vector<std::u16string> boxes;
    UINT8 button = kFirstButton;
    CONTROL_INFO control{.PageId = 7};

private:
    EFI_STATUS GetHealthStatus(EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                               EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
        if (child || !health.contains(controller)) {
            return EFI_UNSUPPORTED;
        }
        std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> list(message_count, {strings, 1});
        list.emplace_back();
        *messages = reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(PoolBuffer::CopyOf(ContentBytes(list)).Release());
        *status = health[controller];
        *form = offers_form ? strings : nullptr;
        return EFI_SUCCESS;
    }

    EFI_STATUS Repair(EFI_HANDLE controller, EFI_HANDLE, void*) {
        health[controller] = after_repair;
        return EFI_SUCCESS;
    }

    EFI_STATUS GetDriverName(const CHAR8* language, const CHAR16** name) {
        *name = u"Treiber";
        return std::string_view(language) == "de" ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }

    EFI_STATUS GetControllerName(EFI_HANDLE, EFI_HANDLE, const CHAR8*, const CHAR16** name) {
        *name = u"Platte";
        return EFI_SUCCESS;
    }

    EFI_STATUS DisplayMsgBox(const CHAR16*, const CHAR16* message, UINT8, UINT8* selection) {
        boxes.emplace_back(message);
        *selection = button;
        return EFI_SUCCESS;
    }

    POST_MANAGER_PROTOCOL post_manager_{};
    UINT32 devices_ = 0;
};

TEST_F(DriverHealthTest, ListsDriversAndControllersWithTheirStatus) {
    EXPECT_EQ(GetDriverHealthDriverName(0), Format(u"Driver At Handle %x", reinterpret_cast<UINTN>(driver)));
    InstallNames();
    AddController(EfiDriverHealthStatusRepairRequired);
    AddController(99);

    EXPECT_EQ(GetDriverHealthDriverName(0), u"Treiber     Failed");
    EXPECT_EQ(GetDriverHealthDriverName(1), std::nullopt);
    EXPECT_EQ(GetDriverHealthControllerName(0), u"Platte     Repair Required");
    EXPECT_EQ(GetDriverHealthControllerName(1), u"Platte");
    EXPECT_EQ(GetDriverHealthControllerName(2), std::nullopt);
    EXPECT_EQ(ReadVariableAs<UINT64>({u"DrvHealthCtrlCnt", Guid("58279C2D-FB19-466E-B42E-CD437016DC25")}), 2u);
}

TEST_F(DriverHealthTest, ARepairThatNeedsConfigurationShowsFifteenMessagesAndLinksToTheForm) {
    gPageList = {{}, {.HiiHandle = strings, .PageId = 1, .Flags = kPageHidden}};
    after_repair = EfiDriverHealthStatusConfigurationRequired;
    AddController(EfiDriverHealthStatusRepairRequired);

    ProcessDriverHealthItem(control, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::ranges::count(boxes[0], u'\n'), 15);
    EXPECT_EQ(control.DestPageId, 1);
    EXPECT_EQ(gPageList[1].ParentPageId, 7);
    EXPECT_FALSE(gPageList[1].Has(kPageHidden));
}

TEST_F(DriverHealthTest, OnlyAControllerThatAsksForConfigurationLeadsToAForm) {
    struct Case {
        UINT32 status;
        size_t messages;
        bool form;
        std::vector<std::u16string> boxes;
        bool linked;
    };
    const Case cases[] = {
        {EfiDriverHealthStatusHealthy, 0, true, {u""}, false},
        {EfiDriverHealthStatusFailed, 1, true, {u"m\n"}, false},
        {EfiDriverHealthStatusConfigurationRequired, 1, false, {}, false},
        {EfiDriverHealthStatusConfigurationRequired, 1, true, {u"m\n"}, true},
    };
    for (const Case& c : cases) {
        gDriverHealthNodes.clear();
        health.erase(std::ranges::find_if(health, [](const auto& entry) { return entry.first; }), health.end());
        gPageList = {{}, {.HiiHandle = strings, .PageId = 1, .Flags = kPageHidden}};
        control.DestPageId = 0;
        boxes.clear();
        message_count = c.messages;
        offers_form = c.form;
        AddController(c.status);

        ProcessDriverHealthItem(control, 0);
        EXPECT_EQ(boxes, c.boxes) << c.status;
        EXPECT_EQ(control.DestPageId == 1, c.linked) << c.status;
    }
}

TEST_F(DriverHealthTest, ReconnectAndRebootWaitForOk) {
    const EFI_HANDLE reconnect = AddController(EfiDriverHealthStatusReconnectRequired);
    AddController(EfiDriverHealthStatusRebootRequired);
    const EFI_HANDLE repair = AddController(EfiDriverHealthStatusRepairRequired);

    for (const bool ok : {false, true}) {
        button = ok ? kFirstButton : kSecondButton;
        ProcessDriverHealthItem(control, 0);
        ProcessDriverHealthItem(control, 1);
        EXPECT_EQ(machine.handles.connected, ok ? std::vector{reconnect} : std::vector<EFI_HANDLE>{});
        EXPECT_EQ(health[repair] == EfiDriverHealthStatusHealthy, ok);
        EXPECT_EQ(machine.processor.reset == EfiResetCold, ok);
    }
}

TEST_F(DriverHealthTest, ABootDeviceIsRepairedOnlyWhenAHealthDriverManagesIt) {
    const EFI_HANDLE device = InstallHealth(AddController(EfiDriverHealthStatusRepairRequired));
    const DevicePath path = *DevicePath::OfHandle(device);
    machine.handles.Install(EFI_FORM_BROWSER2_PROTOCOL::kGuid, &gFormBrowser2);
    machine.handles.opens = {{driver, {.AgentHandle = driver, .Attributes = EFI_OPEN_PROTOCOL_BY_DRIVER}}};
    EXPECT_EQ(CheckBootDeviceHealth(path.get()), EFI_UNSUPPORTED);

    machine.handles.opens.insert({driver, {driver, device, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER}});
    EXPECT_EQ(CheckBootDeviceHealth(path.get()), EFI_SUCCESS);
    health[device] = EfiDriverHealthStatusFailed;
    EXPECT_EQ(CheckBootDeviceHealth(path.get()), EFI_UNSUPPORTED);
}

}  // namespace
