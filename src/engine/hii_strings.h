// Fetching, storing, measuring and rendering HII strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/pool.h"
#include "platform/scope.h"
#include "platform/uefi/hii.h"

// As a package-list handle: the driver's own strings, gEngineHiiHandle.
inline const EFI_HII_HANDLE kEngineStrings = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

inline constexpr EFI_STRING_ID kNoString = 0xFFFF;
inline constexpr EFI_STRING_ID kNewString = 0;

// GetStringWidth counts this much for each text column.
inline constexpr UINTN kWidthPerColumn = EFI_GLYPH_HEIGHT;

extern EFI_HII_HANDLE gEngineHiiHandle;

// Valid once LocateHiiProtocols has succeeded.
extern EFI_HII_FONT_PROTOCOL* gHiiFont;
extern EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
extern EFI_HII_STRING_PROTOCOL* gHiiString;
extern EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;

EFI_STATUS LocateHiiProtocols();

// The language code in which strings are fetched. While empty it is filled from "PlatformLang" on the next use;
// writing that variable does not change it.
extern std::string gCachedLanguage;
const std::string& GetCurrentLanguage();

// The string in `language` (empty: the current one), else in English.
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language = {});

// While one lives, GetHiiString answers a question that it was asked before from what it answered then: one pass that
// shows a page reads the same option names row after row, and each read costs the string service far more. A string
// that this driver writes, and any call into a driver's form callback, which may write its own, end what is known.
void BeginHiiStringReuse();
void EndHiiStringReuse();
using HiiStringReuse = ScopedShortcut<BeginHiiStringReuse, EndHiiStringReuse>;
// For what may have changed the strings behind the reuse's back.
void ForgetReusedHiiStrings();

// One of the driver's own strings in the current language; empty when it cannot be read.
std::u16string GetEngineString(EFI_STRING_ID id);

// Stores the text in the package list's best match for `language`. Returns the id, a new one for kNewString, or
// kNoString on failure.
EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language,
                           std::u16string_view text);
// Without a text: kNoString, and the string stays as it is.
EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language, std::nullptr_t);

// The same for every language of gLanguages. kNoString only when no language took the text.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text);
EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);
// For a text that the build stored in every language of the engine's own package: storing it again then reads one
// language back instead of each.
void NoteEngineTextEverywhere(EFI_STRING_ID id, std::u16string_view text);
// In every language that the package itself lists, whether gLanguages holds it or not. The first refusal ends it.
EFI_STATUS SetStringInPackageLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text);

// Offers each language of gLanguages no text at all, which the string service refuses: nothing changes.
void SetNullStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// The printed width in columns times kWidthPerColumn.
UINTN GetStringWidth(std::u16string_view text);
UINTN GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
UINTN GetStringMaxLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
void FreeGlyphWidthTable();

// One line of text as Graphics Output pixels, Width to a row.
struct StringImage {
    PoolBuffer Pixels;
    UINTN Width = 0;
    UINTN Height = 0;
};

// The colours are pixels: 0x00RRGGBB.
EFI_STATUS RenderStringImage(std::u16string_view text, UINT32 foreground, UINT32 background, StringImage& image);
