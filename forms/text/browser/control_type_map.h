#pragma once

#include <memory>

#include "forms/text/control_base.h"

// Makes the control that shows a record and connects it to the application and the value cache.
// EFI_UNSUPPORTED for a record that no control shows.
EFI_STATUS CreateControl(const SETUP_CONTROL_RECORD& record, std::unique_ptr<ControlBase>& control);
