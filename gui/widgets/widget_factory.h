#pragma once

#include "gui/widget_base/widget.h"
#include "gui/widgets/widget_types.h"

// Makes a widget under `parent`, which owns it. Null for an unknown type and for WIDGET_TYPE_PLAIN_VIEW.
CWidget* CreateWidget(uint32_t type, CView& parent);
