#include "boot/options/key_options.h"

#include "boot/options/option_variable_name.h"
#include "platform/collation.h"
#include "platform/load_option.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"

std::vector<HOT_KEY_ENTRY> gHotKeys;

namespace {

const StateReset kReset([] { gHotKeys = {}; });

constexpr VariableId kBootOptionSupport{u"BootOptionSupport", kGlobalVariableGuid};
constexpr UINT32 EFI_BOOT_OPTION_SUPPORT_KEY = 0x1;

UINT32 ToShiftState(const EFI_KEY_OPTION& option) {
    return EFI_SHIFT_STATE_VALID | (option.ShiftPressed ? EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED : 0) |
           (option.ControlPressed ? EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED : 0) |
           (option.AltPressed ? EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED : 0) |
           (option.LogoPressed ? EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED : 0) |
           (option.MenuPressed ? EFI_MENU_KEY_PRESSED : 0) | (option.SysReqPressed ? EFI_SYS_REQ_PRESSED : 0);
}

bool IsBootOptionUnchanged(const EFI_KEY_OPTION& option) {
    const std::optional<Bytes> boot_option = ReadVariable(BootOptionVariable(option.BootOption));
    return boot_option && option.BootOptionCrc != 0 && Crc32(*boot_option) == option.BootOptionCrc;
}

// A platform that has locked the variable refuses the write; the hot keys work all the same.
void AnnounceHotKeySupport() {
    UINT32 attributes = kVolatileRuntime;
    const std::optional<Bytes> stored = ReadVariable(kBootOptionSupport, &attributes);
    const auto support = static_cast<UINT32>(stored ? LoadUnsigned(*stored) : 0);
    WriteVariableAs(kBootOptionSupport, attributes, support | EFI_BOOT_OPTION_SUPPORT_KEY);
}

}  // namespace

void LoadKeyOptions() {
    gHotKeys.clear();
    AnnounceHotKeySupport();
    EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
    if (!collation) {
        return;
    }
    for (const VariableName& variable : ListVariables()) {
        if (MatchOptionVariable(*collation, variable, u"Key")) {
            AddKeyOption(variable.Name);
        }
    }
}

void AddKeyOption(const std::u16string& name) {
    const Bytes data = ReadVariable({name.c_str(), kGlobalVariableGuid}).value_or(Bytes{});
    ByteReader reader(data);
    const auto option = reader.Read<EFI_KEY_OPTION>();
    HOT_KEY_ENTRY entry{
        .ShiftState = ToShiftState(option), .BootOption = option.BootOption, .BootOptionCrc = option.BootOptionCrc};
    for (UINT32 count = 0; count < option.InputKeyCount; ++count) {
        const auto key = reader.Read<EFI_INPUT_KEY>();
        entry.ScanCode |= key.ScanCode;
        entry.UnicodeChar |= key.UnicodeChar;
    }
    if (reader.ok() && IsBootOptionUnchanged(option)) {
        gHotKeys.push_back(entry);
    }
}
