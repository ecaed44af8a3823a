#include "engine/config_strings.h"

#include "engine/engine_state.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_table.h"
#include "engine/hii_strings.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace {

constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";
constexpr size_t kDigitsPerCharacter = 4;
constexpr size_t kMaxStorageSize = 0xFFFF;

// A network adapter's own storage, which is never routed back to it.
constexpr std::u16string_view kUndiDataName = u"UndiNVData";
constexpr EFI_GUID kUndiDataGuid = Guid("A31ABB16-C627-475B-988E-7EE0776740F3");

void AppendByte(std::u16string& text, UINT8 byte, std::u16string_view digits) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

std::u16string EncodeBytes(ByteSpan bytes) {
    std::u16string text;
    for (const UINT8 byte : bytes) {
        AppendByte(text, byte, kLowerDigits);
    }
    return text;
}

std::u16string EncodeText(std::u16string_view characters) {
    std::u16string text;
    for (const CHAR16 character : characters) {
        AppendByte(text, static_cast<UINT8>(character >> 8), kLowerDigits);
        AppendByte(text, static_cast<UINT8>(character), kLowerDigits);
    }
    return text;
}

// The bytes as one little-endian number, so the last byte comes first.
std::u16string EncodeNumber(ByteSpan bytes) {
    std::u16string text;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        AppendByte(text, *byte, kUpperDigits);
    }
    return text;
}

bool IsHex(std::u16string_view digits) {
    return std::ranges::all_of(digits, [](CHAR16 digit) {
        const CHAR16 lower = digit | 0x20;
        return (digit >= u'0' && digit <= u'9') || (lower >= u'a' && lower <= u'f');
    });
}

// Of a digit that IsHex has accepted: the low four bits, and nine more for a letter of either case.
constexpr UINT8 NibbleOf(CHAR16 digit) {
    return static_cast<UINT8>((digit & 0xF) + 9 * (digit >> 6));
}

// Name/value storage says nothing of a value's type: what is too wide for a number is text.
bool IsTextValue(size_t size) {
    return size > sizeof(UINT64);
}

std::u16string EncodeNamedValue(ByteSpan value) {
    return IsTextValue(value.size()) ? EncodeText(LoadString16(value)) : EncodeNumber(value);
}

std::optional<std::u16string_view> ValueOfPair(std::u16string_view pair, std::u16string_view name) {
    if (pair.size() <= name.size() || !pair.starts_with(name) || pair[name.size()] != u'=') {
        return std::nullopt;
    }
    return pair.substr(name.size() + 1);
}

std::optional<UINT64> NumberOfPair(std::u16string_view pair, std::u16string_view name) {
    return ParseUnsigned(ValueOfPair(pair, name).value_or(u""), 16);
}

struct ConfigElement {
    size_t Offset;
    size_t Width;
    std::u16string_view Digits;
};

// The OFFSET/WIDTH/VALUE triples that make up `body`; nothing when it holds anything else.
std::optional<std::vector<ConfigElement>> ParseConfigElements(std::u16string_view body) {
    constexpr size_t kPairsPerElement = 3;
    std::vector<std::u16string_view> pairs = Split(body, u'&');
    std::erase(pairs, u"");
    if (pairs.empty() || pairs.size() % kPairsPerElement != 0) {
        return std::nullopt;
    }
    std::vector<ConfigElement> elements;
    for (size_t i = 0; i < pairs.size(); i += kPairsPerElement) {
        const std::optional<UINT64> offset = NumberOfPair(pairs[i], u"OFFSET");
        const std::optional<UINT64> width = NumberOfPair(pairs[i + 1], u"WIDTH");
        const std::optional<std::u16string_view> digits = ValueOfPair(pairs[i + 2], u"VALUE");
        if (!offset || !width || !digits || !IsHex(*digits) || !Fits(kMaxStorageSize, *offset, *width)) {
            return std::nullopt;
        }
        elements.push_back({*offset, *width, *digits});
    }
    return elements;
}

