#include "tests/support/uefi/config_routing.h"

#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "tests/support/uefi/binding.h"

namespace {

struct Field {
    std::u16string_view name;
    std::u16string_view value;

    size_t Number() const { return ParseUnsigned(value, 16).value_or(0); }
};

std::vector<Field> FieldsOf(std::u16string_view text) {
    std::vector<Field> fields;
    for (std::u16string_view field : Split(text, u'&')) {
        const size_t equals = std::min(field.find(u'='), field.size());
        fields.push_back({field.substr(0, equals), field.substr(std::min(equals + 1, field.size()))});
    }
    return fields;
}

Bytes DecodeHex(std::u16string_view digits) {
    const std::u16string even = (digits.size() % 2 ? u"0" : u"") + std::u16string(digits);
    Bytes bytes;
    for (size_t i = 0; i < even.size(); i += 2) {
        bytes.push_back(static_cast<UINT8>(ParseUnsigned(even.substr(i, 2), 16).value_or(0)));
    }
    return bytes;
}

const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindOwner(std::u16string_view text) {
    for (const Field& field : FieldsOf(text)) {
        if (const auto path = field.name == u"PATH" ? DevicePath::Parse(DecodeHex(field.value)) : std::nullopt) {
            return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(path->Locate(EFI_DEVICE_PATH_PROTOCOL::kGuid));
        }
    }
    return nullptr;
}

}  // namespace

FakeConfigRouting::FakeConfigRouting() : EFI_HII_CONFIG_ROUTING_PROTOCOL{} {
    BIND_METHOD(EFI_HII_CONFIG_ROUTING_PROTOCOL, ExtractConfig);
    BIND_METHOD(EFI_HII_CONFIG_ROUTING_PROTOCOL, RouteConfig);
    BIND_METHOD(EFI_HII_CONFIG_ROUTING_PROTOCOL, BlockToConfig);
    BIND_METHOD(EFI_HII_CONFIG_ROUTING_PROTOCOL, ConfigToBlock);
}

EFI_STATUS FakeConfigRouting::ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results) {
    requests.emplace_back(request);
    *progress = request;
    const auto* owner = FindOwner(request);
    return owner ? owner->ExtractConfig(owner, request, progress, results) : EFI_NOT_FOUND;
}

EFI_STATUS FakeConfigRouting::RouteConfig(const CHAR16* configuration, const CHAR16** progress) {
    routed.emplace_back(configuration);
    *progress = configuration;
    const auto* owner = FindOwner(configuration);
    return owner ? owner->RouteConfig(owner, configuration, progress) : EFI_NOT_FOUND;
}

EFI_STATUS FakeConfigRouting::BlockToConfig(const CHAR16* request, const UINT8* block, UINTN size, CHAR16** config,
                                            const CHAR16** progress) {
    *progress = request;
    std::u16string response;
    size_t offset = 0;
    for (const Field& field : FieldsOf(request)) {
        response += Format(u"%s%s=%s", response.empty() ? u"" : u"&", field.name, field.value);
        if (field.name == u"OFFSET") {
            offset = field.Number();
        } else if (field.name == u"WIDTH") {
            if (!Fits(size, offset, field.Number())) {
                return EFI_DEVICE_ERROR;
            }
            response += u"&VALUE=";
            for (size_t i = field.Number(); i-- > 0;) {
                response += Format(u"%02x", block[offset + i]);
            }
        }
    }
    *progress = request + ViewOf(request).size();
    *config = AllocatePoolString(response);
    return *config ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FakeConfigRouting::ConfigToBlock(const CHAR16* response, UINT8* block, UINTN* size,
                                            const CHAR16** progress) {
    size_t offset = 0;
    size_t width = 0;
    size_t end = 0;
    for (const Field& field : FieldsOf(response)) {
        if (field.name == u"OFFSET") {
            offset = field.Number();
        } else if (field.name == u"WIDTH") {
            width = field.Number();
        } else if (field.name == u"VALUE") {
            end = std::max(end, offset + width);
            if (block && Fits(*size, offset, width)) {
                Bytes value = DecodeHex(field.value);
                std::reverse(value.begin(), value.end());
                value.resize(width);
                StoreBytes({block, *size}, offset, value);
            }
        }
    }
    *progress = response + ViewOf(response).size();
    if (end > *size) {
        *size = end;
        return EFI_BUFFER_TOO_SMALL;
    }
    // UEFI reports the index of the last byte written here, not a size.
    *size = end - 1;
    return EFI_SUCCESS;
}
