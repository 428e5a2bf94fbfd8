#include "gui/widgets/titled_image.h"

#include "gui/base/screen_scale.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

namespace {

constexpr int32_t TITLE_FONT_SIZE = 9;
constexpr int32_t INITIAL_TITLE_WIDTH = 50;
constexpr int32_t CENTERING_CORRECTION = 3;

} // namespace

CTitledImage::CTitledImage(CView& parent) : CImageView(parent), m_title(CreateObject<CTextElement>(m_base)) {}

void CTitledImage::ApplyProperties(PropertyList properties) {
    CImageView::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_TITLE_X) {
            m_titlePosition.x = value.AsInt();
        } else if (code == PROP_TITLE_Y) {
            m_titlePosition.y = value.AsInt();
        }
    }

    // A size from the properties has been scaled already.
    m_title.SetFontSize(GetFont().size != 0 ? GetFont().size : ScaleY(TITLE_FONT_SIZE));
    CView& title = m_title.GetView();
    ApplyBackColor(title, Style(Look::Normal).backColor);
    title.SetAutoSizeEnabled(true);
    title.SetWidth(INITIAL_TITLE_WIDTH);
    title.SetForeColor(WIDGET_WHITE);
}

void CTitledImage::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (!GetValue().HasValue()) {
        return;
    }
    m_title.SetText(GetValue().AsText());

    CView& title = m_title.GetView();
    const CView& inner = GetInnerView();
    if (m_titlePosition == CENTERED) {
        title.SetPosition((inner.Width() - CENTERING_CORRECTION) / 2 - title.Width() / 2,
                          inner.Height() / 2 - title.Height() / 2);
    } else {
        title.SetPosition(m_titlePosition.x, m_titlePosition.y);
    }
}
