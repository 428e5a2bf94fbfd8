#include "core/text/text_colors.h"

TEXT_COLORS gDefaultTextColors = {
    .pageBackground = TEXT_ON_LIGHT_GRAY,
    .pageForeground = TEXT_DARK_GRAY,
    .selectedMenuBackground = TEXT_ON_LIGHT_GRAY,
    .selectedMenuForeground = TEXT_BLUE,
    .focusedBackground = TEXT_ON_LIGHT_GRAY,
    .focusedForeground = TEXT_WHITE,
    .valueBackground = TEXT_ON_LIGHT_GRAY,
    .valueForeground = TEXT_BLUE,
    .promptBackground = TEXT_ON_LIGHT_GRAY,
    .focusedPromptForeground = TEXT_WHITE,
    .promptForeground = TEXT_BLUE,
    .fieldBackground = TEXT_ON_BLUE,
    .editingForeground = TEXT_WHITE,
    .popupForeground = TEXT_WHITE,
    .popupBackground = TEXT_ON_BLUE,
};

EFI_STATUS GetDefaultTextColors(TEXT_COLORS& colors) {
    colors = gDefaultTextColors;
    return EFI_SUCCESS;
}