// Copies the part of the element that falls into `block`, which holds the variable from `block_offset` on. The
// digits are one number of any length, so its first byte is at their end; leading zeros may have been left out. A
// driver's storage can run to tens of KB, and this runs for each of its bytes.
void CopyElement(const ConfigElement& element, MutableByteSpan block, size_t block_offset) {
    const size_t first = std::max(element.Offset, block_offset);
    const size_t end = std::min(element.Offset + element.Width, block_offset + block.size());
    if (first >= end) {
        return;
    }
    const std::u16string_view digits = element.Digits;
    // The bytes that both their digits spell.
    const size_t whole_end = std::clamp(element.Offset + digits.size() / 2, first, end);
    const CHAR16* digit = whole_end > first ? digits.data() + digits.size() - 2 * (first - element.Offset) : nullptr;
    for (UINT8 *out = block.data() + (first - block_offset), *stop = block.data() + (whole_end - block_offset);
         out != stop; ++out, digit -= 2) {
        *out = static_cast<UINT8>(NibbleOf(digit[-2]) << 4 | NibbleOf(digit[-1]));
    }
    // Past them the number has at most one digit more.
    for (size_t at = whole_end; at < end; ++at) {
        const size_t low = 2 * (at - element.Offset);
        block[at - block_offset] = low < digits.size() ? NibbleOf(digits[digits.size() - 1 - low]) : 0;
    }
}

// What follows the header, up to the sets of default values that a response may go on with.
std::optional<std::u16string_view> GetConfigBody(std::u16string_view config) {
    const size_t path = config.find(u"&PATH=");
    if (!config.starts_with(u"GUID=") || path == config.npos || config.find(u"&NAME=") > path) {
        return std::nullopt;
    }
    const std::u16string_view body = config.substr(std::min(config.find(u'&', path + 1), config.size()));
    return body.substr(0, body.find(u"&GUID="));
}

EFI_STATUS DecodeBufferResponse(std::u16string_view body, size_t offset, MutableByteSpan value) {
    const std::optional<std::vector<ConfigElement>> elements = ParseConfigElements(body);
    if (!elements) {
        return EFI_NOT_FOUND;
    }
    for (const ConfigElement& element : *elements) {
        CopyElement(element, value, offset);
    }
    return EFI_SUCCESS;
}

EFI_STATUS DecodeNamedResponse(std::u16string_view body, std::u16string_view name, MutableByteSpan value) {
    for (const std::u16string_view pair : Split(body, u'&')) {
        const std::optional<std::u16string_view> digits = ValueOfPair(pair, name);
        if (!digits || !IsHex(*digits)) {
            continue;
        }
        if (IsTextValue(value.size())) {
            for (size_t i = 0; i < digits->size() / kDigitsPerCharacter; ++i) {
                const UINT64 character =
                    *ParseUnsigned(digits->substr(i * kDigitsPerCharacter, kDigitsPerCharacter), 16);
                Store(value, i * sizeof(CHAR16), static_cast<CHAR16>(character));
            }
        } else {
            CopyElement({0, value.size(), *digits}, value, 0);
        }
        return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
}

// Runs a request that ends up in the variable's driver, which may call BrowserCallback meanwhile.
template <typename Request>
EFI_STATUS CallDriver(const VARIABLE_INFO& variable, Request request) {
    if (!PushCallbackContext({.HiiHandle = variable.HiiHandle})) {
        return EFI_OUT_OF_RESOURCES;
    }
    const ScopeExit pop(PopCallbackContext);
    const ScopedValue in_callback(gInDriverCallback, true);
    const CHAR16* progress = nullptr;
    return request(&progress);
}

EFI_STATUS ExtractConfig(const VARIABLE_INFO& variable, const std::u16string& request, CHAR16** response) {
    return CallDriver(variable, [&](const CHAR16** progress) {
        if (!variable.Has(kVariableNameValue)) {
            return gHiiConfigRouting->ExtractConfig(gHiiConfigRouting, request.c_str(), progress, response);
        }
        EFI_HANDLE driver = nullptr;
        gHiiDatabase->GetPackageListHandle(gHiiDatabase, variable.HiiHandle, &driver);
        const auto* access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
        return access ? access->ExtractConfig(access, request.c_str(), progress, response) : EFI_UNSUPPORTED;
    });
}

}  // namespace

