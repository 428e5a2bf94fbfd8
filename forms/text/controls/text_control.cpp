#include "forms/text/controls/text_control.h"

#include <algorithm>

#include "core/text/text_layout.h"
#include "forms/ifr/opcodes.h"

PoolString TextControl::GetSecondText() const {
    return GetString(IsOpcode(m_record.Opcode, EFI_IFR_TEXT_OP) ? ReadOpcode<EFI_IFR_TEXT>(m_record.Opcode).TextTwo
                                                                : 0);
}

EFI_STATUS TextControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (!EFI_ERROR(status)) {
        DrawText(m_left, PromptColumns(), TextView(GetPrompt()), Attribute());
        DrawText(ValueColumn(), ValueColumns(), TextView(GetSecondText()), Attribute());
        MarkRowsDirty();
    }
    return status;
}

// The texts are fetched for every draw, so a refresh has only to ask for one.
EFI_STATUS TextControl::HandleAction(ActionObject& action) {
    return action.IsTimer() && CountDownRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

size_t TextControl::GetControlHeight() {
    return std::max(PromptHeight(), CountWrappedLines(TextView(GetSecondText()), ValueColumns()));
}
