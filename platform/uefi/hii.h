// The Human Interface Infrastructure: packages and the protocols around them. The form opcodes are in ifr.h.
#pragma once

#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

// An image handle carries the package list of the image's resource section under this GUID.
inline constexpr EFI_GUID EFI_HII_PACKAGE_LIST_PROTOCOL_GUID = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;

struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
    EFI_GUID PackageListGuid;
    uint32_t PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
    uint32_t Length : 24;
    uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE);

struct EFI_HII_DATABASE_PROTOCOL {
    static constexpr EFI_GUID GUID = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
    using Self = EFI_HII_DATABASE_PROTOCOL;

    EFI_STATUS(EFIAPI* NewPackageList)(Self*, const EFI_HII_PACKAGE_LIST_HEADER*, EFI_HANDLE driver, EFI_HII_HANDLE*);
    EFI_STATUS(EFIAPI* RemovePackageList)(Self*, EFI_HII_HANDLE);
    EFI_STATUS(EFIAPI* UpdatePackageList)(Self*, EFI_HII_HANDLE, const EFI_HII_PACKAGE_LIST_HEADER*);
    EFI_STATUS(EFIAPI* ListPackageLists)
    (Self*, uint8_t packageType, const EFI_GUID* packageGuid, size_t* byteSize, EFI_HII_HANDLE* handles);
    EFI_STATUS(EFIAPI* ExportPackageLists)(Self*, EFI_HII_HANDLE, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
    EFI_STATUS(EFIAPI* RegisterPackageNotify)
    (Self*, uint8_t packageType, const EFI_GUID* packageGuid, EFI_HII_DATABASE_NOTIFY, EFI_HII_DATABASE_NOTIFY_TYPE,
     EFI_HANDLE* registration);
    EFI_STATUS(EFIAPI* UnregisterPackageNotify)(Self*, EFI_HANDLE registration);
    void* FindKeyboardLayouts;
    void* GetKeyboardLayout;
    void* SetKeyboardLayout;
    EFI_STATUS(EFIAPI* GetPackageListHandle)(Self*, EFI_HII_HANDLE, EFI_HANDLE* driver);
};

struct EFI_HII_STRING_PROTOCOL {
    static constexpr EFI_GUID GUID = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
    using Self = EFI_HII_STRING_PROTOCOL;

    EFI_STATUS(EFIAPI* NewString)
    (Self*, EFI_HII_HANDLE, EFI_STRING_ID* id, const char* language, const char16_t* languageName, const char16_t* text,
     const void* fontInfo);
    EFI_STATUS(EFIAPI* GetString)
    (Self*, const char* language, EFI_HII_HANDLE, EFI_STRING_ID, char16_t* text, size_t* byteSize, void** fontInfo);
    EFI_STATUS(EFIAPI* SetString)
    (Self*, EFI_HII_HANDLE, EFI_STRING_ID, const char* language, const char16_t* text, const void* fontInfo);
    EFI_STATUS(EFIAPI* GetLanguages)(Self*, EFI_HII_HANDLE, char* languages, size_t* byteSize);
    EFI_STATUS(EFIAPI* GetSecondaryLanguages)
    (Self*, EFI_HII_HANDLE, const char* primary, char* languages, size_t* byteSize);
};

inline constexpr uint16_t EFI_GLYPH_WIDTH = 8;
inline constexpr uint16_t EFI_GLYPH_HEIGHT = 19;

// A simple font package: the glyphs of the text console, one bit per pixel, the highest bit leftmost.
struct [[gnu::packed]] EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
    EFI_HII_PACKAGE_HEADER Header;
    uint16_t NumberOfNarrowGlyphs;
    uint16_t NumberOfWideGlyphs;
    // The narrow glyphs follow, then the wide ones.
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);

inline constexpr uint8_t EFI_GLYPH_NON_SPACING = 0x01;
inline constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

struct [[gnu::packed]] EFI_NARROW_GLYPH {
    char16_t UnicodeWeight;
    uint8_t Attributes;
    uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22);

struct [[gnu::packed]] EFI_WIDE_GLYPH {
    char16_t UnicodeWeight;
    uint8_t Attributes;
    uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
    uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
    uint8_t Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44);

struct EFI_IMAGE_OUTPUT {
    uint16_t Width;
    uint16_t Height;
    union {
        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
        EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
    } Image;
};

struct EFI_HII_ROW_INFO {
    size_t StartIndex;
    size_t EndIndex;
    size_t LineHeight;
    size_t LineWidth;
    size_t BaselineOffset;
};