bool IsNvramVariable(UINT32 index, const VARIABLE_INFO& variable) {
    const auto within = [index](UINT32 first, UINT32 last) { return index >= first && index <= last; };
    return variable.Has(kVariableEfiVarStore) || within(VARIABLE_INDEX_LANGUAGE, VARIABLE_INDEX_LEGACY_DEVICE_COUNT) ||
           within(VARIABLE_INDEX_DRIVER_OPTION_COUNT, VARIABLE_INDEX_DELETE_DRIVER_OPTION) ||
           within(VARIABLE_INDEX_FIRST_BOARD_NVRAM, VARIABLE_INDEX_LAST_BOARD_NVRAM);
}

EFI_STATUS BuildConfigHeader(const VARIABLE_INFO& variable, std::u16string& header) {
    if (!variable.HiiHandle || EFI_ERROR(LocateHiiProtocols())) {
        return EFI_NOT_FOUND;
    }
    const std::optional<DevicePath> path = GetDriverDevicePath(variable.HiiHandle);
    if (!path) {
        return EFI_NOT_FOUND;
    }
    header = Format(u"GUID=%s&NAME=%s&PATH=%s", EncodeBytes(BytesOf(variable.Guid)), EncodeText(variable.Name),
                    EncodeBytes(path->bytes()));
    return EFI_SUCCESS;
}

std::u16string FormatConfigRange(size_t offset, size_t width) {
    return Format(u"OFFSET=%x&WIDTH=%x", offset, width);
}

EFI_STATUS ApplyConfigElements(std::u16string_view config, std::span<UINT8> block) {
    const std::optional<std::vector<ConfigElement>> elements =
        ParseConfigElements(GetConfigBody(config).value_or(config));
    const auto fits = [&](const ConfigElement& element) { return Fits(block.size(), element.Offset, element.Width); };
    if (!elements || !std::ranges::all_of(*elements, fits)) {
        return EFI_INVALID_PARAMETER;
    }
    for (const ConfigElement& element : *elements) {
        CopyElement(element, block, 0);
    }
    return EFI_SUCCESS;
}

EFI_STATUS ReadVariableThroughHiiConfig(const VARIABLE_INFO& variable, PoolBuffer& value, size_t offset, size_t width) {
    std::u16string request;
    if (const EFI_STATUS status = BuildConfigHeader(variable, request); EFI_ERROR(status)) {
        return status;
    }
    const bool named = variable.Has(kVariableNameValue);
    request += u'&';
    request += named ? variable.Name : FormatConfigRange(offset, width);

    CHAR16* text = nullptr;
    if (const EFI_STATUS status = ExtractConfig(variable, request, &text); EFI_ERROR(status)) {
        return status;
    }
    const PoolPtr<CHAR16> response(text);
    const std::optional<std::u16string_view> body = GetConfigBody(ViewOf(text));
    if (!body) {
        return EFI_NOT_FOUND;
    }
    PoolBuffer decoded = PoolBuffer::Allocate(width);
    if (!decoded) {
        return EFI_OUT_OF_RESOURCES;
    }
    const EFI_STATUS status = named ? DecodeNamedResponse(*body, variable.Name, decoded.span())
                                    : DecodeBufferResponse(*body, offset, decoded.span());
    if (!EFI_ERROR(status)) {
        value = std::move(decoded);
    }
    return status;
}

EFI_STATUS WriteVariableThroughHiiConfig(const VARIABLE_INFO& variable, ByteSpan value) {
    if (variable.Guid == kUndiDataGuid && variable.Name == kUndiDataName) {
        return EFI_SUCCESS;
    }
    std::u16string config;
    if (const EFI_STATUS status = BuildConfigHeader(variable, config); EFI_ERROR(status)) {
        return status;
    }
    config += variable.Has(kVariableNameValue)
                  ? Format(u"&%s=%s&", variable.Name, EncodeNamedValue(value))
                  : Format(u"&%s&VALUE=%s", FormatConfigRange(0, value.size()), EncodeNumber(value));
    return CallDriver(variable, [&](const CHAR16** progress) {
        return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, config.c_str(), progress);
    });
}

EFI_STATUS WriteVariableToStorage(UINT32 index, const VARIABLE_INFO& variable, ByteSpan value) {
    if (!IsNvramVariable(index, variable)) {
        return WriteVariableThroughHiiConfig(variable, value);
    }
    const UINT32 attributes = variable.Attributes != 0 ? variable.Attributes : kPersistentRuntime;
    return WriteVariable({variable.Name, variable.Guid}, attributes, value);
}
