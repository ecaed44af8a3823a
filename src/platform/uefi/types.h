#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

#define EFIAPI __attribute__((ms_abi))
#define PACKED __attribute__((packed))

using UINT8 = uint8_t;
using UINT16 = uint16_t;
using UINT32 = uint32_t;
using UINT64 = uint64_t;
using UINTN = size_t;
using INT8 = int8_t;
using INT16 = int16_t;
using INT32 = int32_t;
using INT64 = int64_t;
using INTN = ptrdiff_t;
using CHAR8 = char;
using CHAR16 = char16_t;
using BOOLEAN = uint8_t;  // Not bool: other modules may pass any non-zero byte.

using EFI_STATUS = UINTN;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = UINTN;
using EFI_LBA = UINT64;
using EFI_PHYSICAL_ADDRESS = UINT64;

// Packed, because GUIDs lie at odd offsets in IFR opcodes, device paths and variables.
struct PACKED EFI_GUID {
    UINT32 Data1;
    UINT16 Data2;
    UINT16 Data3;
    UINT8 Data4[8];

    friend constexpr auto operator<=>(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C"); a mistyped digit does not compile.
consteval EFI_GUID Guid(const char (&text)[37]) {
    auto hex = [&](int start, int digits) {
        UINT32 value = 0;
        for (int i = start; i < start + digits; ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                value = value * 16 + (c - '0');
            } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
                value = value * 16 + ((c | 0x20) - 'a' + 10);
            } else {
                __builtin_trap();
            }
        }
        return value;
    };
    EFI_GUID guid{hex(0, 8), static_cast<UINT16>(hex(9, 4)), static_cast<UINT16>(hex(14, 4)), {}};
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = static_cast<UINT8>(hex(i < 2 ? 19 + 2 * i : 20 + 2 * i, 2));
    }
    return guid;
}

inline constexpr EFI_GUID kZeroGuid{};

// The little-endian number of an ASCII signature such as "BGRT".
template <size_t N>
consteval UINT64 Signature(const char (&text)[N]) {
    static_assert(N <= 9);
    UINT64 value = 0;
    for (size_t i = 0; i + 1 < N; ++i) {
        value |= static_cast<UINT64>(static_cast<UINT8>(text[i])) << (8 * i);
    }
    return value;
}

struct EFI_TIME {
    UINT16 Year;
    UINT8 Month;
    UINT8 Day;
    UINT8 Hour;
    UINT8 Minute;
    UINT8 Second;
    UINT8 Pad1;
    UINT32 Nanosecond;
    INT16 TimeZone;
    UINT8 Daylight;
    UINT8 Pad2;

    bool operator==(const EFI_TIME&) const = default;
};
static_assert(sizeof(EFI_TIME) == 16);

inline constexpr INT16 EFI_UNSPECIFIED_TIMEZONE = 0x07FF;

struct EFI_MAC_ADDRESS {
    UINT8 Addr[32];
};

struct EFI_IPv4_ADDRESS {
    UINT8 Addr[4];

    friend constexpr bool operator==(const EFI_IPv4_ADDRESS&, const EFI_IPv4_ADDRESS&) = default;
};

inline constexpr EFI_STATUS kErrorBit = EFI_STATUS{1} << 63;

constexpr bool EFI_ERROR(EFI_STATUS status) {
    return (status & kErrorBit) != 0;
}

inline constexpr EFI_STATUS EFI_SUCCESS = 0;
inline constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
inline constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
inline constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;
inline constexpr EFI_STATUS EFI_LOAD_ERROR = kErrorBit | 1;
inline constexpr EFI_STATUS EFI_INVALID_PARAMETER = kErrorBit | 2;
inline constexpr EFI_STATUS EFI_UNSUPPORTED = kErrorBit | 3;
inline constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kErrorBit | 4;
inline constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kErrorBit | 5;
inline constexpr EFI_STATUS EFI_NOT_READY = kErrorBit | 6;
inline constexpr EFI_STATUS EFI_DEVICE_ERROR = kErrorBit | 7;
inline constexpr EFI_STATUS EFI_WRITE_PROTECTED = kErrorBit | 8;
inline constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kErrorBit | 9;
inline constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kErrorBit | 10;
inline constexpr EFI_STATUS EFI_VOLUME_FULL = kErrorBit | 11;
inline constexpr EFI_STATUS EFI_NO_MEDIA = kErrorBit | 12;
inline constexpr EFI_STATUS EFI_MEDIA_CHANGED = kErrorBit | 13;
inline constexpr EFI_STATUS EFI_NOT_FOUND = kErrorBit | 14;
inline constexpr EFI_STATUS EFI_ACCESS_DENIED = kErrorBit | 15;
inline constexpr EFI_STATUS EFI_NO_RESPONSE = kErrorBit | 16;
inline constexpr EFI_STATUS EFI_NO_MAPPING = kErrorBit | 17;
inline constexpr EFI_STATUS EFI_TIMEOUT = kErrorBit | 18;
inline constexpr EFI_STATUS EFI_NOT_STARTED = kErrorBit | 19;
inline constexpr EFI_STATUS EFI_ALREADY_STARTED = kErrorBit | 20;
inline constexpr EFI_STATUS EFI_ABORTED = kErrorBit | 21;
inline constexpr EFI_STATUS EFI_ICMP_ERROR = kErrorBit | 22;
inline constexpr EFI_STATUS EFI_TFTP_ERROR = kErrorBit | 23;
inline constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kErrorBit | 24;
inline constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kErrorBit | 25;
inline constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kErrorBit | 26;
inline constexpr EFI_STATUS EFI_CRC_ERROR = kErrorBit | 27;
inline constexpr EFI_STATUS EFI_END_OF_MEDIA = kErrorBit | 28;
inline constexpr EFI_STATUS EFI_END_OF_FILE = kErrorBit | 31;
inline constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kErrorBit | 32;
inline constexpr EFI_STATUS EFI_COMPROMISED_DATA = kErrorBit | 33;
