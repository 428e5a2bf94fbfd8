#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// The page under which the formsets added at run time are listed. The front end sets it.
extern uint16_t gDynamicPagesParent;

// The page that was on screen when its formset was removed; it is shown again when the formset returns.
extern bool gReselectPagePending;
extern EFI_HII_HANDLE gReselectPageHandle;
extern uint16_t gReselectPageFormId;

// Gives a formset added at run time its cache entries, its defaults and its pages in the front end.
void ExtendValueCachesForFormset(EFI_HII_HANDLE hiiHandle, uint32_t oldVariableCount);
