#pragma once

#include "forms/text/browser/application_object.h"

// Acts on a mouse action in the area of the controls, the help or the key legend. A modal page takes none.
EFI_STATUS HandleHotClick(ApplicationObject& application, ActionObject& action);
