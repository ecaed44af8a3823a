#include "boot/secure_boot/key_status.h"

#include <algorithm>
#include <array>

#include "boot/secure_boot/signature_lists.h"
#include "engine/config_strings.h"
#include "engine/database/records.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "platform/build_settings.h"
#include "platform/modules/digest_service.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");

// In the order of the bytes of "SecureVarPresent".
constexpr VariableId kKeyDatabases[] = {
    {u"dbx", kImageSecurityDatabaseGuid}, {u"dbt", kImageSecurityDatabaseGuid}, {u"dbr", kImageSecurityDatabaseGuid},
    {u"db", kImageSecurityDatabaseGuid},  {u"KEK", kGlobalVariableGuid},        {u"PK", kGlobalVariableGuid},
};

constexpr VariableId kSecureVarPresent{u"SecureVarPresent", kBoardFormSetGuid};
constexpr const CHAR16* kModeVariables[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"};

bool IsKnownCertificate(ByteSpan certificate) {
    auto* service = LocateProtocol<DIGEST_SERVICE_PROTOCOL>();
    const UINT8* data = certificate.data();
    const UINTN size = certificate.size();
    std::array<UINT8, kSha256DigestSize> digest{};
    if (!service || EFI_ERROR(service->Hash(service, &kSha256AlgorithmGuid, 1, &data, &size, digest.data()))) {
        return false;
    }
    std::string digits;
    for (const UINT8 byte : digest) {
        digits += Format("%02X", byte);
    }
    return std::ranges::any_of(gBuildSettings.KnownCertificateDigests,
                               [&digits](const char* known) { return EqualsIgnoreCase(digits, known); });
}

bool HoldsKnownCertificate(const std::vector<SignatureList>& lists) {
    constexpr size_t kSmallestRealList = 76;
    for (const SignatureList& list : lists) {
        if (list.Size < kSmallestRealList) {
            break;
        }
        if ((list.Type == kCertX509Guid || list.Type == kCertRsa2048Guid) &&
            IsKnownCertificate(list.FirstSignatureData)) {
            return true;
        }
    }
    return false;
}

// Nothing when the database is invalid.
std::optional<SECURE_VAR_STATUS> GetKeyStatus(const VariableId& key) {
    const std::optional<Bytes> database = ReadVariable(key);
    if (!database) {
        return SECURE_VAR_ABSENT;
    }
    const std::optional<std::vector<SignatureList>> lists = ValidateSignatureLists(*database);
    if (!lists) {
        return std::nullopt;
    }
    if (HoldsKnownCertificate(*lists)) {
        return SECURE_VAR_KNOWN_CERTIFICATE;
    }
    const std::optional<Bytes> factory =
        ReadVariable(VariableName{Format(u"%sDefault", key.Name), kGlobalVariableGuid});
    const auto starts_factory_copy = [&](const SignatureList& list) {
        const std::optional<ByteSpan> candidate = Slice(*database, list.Offset, factory->size());
        return candidate && Equal(*candidate, *factory);
    };
    if (!factory || std::ranges::none_of(*lists, starts_factory_copy)) {
        return SECURE_VAR_PRESENT;
    }
    return database->size() == factory->size() ? SECURE_VAR_DEFAULT : SECURE_VAR_DEFAULT_EXTENDED;
}

EFI_STATUS PushToBrowser(const VariableId& id) {
    Bytes value;
    if (const EFI_STATUS status = ReadVariable(id, value); EFI_ERROR(status)) {
        return status;
    }
    // A configuration string has the most significant byte first.
    std::u16string config = FormatConfigRange(0, value.size()) + u"&VALUE=";
    std::for_each(value.rbegin(), value.rend(), [&config](UINT8 byte) { config += Format(u"%02X", byte); });
    UINTN size = (config.size() + 1) * sizeof(CHAR16);
    return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, config.data(), false, &id.Guid, id.Name);
}

}  // namespace

EFI_STATUS UpdateSecureVarPresent() {
    Bytes statuses;
    for (const VariableId& key : kKeyDatabases) {
        const std::optional<SECURE_VAR_STATUS> status = GetKeyStatus(key);
        if (!status) {
            return EFI_SECURITY_VIOLATION;
        }
        statuses.push_back(*status);
    }
    WriteVariable(kSecureVarPresent, kVolatileBootOnly, statuses);
    return PublishSecureBootStatus();
}

EFI_STATUS PublishSecureBootStatus() {
    const ScopedValue accept_callbacks(gInFormBroadcast, true);
    const EFI_STATUS status = PushToBrowser(kSecureVarPresent);
    // Firmware without secure boot, or of an older revision, lacks some of these.
    for (const CHAR16* name : kModeVariables) {
        PushToBrowser({name, kGlobalVariableGuid});
    }
    return status;
}
