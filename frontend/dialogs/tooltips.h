#pragma once

// The hints of the tool buttons.

#include "platform/uefi/types.h"

struct NodeEvent;

// For the handler of a CONTENT_TOOL_BUTTON: shows the hint below the pointer as that enters the button and hides it as
// it leaves. True for those two events, which leave nothing else to do; false for a click.
bool HandleTooltipEvent(const NodeEvent& event, EFI_STRING_ID hint);

void HideTooltip();
