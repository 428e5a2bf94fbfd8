#pragma once

#include "gui/base/geometry.h"
#include "platform/protocols/picture_ids.h"
#include "platform/uefi/types.h"

#include <optional>

class CView;

enum class Look { Normal, Focused, Disabled, Hover, HoverFocused };

inline constexpr size_t LOOK_COUNT = 5;

// A picture named by a firmware file or by a number in an image set. The file takes precedence.
struct ImageReference {
    std::optional<EFI_GUID> file = std::nullopt;
    EFI_GUID set = GUI_IMAGE_SET_GUID;
    uint16_t id = 0;

    bool IsSet() const { return file.has_value() || id != 0; }

    // Makes it the view's image and turns ShowImage on. Without a picture it does nothing and returns false.
    bool ShowOn(CView& view) const;
};

// What a widget shows in one look. A colour of 0 means that the look does not change it.
struct LookStyle {
    Color textColor = 0;
    Color backColor = 0;
    Color borderColor = 0;
    Color fillColor = 0;
    ImageReference image;
    ImageReference icon;
};
