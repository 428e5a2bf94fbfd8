#pragma once

// The records of the setup data. tools/hii writes them at build time and the IFR parser at run time.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct EFI_IFR_OP_HEADER;
struct SETUP_CONTROL_RECORD;

// Every offset is counted from the first byte of the header. The page, variable, special-GUID and formset-id tables
// are a 32-bit count followed by that many 32-bit offsets: those of the pages from the header, the others from their
// own table. The position of an offset is the index of its record.
struct SETUP_DATA_HEADER {
    uint8_t Reserved0[20];
    EFI_GUID DynamicPagesGuid;
    uint32_t Reserved1;
    uint32_t ScreenStringsOffset;
    uint32_t PageTableOffset;
    uint32_t ControlAreaOffset;
    uint32_t VariableTableOffset;
    uint32_t PackageSizeTableOffset;
    uint32_t SpecialGuidTableOffset; // also the end of the package-size table
    uint32_t FormsetIdTableOffset;
};
static_assert(sizeof(SETUP_DATA_HEADER) == 68);

struct SETUP_SCREEN_STRINGS {
    uint8_t Reserved[8];
    EFI_STRING_ID TitleLine;
    EFI_STRING_ID VersionLine;
};
static_assert(sizeof(SETUP_SCREEN_STRINGS) == 12);

inline constexpr uint32_t PAGE_FLAG_NOT_IN_MENU = 0x01;
inline constexpr uint32_t PAGE_FLAG_MODAL = 0x10;
inline constexpr uint32_t PAGE_FLAG_DYNAMIC = 0x20; // its formset was added at run time
inline constexpr uint32_t PAGE_FLAG_STANDARD_MAP = 0x40;

inline constexpr uint16_t NO_PAGE = 0xFFFF;
inline constexpr uintptr_t PAGE_HANDLE_BEING_REMOVED = 0xFFFF;

// In the image the head is followed by ImageControlCount offsets into the control area.
struct SETUP_PAGE_HEAD {
    EFI_HII_HANDLE HiiHandle; // null: the formset is not present
    uint16_t FormsetIndex;
    uint16_t FormId;
    EFI_STRING_ID TitleLine; // the top line of the text-mode page; 0 for the engine's own
    EFI_STRING_ID Title;
    uint16_t PageId;
    uint16_t ParentPageId; // 0: a top-level page
    uint32_t Flags;
    uint32_t Reserved1;
    uint32_t ImageControlCount;

    bool IsBeingRemoved() const { return reinterpret_cast<uintptr_t>(HiiHandle) == PAGE_HANDLE_BEING_REMOVED; }
    void MarkBeingRemoved() { HiiHandle = reinterpret_cast<EFI_HII_HANDLE>(PAGE_HANDLE_BEING_REMOVED); }
};
static_assert(sizeof(SETUP_PAGE_HEAD) == 32);

// One form at run time. The forms engine owns the controls.
struct SETUP_PAGE_RECORD : SETUP_PAGE_HEAD {
    PoolArray<SETUP_CONTROL_RECORD*> Controls;
};

enum CONTROL_TYPE : uint16_t {
    CONTROL_TYPE_NONE = 0, // the record of a LOCKED or MODAL_TAG
    CONTROL_TYPE_REF = 1,
    CONTROL_TYPE_COMMAND_ITEM = 2,
    CONTROL_TYPE_TEXT = 3,
    CONTROL_TYPE_DATE = 4,
    CONTROL_TYPE_TIME = 5,
    CONTROL_TYPE_ONE_OF = 6,
    CONTROL_TYPE_SUBTITLE = 8,
    CONTROL_TYPE_INCONSISTENT_IF = 9,
    CONTROL_TYPE_CHECKBOX = 10,
    CONTROL_TYPE_NUMERIC = 11,
    CONTROL_TYPE_PASSWORD = 13,
    CONTROL_TYPE_MENU = 14,
    CONTROL_TYPE_ORDERED_LIST = 15,
    CONTROL_TYPE_STRING = 19,
    CONTROL_TYPE_NO_SUBMIT_IF = 22,
    CONTROL_TYPE_ACTION = 27,
    CONTROL_TYPE_RESET_BUTTON = 28,
    CONTROL_TYPE_RULE = 29,
    CONTROL_TYPE_CHECKBOX_GUID = 31,
};

inline constexpr uint32_t CONTROL_FLAG_VISIBLE = 0x01;
inline constexpr uint32_t CONTROL_FLAG_USER_ACCESS = 0x06; // a two-bit field
inline constexpr uint32_t CONTROL_USER_ACCESS_SHIFT = 1;
inline constexpr uint32_t CONTROL_FLAG_RESET_REQUIRED = 0x08;
inline constexpr uint32_t CONTROL_FLAG_READ_ONLY = 0x10;
inline constexpr uint32_t CONTROL_FLAG_CALLBACK = 0x20;
inline constexpr uint32_t CONTROL_FLAG_DEFAULT_EXPRESSION = 0x40;
inline constexpr uint32_t CONTROL_REFRESH_TICKS = 0xFF00; // timer ticks between two refreshes, 0 for none
inline constexpr uint32_t CONTROL_REFRESH_TICKS_SHIFT = 8;
inline constexpr uint32_t CONTROL_FLAG_REFRESH_ID = 0x10000;
inline constexpr uint32_t CONTROL_FLAG_VALUE_EXPRESSIONS = 0x20000;

