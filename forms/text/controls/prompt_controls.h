// The controls that show nothing but their prompt and act when it is chosen.
#pragma once

#include "forms/text/control_base.h"

class PromptControl : public ControlBase {
public:
    PromptControl() { SetAttributes(m_colors.valueForeground, m_colors.valueBackground); }

    EFI_STATUS Draw() override;
    size_t GetControlHeight() override;
};

// One of the exit choices on the engine's top page.
class CommandItemControl : public PromptControl {
public:
    EFI_STATUS HandleAction(ActionObject& action) override;
};

// An ACTION question: routes its configuration string and calls its driver.
class ActionControl : public PromptControl {
public:
    EFI_STATUS HandleAction(ActionObject& action) override;

private:
    EFI_STATUS RefreshPrompt();
};

// A RESET_BUTTON: loads the values of its default store.
class ResetButtonControl : public PromptControl {
public:
    EFI_STATUS HandleAction(ActionObject& action) override;
};
