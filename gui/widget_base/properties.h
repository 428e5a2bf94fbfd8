#pragma once

#include "gui/base/geometry.h"
#include "platform/uefi/types.h"

#include <span>

// The codes that every widget understands. Widget classes declare their own as further `PropertyCode` constants.
using PropertyCode = uint32_t;

enum : PropertyCode {
    PROP_X = 301,
    PROP_Y = 302,
    PROP_WIDTH = 303,
    PROP_HEIGHT = 304,
    PROP_TEXT_COLOR = 305,
    PROP_BACK_COLOR = 306,
    PROP_FONT = 309,
    PROP_FONT_SIZE = 310,
    PROP_TEXT_ALIGN = 312,
    PROP_IMAGE = 313, // the PROP_IMAGE codes without SET or ID name a firmware file
    PROP_TEXT_COLOR_FOCUSED = 314,
    PROP_TEXT_COLOR_DISABLED = 315,
    PROP_TEXT_COLOR_HOVER = 316,
    PROP_TEXT_COLOR_HOVER_FOCUSED = 317,
    PROP_MARGIN_X = 322,
    PROP_MARGIN_Y = 323,
    PROP_IMAGE_FOCUSED = 324,
    PROP_IMAGE_HOVER = 326,
    PROP_IMAGE_HOVER_FOCUSED = 327,
    PROP_ALPHA = 329,
    PROP_AUTO_HEIGHT = 330,
    PROP_AUTO_WIDTH = 331,
    PROP_AUTO_SIZE = 332,
    PROP_FOCUSABLE = 335,
    PROP_BACK_COLOR_FOCUSED = 336,
    PROP_BACK_COLOR_HOVER = 337,
    PROP_BACK_COLOR_HOVER_FOCUSED = 338,
    PROP_BACK_COLOR_DISABLED = 339,
    PROP_ORIENTATION = 340,
    PROP_EXTRA_LENGTH = 341,
    PROP_BOX_MARGIN_X = 342,
    PROP_BOX_MARGIN_Y = 343,
    PROP_BOX_SPACING_X = 344,
    PROP_BOX_SPACING_Y = 345,
    PROP_LIST_START = 346,
    PROP_LIST_SPACING = 347,
    PROP_HOT_TRACK = 366,
    PROP_IMAGE_SET = 367, // every image and icon set starts as GUI_IMAGE_SET_GUID
    PROP_IMAGE_SET_FOCUSED = 368,
    PROP_IMAGE_SET_HOVER = 370,
    PROP_IMAGE_SET_HOVER_FOCUSED = 371,
    PROP_IMAGE_ID = 372,
    PROP_IMAGE_ID_FOCUSED = 373,
    PROP_IMAGE_ID_HOVER = 375,
    PROP_IMAGE_ID_HOVER_FOCUSED = 376,
    PROP_ICON_SET = 377,
    PROP_ICON_SET_FOCUSED = 378,
    PROP_ICON_SET_HOVER = 379,
    PROP_ICON_SET_HOVER_FOCUSED = 380,
    PROP_ICON_SET_DISABLED = 381,
    PROP_ICON_ID = 382,
    PROP_ICON_ID_FOCUSED = 383,
    PROP_ICON_ID_HOVER = 384,
    PROP_ICON_ID_HOVER_FOCUSED = 385,
    PROP_ICON_ID_DISABLED = 386,
    PROP_DRAW_FILL = 393,
    PROP_DRAW_BORDER = 394,
    PROP_DRAW_GLOW = 395,
    PROP_KEY_TO_NEXT = 409,
    PROP_BORDER_COLOR = 1000,
    PROP_BORDER_COLOR_FOCUSED = 1001,
    PROP_BORDER_COLOR_DISABLED = 1002,
    PROP_BORDER_COLOR_HOVER = 1003,
    PROP_BORDER_COLOR_HOVER_FOCUSED = 1004,
    PROP_FILL_COLOR = 1005,
    PROP_FILL_COLOR_FOCUSED = 1006,
    PROP_FILL_COLOR_DISABLED = 1007,
    PROP_FILL_COLOR_HOVER = 1008,
    PROP_FILL_COLOR_HOVER_FOCUSED = 1009,
    PROP_SELECTED_TEXT_COLOR = 1024,
};

// A number (which includes colours, flags, ids and alignments), a GUID, or a pointer to a record that outlives the
// list. Read as a kind that it is not, it gives zero.
class PropertyValue {
public:
    constexpr PropertyValue(int64_t number = 0) : m_number(number), m_kind(Kind::Number) {}
    constexpr PropertyValue(const EFI_GUID& guid) : m_guid(guid), m_kind(Kind::Guid) {}
    template <typename T>
    constexpr PropertyValue(const T* record) : m_record(record), m_kind(Kind::Record) {}

    constexpr int32_t AsInt() const { return m_kind == Kind::Number ? static_cast<int32_t>(m_number) : 0; }
    constexpr bool AsBool() const { return AsInt() != 0; }
    constexpr uint8_t AsByte() const { return static_cast<uint8_t>(AsInt()); }
    constexpr uint16_t AsId() const { return static_cast<uint16_t>(AsInt()); }
    constexpr Color AsColor() const { return static_cast<Color>(AsInt()); }
    constexpr Alignment AsAlignment() const { return static_cast<Alignment>(AsByte()); }
    constexpr EFI_GUID AsGuid() const { return m_kind == Kind::Guid ? m_guid : EFI_GUID{}; }
    template <typename T>
    const T* AsRecord() const {
        return m_kind == Kind::Record ? static_cast<const T*>(m_record) : nullptr;
    }

private:
    enum class Kind : uint8_t { Number, Guid, Record };

    union {
        int64_t m_number;
        EFI_GUID m_guid;
        const void* m_record;
    };
    Kind m_kind;
};

// For example `{PROP_WIDTH, 200}` or `{PROP_FONT, guid}`. Pixel values have been scaled before a widget sees them.
struct PROPERTY_LIST_ENTRY {
    PropertyCode Code = 0;
    PropertyValue Value;
};

// Applied in order, so that a later entry overrides an earlier one. Widgets do not keep the list.
using PropertyList = std::span<const PROPERTY_LIST_ENTRY>;