// One question or statement. Behind the record lie its manufacturing default, its standard default and
// ExtraDefaultCount pairs of a 16-bit default id and a value, every value Width bytes wide.
struct SETUP_CONTROL_RECORD {
    EFI_HII_HANDLE HiiHandle;
    uint32_t VariableIndex;
    uint16_t QuestionId; // of a RULE: the rule id
    EFI_STRING_ID DevicePath;
    uint8_t ExtraDefaultCount;
    uint8_t Reserved0;
    uint16_t TargetQuestionId;
    CONTROL_TYPE Type;
    uint16_t PageId;
    uint16_t TargetPageId;  // NO_PAGE unless the control is a REF
    uint16_t ScratchOffset; // of the value, in a variable with VARIABLE_FLAG_SCRATCH
    uint32_t Flags;
    EFI_STRING_ID Help;
    uint16_t Reserved2;
    uint16_t SkippedOpcodes;
    uint16_t Reserved3;
    union {
        const EFI_IFR_OP_HEADER* Opcode; // null for the record of a check
        uint64_t OpcodeOffset;           // in the image: counted from the start of the forms package, 0 for none
    };
    union {
        const EFI_IFR_OP_HEADER* Condition; // the outermost enclosing condition
        int64_t ConditionOffset; // in the image: counted from the opcode, or without one from the package start
    };
    uint16_t DeclaredWidth; // equal to Width and never read
    uint16_t Width;         // of the defaults; 0 when the question has none
    EFI_STRING_ID Prompt;
    uint16_t Reserved4;

    std::span<uint8_t> MfgDefault() { return {reinterpret_cast<uint8_t*>(this + 1), Width}; }
    std::span<uint8_t> StdDefault() { return {MfgDefault().data() + Width, Width}; }
    std::span<uint8_t> ExtraDefaults() { return {StdDefault().data() + Width, ExtraDefaultsSize()}; }
    std::span<const uint8_t> MfgDefault() const { return {reinterpret_cast<const uint8_t*>(this + 1), Width}; }
    std::span<const uint8_t> StdDefault() const { return {MfgDefault().data() + Width, Width}; }
    std::span<const uint8_t> ExtraDefaults() const { return {StdDefault().data() + Width, ExtraDefaultsSize()}; }

    size_t ExtraDefaultsSize() const { return (sizeof(uint16_t) + Width) * ExtraDefaultCount; }
    size_t RecordSize() const { return sizeof(*this) + 2 * size_t{Width} + ExtraDefaultsSize(); }
};
static_assert(sizeof(SETUP_CONTROL_RECORD) == 64);
static_assert(offsetof(SETUP_CONTROL_RECORD, Flags) == 28 && offsetof(SETUP_CONTROL_RECORD, Opcode) == 40);

inline constexpr uint32_t VARIABLE_FLAG_NEVER_WRITTEN = 0x02;
inline constexpr uint32_t VARIABLE_FLAG_READ_FROM_CACHE = 0x04;
inline constexpr uint32_t VARIABLE_FLAG_EFI_VARSTORE = 0x1000;
inline constexpr uint32_t VARIABLE_FLAG_NAME_VALUE = 0x2000;
inline constexpr uint32_t VARIABLE_FLAG_SCRATCH = 0x4000; // holds the values of a formset's questions without storage

inline constexpr uint32_t RESET_MARKER_VARSTORE_ID = 0xF017;
inline constexpr size_t VARIABLE_NAME_CAPACITY = 40; // characters, the terminator included

struct SETUP_VARIABLE_RECORD {
    EFI_GUID Guid;
    char16_t Name[VARIABLE_NAME_CAPACITY];
    uint32_t Attributes; // 0 stands for non-volatile with boot-service and run-time access
    uint32_t VarStoreId;
    uint32_t Flags;
    EFI_STRING_ID NameId; // of a name/value variable
    uint16_t Reserved0;
    EFI_HII_HANDLE HiiHandle; // null until a formset binds the variable
    uint16_t Size;
    uint8_t Reserved1[6];
};
static_assert(sizeof(SETUP_VARIABLE_RECORD) == 128 && offsetof(SETUP_VARIABLE_RECORD, HiiHandle) == 112);

struct FORMSET_ID_RECORD {
    EFI_GUID Guid;
    uint16_t Class;
    uint16_t Subclass;

    bool operator==(const FORMSET_ID_RECORD&) const = default;
};
static_assert(sizeof(FORMSET_ID_RECORD) == 20);

// Entry i belongs to formset-id record i + 1.
struct PACKAGE_SIZE_ENTRY {
    uint32_t PackageLength;
    uint32_t Reserved;
};
static_assert(sizeof(PACKAGE_SIZE_ENTRY) == 8);

inline constexpr uint8_t SPECIAL_FLAG_HAS_TYPE = 0x01;
inline constexpr uint8_t SPECIAL_FLAG_LAUNCH_FV_FILE = 0x02;
inline constexpr uint8_t SPECIAL_FLAG_LAUNCH_PATH = 0x04;
inline constexpr uint8_t SPECIAL_FLAG_NOTIFY_OWNER = 0x08;

// A control is special when its condition tests a question stored under this GUID.
struct SPECIAL_GUID_RECORD {
    EFI_GUID Guid;
    char16_t Paths[40]; // separated by '|'
    uint8_t Flags;
    uint8_t Reserved[3];
    uint32_t Type; // a SPECIAL_CONTROL_* value, with SPECIAL_FLAG_HAS_TYPE
};
static_assert(sizeof(SPECIAL_GUID_RECORD) == 104);
