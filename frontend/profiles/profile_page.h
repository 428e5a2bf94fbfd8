// The tool that saves settings profiles to a USB drive and loads them.
#pragma once

#include "platform/protocols/setup_services.h"

struct UI_NODE;

// Scans the file systems and builds the page in place of an earlier one. Null when no USB drive is present.
// The caller runs the page modally; it ends with EndModalDialog.
UI_NODE* OpenProfileFileDialog(PROFILE_SERIALIZER serializer);
