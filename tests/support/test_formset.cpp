#include "tests/support/test_formset.h"

#include <utility>

#include "platform/services.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr UINT8 kStringBlock = 0x14;
constexpr UINT8 kEndBlock = 0x00;

void AppendPackage(ByteWriter& list, UINT8 type, ByteSpan body) {
    list.Write(EFI_HII_PACKAGE_HEADER{static_cast<UINT32>(body.size() + sizeof(EFI_HII_PACKAGE_HEADER)), type});
    list.Append(body);
}

Bytes EnglishStrings(const std::vector<std::u16string>& texts) {
    constexpr UINT32 kHeaderSize = 52;
    ByteWriter body;
    body.U32(kHeaderSize).U32(kHeaderSize).Fill(32).U16(1).String8("en-US").U8(kStringBlock).String16(u"English");
    for (const std::u16string& text : texts) {
        body.U8(kStringBlock).String16(text);
    }
    return body.U8(kEndBlock).Take();
}

const EFI_HII_DATABASE_PROTOCOL* Database() {
    return LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
}

const EFI_HII_PACKAGE_LIST_HEADER* HeaderOf(const Bytes& list) {
    return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
}

}  // namespace

TestFormSet::TestFormSet(UINT8 number) : guid(Guid("7E57F0A5-0000-4000-8000-000000000000")) {
    guid.Data4[7] = number;
    BIND_METHOD(EFI_HII_CONFIG_ACCESS_PROTOCOL, ExtractConfig);
    BIND_METHOD(EFI_HII_CONFIG_ACCESS_PROTOCOL, RouteConfig);
    BIND_METHOD(EFI_HII_CONFIG_ACCESS_PROTOCOL, Callback);
    path_.AppendRecord(VENDOR_DEVICE_PATH{.Guid = guid});
    InstallProtocol(path_.get(), &driver_);
    InstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(this, &driver_);
}

Ifr TestFormSet::Wrap(const Ifr& forms) const {
    return ifr::Op(EFI_IFR_FORM_SET_OP, guid, UINT16{1}, UINT16{1}, UINT8{1}, kPlatformSetupFormSetGuid)
        [ifr::Op(EFI_IFR_VARSTORE_OP, guid, ifr::kBufferId, static_cast<UINT16>(buffer.size()), "Data") + forms];
}

Bytes TestFormSet::PackageList(const Ifr& formset, const std::vector<std::u16string>& texts) const {
    ByteWriter packages;
    AppendPackage(packages, EFI_HII_PACKAGE_FORMS, formset.bytes);
    if (!handle) {
        AppendPackage(packages, EFI_HII_PACKAGE_STRINGS, EnglishStrings(texts));
    }
    AppendPackage(packages, EFI_HII_PACKAGE_END, {});
    const auto size = static_cast<UINT32>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size());
    return ByteWriter().Write(guid).U32(size).Append(packages.bytes()).Take();
}

void TestFormSet::Publish(const Ifr& forms, const std::vector<std::u16string>& texts) {
    PublishRaw(Wrap(forms), texts);
}

void TestFormSet::PublishRaw(const Ifr& formset, const std::vector<std::u16string>& texts) {
    Database()->NewPackageList(Database(), HeaderOf(PackageList(formset, texts)), driver_, &handle);
}

void TestFormSet::Update(const Ifr& forms) {
    Database()->UpdatePackageList(Database(), handle, HeaderOf(PackageList(Wrap(forms), {})));
}

void TestFormSet::Withdraw() {
    Database()->RemovePackageList(Database(), std::exchange(handle, nullptr));
}

EFI_STATUS TestFormSet::ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results) {
    const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    return routing->BlockToConfig(routing, request, buffer.data(), buffer.size(), results, progress);
}

EFI_STATUS TestFormSet::RouteConfig(const CHAR16* configuration, const CHAR16** progress) {
    routed.emplace_back(configuration);
    const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    UINTN size = buffer.size();
    return routing->ConfigToBlock(routing, configuration, buffer.data(), &size, progress);
}

EFI_STATUS TestFormSet::Callback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, UINT8 type,
                                 EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
    actions.push_back(action);
    return on_callback({action, question, type, value, request});
}
