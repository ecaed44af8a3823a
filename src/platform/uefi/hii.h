#pragma once

#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

union EFI_IFR_TYPE_VALUE;

using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = UINT16;
using EFI_QUESTION_ID = UINT16;
using EFI_FORM_ID = UINT16;
using EFI_VARSTORE_ID = UINT16;

inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr UINT8 EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr UINT8 EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr UINT8 EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr UINT8 EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr UINT8 EFI_HII_PACKAGE_END = 0xDF;

struct PACKED EFI_HII_PACKAGE_HEADER {
    UINT32 Length : 24;
    UINT32 Type : 8;
};

// An image that carries an "HII" resource has its package list installed on its handle under `kGuid`.
struct PACKED EFI_HII_PACKAGE_LIST_HEADER {
    static constexpr EFI_GUID kGuid = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");

    EFI_GUID PackageListGuid;
    UINT32 PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

using EFI_HII_DATABASE_NOTIFY_TYPE = UINTN;
inline constexpr UINTN EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr UINTN EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr UINTN EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr UINTN EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(UINT8 PackageType, const EFI_GUID* PackageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* Package, EFI_HII_HANDLE,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE);

struct EFI_HII_DATABASE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");
    using Self = const EFI_HII_DATABASE_PROTOCOL;

    EFI_STATUS(EFIAPI* NewPackageList)(Self*, const EFI_HII_PACKAGE_LIST_HEADER*, EFI_HANDLE Driver, EFI_HII_HANDLE*);
    EFI_STATUS(EFIAPI* RemovePackageList)(Self*, EFI_HII_HANDLE);
    EFI_STATUS(EFIAPI* UpdatePackageList)(Self*, EFI_HII_HANDLE, const EFI_HII_PACKAGE_LIST_HEADER*);
    EFI_STATUS(EFIAPI* ListPackageLists)(Self*, UINT8 PackageType, const EFI_GUID* PackageGuid, UINTN* Size,
                                         EFI_HII_HANDLE* Handles);
    EFI_STATUS(EFIAPI* ExportPackageLists)(Self*, EFI_HII_HANDLE, UINTN* Size, EFI_HII_PACKAGE_LIST_HEADER* Buffer);
    EFI_STATUS(EFIAPI* RegisterPackageNotify)(Self*, UINT8 PackageType, const EFI_GUID* PackageGuid,
                                              EFI_HII_DATABASE_NOTIFY, EFI_HII_DATABASE_NOTIFY_TYPE,
                                              EFI_HANDLE* NotifyHandle);
    EFI_STATUS(EFIAPI* UnregisterPackageNotify)(Self*, EFI_HANDLE NotifyHandle);
    void* FindKeyboardLayouts;
    void* GetKeyboardLayout;
    void* SetKeyboardLayout;
    EFI_STATUS(EFIAPI* GetPackageListHandle)(Self*, EFI_HII_HANDLE, EFI_HANDLE* Driver);
};

struct EFI_FONT_INFO {
    UINT32 FontStyle;
    UINT16 FontSize;
    CHAR16 FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");
    using Self = const EFI_HII_STRING_PROTOCOL;

    EFI_STATUS(EFIAPI* NewString)(Self*, EFI_HII_HANDLE, EFI_STRING_ID*, const CHAR8* Language,
                                  const CHAR16* LanguageName, const CHAR16* String, const EFI_FONT_INFO*);
    EFI_STATUS(EFIAPI* GetString)(Self*, const CHAR8* Language, EFI_HII_HANDLE, EFI_STRING_ID, CHAR16* String,
                                  UINTN* Size, EFI_FONT_INFO**);
    EFI_STATUS(EFIAPI* SetString)(Self*, EFI_HII_HANDLE, EFI_STRING_ID, const CHAR8* Language, const CHAR16* String,
                                  const EFI_FONT_INFO*);
    EFI_STATUS(EFIAPI* GetLanguages)(Self*, EFI_HII_HANDLE, CHAR8* Languages, UINTN* Size);
    EFI_STATUS(EFIAPI* GetSecondaryLanguages)(Self*, EFI_HII_HANDLE, const CHAR8* Primary, CHAR8* Secondary,
                                              UINTN* Size);
};

