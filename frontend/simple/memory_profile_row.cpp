// The drop-down that picks one of the profiles stored in the memory modules.

#include "frontend/board_info/board_info.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_layout.h"
#include "frontend/simple/simple_panels.h"
#include "frontend/texts.h"
#include "platform/protocols/system_info.h"
#include "platform/text.h"
#include "resources/strings/simple_mode.h"

namespace simple {
namespace {

// "Disabled" is always the last.
std::vector<EFI_STRING_ID> ProfileOptions() {
    // Without a provider the row offers only "Disabled". The result thus has at least one entry,
    // which UpdateMemoryProfileRow needs for its size() - 1.
    switch (gMemoryProfileProvider != nullptr ? gMemoryProfileProvider->GetState() : MEMORY_PROFILES_NONE) {
    case MEMORY_PROFILES_FIRST:
        return {STRING_MEMORY_PROFILE_1, STRING_MEMORY_PROFILE_DISABLED};
    case MEMORY_PROFILES_SECOND:
        return {STRING_MEMORY_PROFILE_2, STRING_MEMORY_PROFILE_DISABLED};
    case MEMORY_PROFILES_BOTH:
        return {STRING_MEMORY_PROFILE_1, STRING_MEMORY_PROFILE_2, STRING_MEMORY_PROFILE_DISABLED};
    default:
        return {STRING_MEMORY_PROFILE_DISABLED};
    }
}

void ShowChoice(UI_NODE& dropDown) {
    ITEM_CHOICE& choice = dropDown.Item.As<ITEM_CHOICE>();
    choice.TitleId = choice.OptionIds[choice.Choice];
    // Any other option is offered only when there is a provider, so the pointer is set here.
    if (choice.TitleId != STRING_MEMORY_PROFILE_DISABLED) {
        SetLabelText(STRING_MEMORY_PROFILE_VALUE, std::u16string(TextView(gMemoryProfileProvider->GetName())));
    } else {
        CopyLabelText(STRING_MEMORY_PROFILE_VALUE, STRING_MEMORY_PROFILE_DISABLED);
    }
    RefreshNode(dropDown);
}

} // namespace

void UpdateMemoryProfileRow(ProfileSource source) {
    UI_NODE& dropDown = Node(PROFILE_DROP_DOWN);
    ITEM_CHOICE& choice = dropDown.Item.As<ITEM_CHOICE>();
    choice.OptionIds = ProfileOptions();
    // The index of "Disabled": 2 when both profiles are there, 0 when there is none.
    const uint16_t disabled = choice.OptionIds.size() - 1;
    const bool asked = source == ProfileSource::Provider && disabled != 0;
    // A provider's choice past the end is shown as "Disabled": with one profile, a choice of 2 is
    // cut to 1. After the defaults were loaded the provider is not asked.
    choice.Choice = asked ? std::min<uint16_t>(gMemoryProfileProvider->GetChoice(), disabled) : disabled;
    ShowChoice(dropDown);
}

void MemoryProfileChanged(const NodeEvent& event) {
    gCurrentFocusInfo = &event.node;
    if (gMemoryProfileProvider != nullptr) {
        // The provider takes the choice before ShowChoice asks it for a name, so that the name can
        // be that of the new profile.
        gMemoryProfileProvider->SetChoice(event.node.Item.As<ITEM_CHOICE>().Choice);
    }
    ShowChoice(event.node);
}

} // namespace simple
