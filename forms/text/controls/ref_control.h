#pragma once

#include "forms/text/control_base.h"

// A REF: a prompt behind a pointer, which opens another page or runs a special control.
class RefControl : public ControlBase {
public:
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    size_t GetControlHeight() override;

private:
    void Follow();
};