inline constexpr UINTN EFI_GLYPH_WIDTH = 8;
inline constexpr UINTN EFI_GLYPH_HEIGHT = 19;

inline constexpr UINT32 EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr UINT32 EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr UINT32 EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr UINT32 EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr UINT32 EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr UINT32 EFI_HII_DIRECT_TO_SCREEN = 0x80;

inline constexpr UINT32 EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr UINT32 EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr UINT32 EFI_FONT_INFO_SYS_STYLE = 0x04;

struct EFI_FONT_DISPLAY_INFO {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
    UINT32 FontInfoMask;
    EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
    UINT16 Width;
    UINT16 Height;
    union {
        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
        EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
    } Image;
};

struct EFI_HII_ROW_INFO {
    UINTN StartIndex;
    UINTN EndIndex;
    UINTN LineHeight;
    UINTN LineWidth;
    UINTN BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");
    using Self = const EFI_HII_FONT_PROTOCOL;

    EFI_STATUS(EFIAPI* StringToImage)(Self*, UINT32 Flags, const CHAR16* String, const EFI_FONT_DISPLAY_INFO*,
                                      EFI_IMAGE_OUTPUT** Blt, UINTN BltX, UINTN BltY, EFI_HII_ROW_INFO** Rows,
                                      UINTN* RowCount, UINTN* ColumnInfo);
    void* StringIdToImage;
    EFI_STATUS(EFIAPI* GetGlyph)(Self*, CHAR16, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** Blt, UINTN* Baseline);
    void* GetFontInfo;
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("587E72D7-CC50-4F79-8209-CA291FC1A10F");
    using Self = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

    EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const CHAR16* Request, const CHAR16** Progress, CHAR16** Results);
    EFI_STATUS(EFIAPI* ExportConfig)(Self*, CHAR16** Results);
    EFI_STATUS(EFIAPI* RouteConfig)(Self*, const CHAR16* Configuration, const CHAR16** Progress);
    EFI_STATUS(EFIAPI* BlockToConfig)(Self*, const CHAR16* Request, const UINT8* Block, UINTN BlockSize,
                                      CHAR16** Config, const CHAR16** Progress);
    EFI_STATUS(EFIAPI* ConfigToBlock)(Self*, const CHAR16* Response, UINT8* Block, UINTN* BlockSize,
                                      const CHAR16** Progress);
    void* GetAltConfig;
};

using EFI_BROWSER_ACTION = UINTN;
inline constexpr UINTN EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr UINTN EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr UINTN EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr UINTN EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr UINTN EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr UINTN EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr UINTN EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = UINTN;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr UINTN EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("330D4706-F2A0-4E4F-A369-B66FA8D54385");
    using Self = const EFI_HII_CONFIG_ACCESS_PROTOCOL;

    EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const CHAR16* Request, const CHAR16** Progress, CHAR16** Results);
    EFI_STATUS(EFIAPI* RouteConfig)(Self*, const CHAR16* Configuration, const CHAR16** Progress);
    EFI_STATUS(EFIAPI* Callback)(Self*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, UINT8 Type, EFI_IFR_TYPE_VALUE* Value,
                                 EFI_BROWSER_ACTION_REQUEST* Request);
};

struct EFI_SCREEN_DESCRIPTOR {
    UINTN LeftColumn;
    UINTN RightColumn;
    UINTN TopRow;
    UINTN BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");
    using Self = const EFI_FORM_BROWSER2_PROTOCOL;

    EFI_STATUS(EFIAPI* SendForm)(Self*, EFI_HII_HANDLE* Handles, UINTN HandleCount, const EFI_GUID* FormSetGuid,
                                 EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST* Request);
    EFI_STATUS(EFIAPI* BrowserCallback)(Self*, UINTN* ResultsSize, CHAR16* Results, BOOLEAN Retrieve,
                                        const EFI_GUID* VariableGuid, const CHAR16* VariableName);
};
