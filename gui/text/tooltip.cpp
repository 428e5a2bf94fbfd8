#include "gui/text/tooltip.h"

#include "gui/base/screen_scale.h"

namespace {

constexpr int32_t TEXT_INSET = 3;
constexpr int32_t INITIAL_SIZE = 100;
constexpr int32_t FONT_SIZE = 12;
constexpr Color TEXT_COLOR = 0xFF000000;
constexpr Color BACK_COLOR = 0xFFFFFFFF;

} // namespace

CTooltip::CTooltip(CView& parent) : CUIObject(parent), m_text(CreateObject<CTextElement>(GetView())) {
    m_text.SetFontSize(ScaleY(FONT_SIZE));
    m_text.GetView().SetForeColor(TEXT_COLOR);
    m_text.GetView().SetAutoHeight(true);

    CView& view = GetView();
    view.SetAutoHeight(true);
    view.SetSize(INITIAL_SIZE, INITIAL_SIZE);
    view.SetBackColor(BACK_COLOR);
    view.SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
    m_text.SetText(text);
    CView& textView = m_text.GetView();
    textView.SetPosition(TEXT_INSET, TEXT_INSET);
    GetView().SetSize(textView.Width() + 2 * TEXT_INSET, textView.Height() + 2 * TEXT_INSET);
}

void CTooltip::OnXChanged() {
    m_text.GetView().SetX(TEXT_INSET);
}

void CTooltip::OnYChanged() {
    m_text.GetView().SetY(TEXT_INSET);
}

void CTooltip::OnWidthChanged() {
    m_text.GetView().SetWidth(GetView().Width() - 2 * TEXT_INSET);
}
