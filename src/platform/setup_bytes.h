#pragma once

// Every byte of the board's setup variables that code reads or writes by its place. The forms compiler reads this
// file too and refuses a question, field or default over any of these bytes, unless the entry's comment names it
// after "held by:" (a question or field by its name, or "initial" for the variable's own initial bytes): those share
// the bytes with the code on purpose, and the compiler checks that they are still where the code looks.
//
// Each entry has the form
//     inline constexpr SETUP_BYTES kName{u"Variable", offset, width};  // held by: Name, Other
// `scripts/compile_forms.py --free Variable` lists the bytes still free.

#include <cstddef>

struct SETUP_BYTES {
    const char16_t* Variable;
    size_t Offset;
    size_t Width;

    // Most readers index a cached copy of the variable.
    constexpr operator size_t() const { return Offset; }
    constexpr size_t End() const { return Offset + Width; }
};

// "Setup": external boot requests from the platform.
inline constexpr SETUP_BYTES kSetupAskOnExternalBoot{u"Setup", 38, 1};  // held by: PlatformRequests
inline constexpr SETUP_BYTES kSetupExternalBootMode{u"Setup", 39, 1};   // held by: ExternalBootMode

// "Setup": the TPM page's values, filled from the TPM's state.
inline constexpr SETUP_BYTES kSetupTpmEnable{u"Setup", 43, 1};  // held by: TpmState
inline constexpr SETUP_BYTES kSetupTpmPresent{u"Setup", 44, 1};
inline constexpr SETUP_BYTES kSetupTpmEnabled{u"Setup", 45, 1};
inline constexpr SETUP_BYTES kSetupTpmActive{u"Setup", 46, 1};
inline constexpr SETUP_BYTES kSetupUsesFirmwareTpm{u"Setup", 47, 1};  // held by: TpmDevice
inline constexpr SETUP_BYTES kSetupTpmOwned{u"Setup", 48, 1};
inline constexpr SETUP_BYTES kSetupTpmPlatformHierarchy{u"Setup", 49, 1};
inline constexpr SETUP_BYTES kSetupTpmPendingOperation{u"Setup", 50, 1};
inline constexpr SETUP_BYTES kSetupTpmSupport{u"Setup", 51, 1};
inline constexpr SETUP_BYTES kSetupTpmAbsent{u"Setup", 52, 1};  // held by: TpmAbsent
inline constexpr SETUP_BYTES kSetupTpmStorageHierarchy{u"Setup", 53, 1};
inline constexpr SETUP_BYTES kSetupTpmDeviceVersion{u"Setup", 54, 1};
inline constexpr SETUP_BYTES kSetupTpmInterfaceType{u"Setup", 59, 1};
inline constexpr SETUP_BYTES kSetupActivePcrBanks{u"Setup", 62, 5};  // held by: Sha1Bank, Sha256Bank, Sha384Bank
inline constexpr SETUP_BYTES kSetupSupportedPcrBanks{u"Setup", 67,
                                                     5};  // held by: Sha1Offered, Sha256Offered, Sha384Offered, initial
inline constexpr SETUP_BYTES kSetupTpmProbeEnabled{u"Setup", 74, 1};  // held by: TpmSupport

// "Setup": storage, lighting and the compatibility module.
inline constexpr SETUP_BYTES kSetupSataMode{u"Setup", 246, 1};        // held by: SataMode
inline constexpr SETUP_BYTES kSetupFunctionalLeds{u"Setup", 314, 1};  // held by: FunctionalLeds
inline constexpr SETUP_BYTES kSetupNvmeRaidMode{u"Setup", 599, 1};    // held by: NvmeRaidMode
inline constexpr SETUP_BYTES kSetupCsmChoice{u"Setup", 607, 1};       // held by: LaunchCsm
inline constexpr SETUP_BYTES kSetupCsmMode{u"Setup", 608, 1};         // held by: initial
inline constexpr SETUP_BYTES kSetupCsmBootDevices{
    u"Setup", 614, 5};  // held by: BootDevices, NetworkBoot, StorageBoot, GraphicsBoot, CardBoot
inline constexpr SETUP_BYTES kSetupNetworkBootPolicy{u"Setup", 615, 1};  // held by: NetworkBoot

// "Setup": how setup itself starts, and the tuning wizard's answers.
inline constexpr SETUP_BYTES kSetupStartInVexoMode{u"Setup", 621, 1};  // held by: StartScreen
inline constexpr SETUP_BYTES kSetupOcMode{u"Setup", 622, 1};           // held by: OcMode
inline constexpr SETUP_BYTES kSetupNoAnimation{u"Setup", 623, 1};      // held by: SetupAnimation
inline constexpr SETUP_BYTES kSetupTuningAnswers{u"Setup", 625, 2};    // held by: WizardScenario, WizardCooler
inline constexpr SETUP_BYTES kSetupPublishRsdp{u"Setup", 627, 1};      // held by: PublishRsdp

// The board's overclocking module keeps its switches in "OcSettings"; the first is non-zero while the board
// overclocks the processor.
inline constexpr SETUP_BYTES kOcOptimal{u"OcSettings", 100, 1};      // held by: OptimalTuning
inline constexpr SETUP_BYTES kOcPowerSaving{u"OcSettings", 106, 1};  // held by: PowerSaving

inline constexpr SETUP_BYTES kNetworkStackEnabled{u"NetworkStackVar", 0, 1};  // held by: Network