struct [[gnu::packed]] EFI_FONT_DISPLAY_INFO {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
    uint32_t FontInfoMask;
    uint32_t FontStyle;
    uint16_t FontSize;
    char16_t FontName[1];
};

inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr uint32_t EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr uint32_t EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr uint32_t EFI_HII_DIRECT_TO_SCREEN = 0x80;

struct EFI_HII_FONT_PROTOCOL {
    static constexpr EFI_GUID GUID = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
    using Self = EFI_HII_FONT_PROTOCOL;

    EFI_STATUS(EFIAPI* StringToImage)
    (Self*, uint32_t flags, const char16_t* text, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, size_t x,
     size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t* columnInfo);
    void* StringIdToImage;
    // `*image` must be null; the caller frees the image and its bitmap.
    EFI_STATUS(EFIAPI* GetGlyph)
    (Self*, char16_t character, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, size_t* baseline);
    void* GetFontInfo;
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
    static constexpr EFI_GUID GUID = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;
    using Self = EFI_HII_CONFIG_ROUTING_PROTOCOL;

    EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const char16_t* request, const char16_t** progress, char16_t** results);
    EFI_STATUS(EFIAPI* ExportConfig)(Self*, char16_t** results);
    EFI_STATUS(EFIAPI* RouteConfig)(Self*, const char16_t* configuration, const char16_t** progress);
    EFI_STATUS(EFIAPI* BlockToConfig)
    (Self*, const char16_t* request, const uint8_t* block, size_t blockSize, char16_t** config,
     const char16_t** progress);
    EFI_STATUS(EFIAPI* ConfigToBlock)
    (Self*, const char16_t* response, uint8_t* block, size_t* blockSize, const char16_t** progress);
    void* GetAltConfig;
};

struct [[gnu::packed]] EFI_HII_TIME {
    uint8_t Hour;
    uint8_t Minute;
    uint8_t Second;
};

struct [[gnu::packed]] EFI_HII_DATE {
    uint16_t Year;
    uint8_t Month;
    uint8_t Day;
};

struct [[gnu::packed]] EFI_HII_REF {
    EFI_QUESTION_ID QuestionId;
    EFI_FORM_ID FormId;
    EFI_GUID FormSetGuid;
    EFI_STRING_ID DevicePath;
};

union [[gnu::packed]] EFI_IFR_TYPE_VALUE {
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    uint64_t u64;
    BOOLEAN b;
    EFI_HII_TIME time;
    EFI_HII_DATE date;
    EFI_STRING_ID string;
    EFI_HII_REF ref;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
    static constexpr EFI_GUID GUID = "330D4706-F2A0-4E4F-A369-B66FA8D54385"_guid;
    using Self = EFI_HII_CONFIG_ACCESS_PROTOCOL;

    EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const char16_t* request, const char16_t** progress, char16_t** results);
    EFI_STATUS(EFIAPI* RouteConfig)(Self*, const char16_t* configuration, const char16_t** progress);
    EFI_STATUS(EFIAPI* Callback)
    (Self*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t type, EFI_IFR_TYPE_VALUE* value,
     EFI_BROWSER_ACTION_REQUEST* request);
};

struct EFI_SCREEN_DESCRIPTOR {
    size_t LeftColumn;
    size_t RightColumn;
    size_t TopRow;
    size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
    static constexpr EFI_GUID GUID = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
    using Self = EFI_FORM_BROWSER2_PROTOCOL;

    EFI_STATUS(EFIAPI* SendForm)
    (Self*, EFI_HII_HANDLE* handles, size_t handleCount, const EFI_GUID* formSetGuid, EFI_FORM_ID,
     const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST* request);
    EFI_STATUS(EFIAPI* BrowserCallback)
    (Self*, size_t* resultsSize, char16_t* results, BOOLEAN retrieve, const EFI_GUID* variableGuid,
     const char16_t* variableName);
};

struct EFI_UNICODE_COLLATION2_PROTOCOL {
    static constexpr EFI_GUID GUID = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;
    using Self = EFI_UNICODE_COLLATION2_PROTOCOL;

    intptr_t(EFIAPI* StriColl)(Self*, const char16_t* first, const char16_t* second);
    BOOLEAN(EFIAPI* MetaiMatch)(Self*, const char16_t* text, const char16_t* pattern);
    void(EFIAPI* StrLwr)(Self*, char16_t* text);
    void(EFIAPI* StrUpr)(Self*, char16_t* text);
    void* FatToStr;
    void* StrToFat;
    const char* SupportedLanguages;
};
