// The selector of the system-tuning profile.

#include "frontend/board_info/board_info.h"
#include "frontend/board_info/tuning_profile.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/simple/simple_layout.h"
#include "frontend/simple/simple_panels.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/widgets/image_switch.h"
#include "resources/strings/simple_mode.h"

namespace simple {
namespace {

struct ProfileLook {
    EFI_STRING_ID name;
    Color color;
};

constexpr ProfileLook PROFILE_LOOKS[TUNING_PROFILE_COUNT] = {
    {STRING_TUNING_POWER_SAVING, 0xFF6CE55A},
    {STRING_TUNING_NORMAL, theme::TEXT},
    {STRING_TUNING_OPTIMAL, 0xFFFF0037},
    {STRING_TUNING_CUSTOMIZED, theme::ACCENT},
};

// The arrows pass over the user's own settings, which only the board can report.
constexpr uint8_t LAST_PRESET = gBoardInfoProvider.TuningProfileOptionCount - 1;

struct TuningState {
    uint8_t choice = TUNING_PROFILE_NORMAL;
    bool arrowsUsed = false;
    std::optional<uint8_t> shown;
};

TuningState gTuning;

void ShowName(const ProfileLook& profile) {
    UI_NODE& button = Node(TUNING_BUTTON);
    button.Item.TextId = profile.name;
    for (const Look look : {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused}) {
        button.Widget()->Style(look).textColor = profile.color;
    }
    UpdateNodeValueText(button);
    button.Widget()->UpdateLook();
}

void ShowPictures(uint8_t profile, bool animated) {
    auto& emblem = *Node(TUNING_EMBLEM).WidgetAs<CImageSwitch>();
    auto& bars = *Node(TUNING_BARS).WidgetAs<CImageSwitch>();
    emblem.SetImageId(PICTURE_TUNING_EMBLEMS + profile);
    bars.SetImageId(PICTURE_TUNING_BARS + profile);
    if (animated) {
        bars.SetGrow(true);
        bars.Animate();
        emblem.Animate();
        // The first frame must show the new pictures at their start, not at their place.
        CGuiApplication::GetInstance().ServeRequest(APP_EVENT_ANIMATE);
    }
}

void ChooseWithArrow(uint8_t choice) {
    gTuning.choice = choice;
    gTuning.arrowsUsed = true;
    ShowTuningProfile();
}

} // namespace

void InitTuningPanel() {
    gTuning = {};
    ReadTuningProfileChoice();
}

void ReadTuningProfileChoice() {
    SyncMemoryProfileFromTuning();
    gTuning.choice = std::min<uint8_t>(GetTuningProfileChoice().value_or(gTuning.choice), TUNING_PROFILE_COUNT - 1);
}

void ShowTuningProfile() {
    if (std::exchange(gTuning.shown, gTuning.choice) != gTuning.choice) {
        ShowName(PROFILE_LOOKS[gTuning.choice]);
        ShowPictures(gTuning.choice, gTuning.arrowsUsed);
    }
}

void PreviousTuningProfile() {
    ChooseWithArrow(gTuning.choice > 0 ? gTuning.choice - 1 : LAST_PRESET);
}

void NextTuningProfile() {
    ChooseWithArrow(gTuning.choice < LAST_PRESET ? gTuning.choice + 1 : 0);
}

void CommitTuningProfile() {
    SetTuningProfileChoice(gTuning.choice);
}

} // namespace simple
