#include "gui/widgets/list_row.h"

#include "core/text/key_map.h"
#include "gui/widgets/look_widget.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t RIGHT_INSET = 10;
constexpr Color CHOSEN_ALPHA = 0x24000000;
constexpr Color RGB_MASK = 0x00FFFFFF;

} // namespace

CListRowLabel::CListRowLabel(CView& parent, int32_t width) : CTextLabel(parent) {
    SetClassTag(TAG);
    GetView().SetSize(width, 0);
    GetView().SetHasContent(false);
    GetView().SetFocusable(true);
    GetTextElement().SetWordWrap(false);
    // The row is taller than its line, and the highlight fills the whole row: the line stands in its middle.
    GetTextElement().SetVerticalAlign(ALIGN_CENTER);
    GetTextElement().SetWidthReduction(RIGHT_INSET);
    GetTextView().SetForeColor(WIDGET_WHITE);
}

void CListRowLabel::ApplyProperties(PropertyList properties) {
    CTextLabel::ApplyProperties(properties);
    GetTextView().SetAutoHeight(true);
    GetTextView().SetWidth(GetView().GetParent()->Width());
}

void CListRowLabel::SetChosenMark(Color textColor) {
    if (std::exchange(m_chosenTextColor, textColor) != textColor) {
        UpdateLook();
    }
}

void CListRowLabel::UpdateLook() {
    CTextLabel::UpdateLook();
    if (m_chosenTextColor != 0 && GetLook() == Look::Normal) {
        ApplyForeColor(GetTextView(), m_chosenTextColor);
        ReplaceBackColor(GetView(), CHOSEN_ALPHA | (Style(Look::Focused).backColor & RGB_MASK));
    }
}

void CListRowLabel::Activate() {
    if (m_onActivate) {
        m_onActivate();
    }
}

void CListRowLabel::OnClick(const MouseEvent& event) {
    if (!event.endsDoubleClick) {
        Activate();
    }
}

void CListRowLabel::OnSetFocus() {
    SetFocused(true);
    UpdateLook();
}

bool CListRow::HandleKey(uint32_t action) {
    return action != ACTION_NEXT_FIELD && HandleKeyWithActivate(action);
}
