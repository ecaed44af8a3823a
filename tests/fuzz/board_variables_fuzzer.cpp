// The board's own variables, which an operating system or an older firmware can leave in any shape. The input is a
// series of variables, each a selector byte, a 16-bit length and that many bytes, zeros where the input ends.

#include "board/modules/oem_badging.h"
#include "board/modules/raid/raid_volumes.h"
#include "boot/graphics/overclock_badge.h"
#include "boot/legacy/legacy_group.h"
#include "boot/legacy/legacy_order.h"
#include "boot/platform_hooks/setup_hooks.h"
#include "boot/post/restart_markers.h"
#include "engine/database/records.h"
#include "engine/defaults.h"
#include "engine/engine_state.h"
#include "engine/variable_cache.h"
#include "platform/load_option.h"
#include "platform/modules/fan_profile.h"
#include "platform/modules/legacy_region.h"
#include "platform/modules/oc_settings.h"
#include "platform/modules/oem_badging.h"
#include "platform/modules/raid_form.h"
#include "platform/modules/tpm_info.h"
#include "setup/questions/change_log.h"
#include "setup/questions/favourites.h"
#include "tests/support/driver_test.h"
#include "tools/fans/fan_profiles.h"
#include "tools/fans/fan_settings.h"
#include "update/internet/network_stack.h"

namespace {

struct BoardVariable {
    VariableId Id;
    UINT32 Attributes = kPersistentRuntime;
};

constexpr EFI_GUID kMarkerGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

// Each variable that the board's code reads, under the attributes it is stored with.
const BoardVariable kVariables[] = {
    {kSetupVariable},
    {{u"PlatformLang", kGlobalVariableGuid}},
    {kTimeoutVariable},
    {{u"UserDefaults", Guid("6F2B8D43-0C57-4A19-B3E6-91D4A87C25F0")}, kPersistentBootOnly},
    {kEngineVariable, kPersistentBootOnly},
    {kOcSettingsVariable},
    {{u"AmdSetup", Guid("3A997502-647A-4C82-998E-52EF9486A247")}},
    {{u"NetworkStackVar", Guid("D1405D16-7AFC-4695-BB12-41459D3695A2")}},
    {{u"SecureBootSetup", kBoardFormSetGuid}, kPersistentBootOnly},
    {{u"SetupLedData", kSetupGuid}},
    {kSorelFanVariable},
    {kSorelFanConfigVariable},
    {kFanCalibrateDataVariable, kPersistentBootOnly},
    {kSetupHwmFeaturesVariable},
    {kBootOrderVariable},
    {kLegacyDevOrderVariable},
    {{u"DriverOrder", kGlobalVariableGuid}},
    {{u"BootNowCount", Guid("052E6EB0-F240-42C5-8309-45874545C6B4")}, kVolatileBootOnly},
    {{u"LegacyDev", kLegacyDevOrderGuid}, kVolatileBootOnly},
    {{u"LegacyGroup", kLegacyDevOrderGuid}, kVolatileBootOnly},
    {{u"DynamicPageCount", Guid("B63BF800-F267-4F55-9217-E97FB3B69846")}, kVolatileBootOnly},
    {{u"DrvHealthCtrlCnt", Guid("58279C2D-FB19-466E-B42E-CD437016DC25")}, kVolatileBootOnly},
    {{u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")}, kVolatileBootOnly},
    {{u"SecureVarPresent", kBoardFormSetGuid}, kVolatileBootOnly},
    {{u"CMOSfailflag", Guid("C89DC9C7-5105-472C-A743-B1621E142B41")}},
    {{u"BootNext", kGlobalVariableGuid}},
    {{u"OsIndications", kGlobalVariableGuid}},
    {{u"BootOptionSupport", kGlobalVariableGuid}, kVolatileRuntime},
    {kWizardRaidMarker},
    {kFirmwareUpdateMarker},
    {kSecureEraseMarker},
    {{u"ForceCsmEnable", kSetupGuid}},
    {{u"VgaNotFoundFlag", kSetupGuid}},
    {{u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")}},
    {{u"RsdpAddr", kSetupGuid}},
    {{u"Exitflag", LEGACY_REGION_PLACEMENT_PROTOCOL::kGuid}},
    {{u"TPMBootFlow", Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D")}},
    {kPcrBitmapVariable},
    {{u"BbsPopupCalled", Guid("B540A530-6978-4DA7-91CB-7207D764D262")}, kVolatileBootOnly},
    {kDisabledDevsVariable},
    {{u"StdDefaults", Guid("4599D26F-1A11-49B8-B91F-858745CFF824")}},
    {{u"MfgDefaults", Guid("4599D26F-1A11-49B8-B91F-858745CFF824")}},
    {{u"DefaultDriverOrder", Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178")}},
    {kDefaultBootOrderVariable},
    {kDefaultLegacyDevOrderVariable},
    {{u"BootFlow", Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64")}, kVolatileBootOnly},
    {{u"FTMActiveFlag", kMarkerGuid}},
    {{u"BiosEventLog", kMarkerGuid}},
    {{u"PinFav", kMarkerGuid}},
    {{u"CheckFavDelAll", kMarkerGuid}},
    {{u"FPLayoutOrder", Guid("4DB88A62-6721-47A0-9082-280B00323594")}},
    {kOemBadgesVariable},
    {{u"RaidVolumes", raid_form::kPackageList}},
    {raid_form::kConfigVariable},
    {{u"Boot0001", kGlobalVariableGuid}},
};

// Setup is loaded once, for loading it takes longer than all the readers together. Each input then takes the place of
// what NVRAM held, and the readers run again. Readers that write variables back are left out: a run that changes NVRAM
// makes libFuzzer look for leaks, which takes ten times longer than the run. The damaged-storage test reaches them.
class Board : public DriverTest {
public:
    Board() {
        AddBootOption(1, u"Loader");
        LoadSetup();
        loaded_ = machine.nvram.variables;
    }

    void TestBody() override {}

    void Store(ByteSpan input) {
        machine.nvram.variables = loaded_;
        constexpr size_t kLongest = 8192;
        for (ByteReader reader(input); !reader.AtEnd();) {
            const BoardVariable& variable = kVariables[reader.U8() % std::size(kVariables)];
            const size_t size = reader.U16() % kLongest;
            Bytes data = ToBytes(reader.Take(std::min(size, reader.remaining())));
            data.resize(size);
            machine.nvram.Set(variable.Id, data, variable.Attributes);
        }
    }

    void Read() {
        LoadDefaultImages();
        BuildVariableCache();
        SelectStartPageFromFlags();
        ReadSecureEraseRequest();
        GetCpuOverclockPercent();
        LoadFanProfiles();
        LoadPinlist();
        GetFavourites();
        LoadEventLogLines();
        RaidVolumes::Read().Mask();
        FillTpmSetupValues();
        ReadStoredBootFlow();
        IsNetworkStackOn();
        ReadBadges();
        // Each load of the fan profiles publishes them on one more handle, as other modules expect.
        machine.handles.RemoveAll(gFanProfileProtocolGuid);
        machine.handles.installed.clear();
        machine.status_codes.trace.clear();
    }

private:
    static void ReadBadges() {
        ForEachBadge(*LocateProtocol<OEM_BADGING_PROTOCOL>(), [](const PoolBuffer&, UINT32, UINTN, UINTN) {});
    }

    std::vector<FakeNvram::Variable> loaded_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    static Board board;
    board.Store({data, size});
    board.Read();
    return 0;
}
