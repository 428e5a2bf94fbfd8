// The screen of the simple mode, and the nodes of it that its panels fill and change.
#pragma once

#include "frontend/nodes/layout.h"

namespace simple {

inline constexpr NodeName OUTER_RING{45062, 47110};
inline constexpr NodeName INNER_RING{45063, 47111};
inline constexpr NodeName TEMPERATURE_GRAPH{45089, 47137};
inline constexpr NodeName DIMM_LINES{45099, 47147};
inline constexpr NodeName PROFILE_DROP_DOWN{45111, 47159};
inline constexpr NodeName PORT_LINES{45115, 47163};
inline constexpr NodeName FAN_LIST{45134, 47178};
inline constexpr NodeName FAN_GRAPH{45141, 47185};
inline constexpr NodeName TUNING_PAGE{45146, 47190};
inline constexpr NodeName TUNING_EMBLEM{45149, 47193};
inline constexpr NodeName TUNING_BARS{45153, 47197};
inline constexpr NodeName TUNING_BUTTON{45163, 47207};
inline constexpr NodeName BOOT_PAGE{45166, 47210};
inline constexpr NodeName BOOT_LIST{45170, 47214};

inline constexpr uint16_t TEMPERATURE_FULL_SCALE = 100;

// In design units.
inline constexpr int16_t FAN_CURVE_WIDTH = 236;
inline constexpr int16_t FAN_CURVE_HEIGHT = 143;
inline constexpr int16_t BOOT_LIST_WIDTH = 256;

// The boot page lies below the tuning page, or takes its place as well.
inline constexpr int16_t TUNING_PAGE_HEIGHT = 228;

struct BootPageGeometry {
    int16_t y;
    int16_t height;
    int16_t listHeight;
};

inline constexpr BootPageGeometry BOOT_PAGE_NORMAL = {230, 311, 245};
inline constexpr BootPageGeometry BOOT_PAGE_ENLARGED = {0, 541, 473};

// Builds gSimpleModeTree, without the nodes of which there is one for each slot, port, fan or boot option.
void BuildSimpleModeTree();

UI_NODE& Node(NodeName name);

// Gives one of the driver's strings a new text, and updates the labels that show it.
void SetLabelText(EFI_STRING_ID id, const std::u16string& text);
// As above, with each language's own text of `source`, so that the label follows a change of language.
void CopyLabelText(EFI_STRING_ID id, EFI_STRING_ID source);

} // namespace simple
