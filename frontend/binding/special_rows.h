// Some special controls are templates that stand for a list: of boot options, drives, drivers or other drivers' pages.
#pragma once

#include "core/setup_data/records.h"
#include "forms/controls/control_copy.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One entry of such a list. The texts, where they are set, take the place of those of the copy.
struct ExpandedControl {
    ControlCopy copy;
    const SETUP_CONTROL_RECORD* origin;
    uint16_t entry;
    std::optional<std::u16string> prompt{};
    std::optional<std::u16string> help{};
};

bool IsSpecialTemplate(const SETUP_CONTROL_RECORD& control);

// The entries as they are now, without the disabled and hidden ones.
std::vector<std::shared_ptr<ExpandedControl>> ExpandSpecialControl(const SETUP_CONTROL_RECORD& control);

// Makes the page that lists the formsets added at run time their parent, in gDynamicPagesParent and in their records.
void AdoptDynamicPages();
