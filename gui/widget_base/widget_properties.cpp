// The property codes that every widget understands.

#include "gui/widget_base/widget.h"

namespace {

constexpr PropertyCode NO_CODE = 0;

// The codes that fill the style of one look.
struct LookCodes {
    Look look;
    PropertyCode textColor, backColor, borderColor, fillColor;
    PropertyCode imageFile, imageSet, imageId;
    PropertyCode iconSet, iconId;
};

// clang-format off
constexpr LookCodes LOOK_CODES[] = {
    {Look::Normal,
     PROP_TEXT_COLOR, PROP_BACK_COLOR, PROP_BORDER_COLOR, PROP_FILL_COLOR,
     PROP_IMAGE, PROP_IMAGE_SET, PROP_IMAGE_ID,
     PROP_ICON_SET, PROP_ICON_ID},
    {Look::Focused,
     PROP_TEXT_COLOR_FOCUSED, PROP_BACK_COLOR_FOCUSED, PROP_BORDER_COLOR_FOCUSED, PROP_FILL_COLOR_FOCUSED,
     PROP_IMAGE_FOCUSED, PROP_IMAGE_SET_FOCUSED, PROP_IMAGE_ID_FOCUSED,
     PROP_ICON_SET_FOCUSED, PROP_ICON_ID_FOCUSED},
    {Look::Disabled,
     PROP_TEXT_COLOR_DISABLED, PROP_BACK_COLOR_DISABLED, PROP_BORDER_COLOR_DISABLED, PROP_FILL_COLOR_DISABLED,
     NO_CODE, NO_CODE, NO_CODE,
     PROP_ICON_SET_DISABLED, PROP_ICON_ID_DISABLED},
    {Look::Hover,
     PROP_TEXT_COLOR_HOVER, PROP_BACK_COLOR_HOVER, PROP_BORDER_COLOR_HOVER, PROP_FILL_COLOR_HOVER,
     PROP_IMAGE_HOVER, PROP_IMAGE_SET_HOVER, PROP_IMAGE_ID_HOVER,
     PROP_ICON_SET_HOVER, PROP_ICON_ID_HOVER},
    {Look::HoverFocused,
     PROP_TEXT_COLOR_HOVER_FOCUSED, PROP_BACK_COLOR_HOVER_FOCUSED, PROP_BORDER_COLOR_HOVER_FOCUSED,
     PROP_FILL_COLOR_HOVER_FOCUSED,
     PROP_IMAGE_HOVER_FOCUSED, PROP_IMAGE_SET_HOVER_FOCUSED, PROP_IMAGE_ID_HOVER_FOCUSED,
     PROP_ICON_SET_HOVER_FOCUSED, PROP_ICON_ID_HOVER_FOCUSED},
};
// clang-format on

void ApplyColorsAndIcon(const LookCodes& codes, const PROPERTY_LIST_ENTRY& property, LookStyle& style) {
    if (property.Code == codes.textColor) {
        style.textColor = property.Value.AsColor();
    } else if (property.Code == codes.backColor) {
        style.backColor = property.Value.AsColor();
    } else if (property.Code == codes.borderColor) {
        style.borderColor = property.Value.AsColor();
    } else if (property.Code == codes.fillColor) {
        style.fillColor = property.Value.AsColor();
    } else if (property.Code == codes.iconSet) {
        style.icon.set = property.Value.AsGuid();
    } else if (property.Code == codes.iconId) {
        style.icon.id = property.Value.AsId();
    }
}

// The view is given each picture as it is named. Whether it shows one is up to the widget class.
void ApplyImage(const LookCodes& codes, const PROPERTY_LIST_ENTRY& property, ImageReference& image, CView& view) {
    if (property.Code == codes.imageFile) {
        image.file = property.Value.AsGuid();
        view.SetImageResource(*image.file, 0);
        return;
    }
    if (property.Code == codes.imageSet) {
        image.set = property.Value.AsGuid();
    } else if (property.Code == codes.imageId) {
        image.id = property.Value.AsId();
    } else {
        return;
    }
    if (image.id != 0) {
        view.SetImageResource(image.set, image.id);
    }
}

// clang-format off
void ApplyViewProperty(const PROPERTY_LIST_ENTRY& property, CView& view)
{
    const PropertyValue& value = property.Value;
    switch (property.Code) {
    case PROP_X:           view.SetX(value.AsInt()); break;
    case PROP_Y:           view.SetY(value.AsInt()); break;
    case PROP_WIDTH:       view.SetWidth(value.AsInt()); break;
    case PROP_HEIGHT:      view.SetHeight(value.AsInt()); break;
    case PROP_MARGIN_X:    view.SetMarginX(value.AsInt()); break;
    case PROP_MARGIN_Y:    view.SetMarginY(value.AsInt()); break;
    case PROP_TEXT_COLOR:  view.SetForeColor(value.AsColor()); break;
    case PROP_BACK_COLOR:  view.SetBackColor(value.AsColor()); break;
    case PROP_ALPHA:       view.SetAlpha(value.AsByte()); break;
    case PROP_AUTO_HEIGHT: view.SetAutoHeight(value.AsBool()); break;
    case PROP_AUTO_WIDTH:  view.SetAutoWidth(value.AsBool()); break;
    case PROP_AUTO_SIZE:   view.SetAutoSizeEnabled(value.AsBool()); break;
    case PROP_FOCUSABLE:   view.SetFocusable(value.AsBool()); break;
    case PROP_HOT_TRACK:   view.SetHotTrack(value.AsBool()); break;
    case PROP_DRAW_FILL:   view.SetDrawFill(value.AsBool()); break;
    case PROP_DRAW_BORDER: view.SetDrawBorder(value.AsBool()); break;
    case PROP_DRAW_GLOW:   view.SetDrawGlow(value.AsBool()); break;
    case PROP_KEY_TO_NEXT: view.SetKeyToNext(value.AsBool()); break;
    }
}

} // namespace

void CWidget::ApplyOwnProperty(const PROPERTY_LIST_ENTRY& property)
{
    const PropertyValue& value = property.Value;
    switch (property.Code) {
    case PROP_MARGIN_X:            SetInnerInsetX(value.AsInt()); break;
    case PROP_MARGIN_Y:            SetInnerInsetY(value.AsInt()); break;
    case PROP_FONT:                m_font.id = value.AsGuid(); break;
    case PROP_FONT_SIZE:           m_font.size = value.AsInt(); break;
    case PROP_TEXT_ALIGN:          m_textAlignment = value.AsAlignment(); break;
    case PROP_SELECTED_TEXT_COLOR: m_selectedTextColor = value.AsColor(); break;
    case PROP_ORIENTATION:         m_container.orientation = value.AsInt(); break;
    case PROP_EXTRA_LENGTH:        m_container.extraLength = value.AsInt(); break;
    case PROP_BOX_MARGIN_X:        m_container.boxMargin.x = value.AsInt(); break;
    case PROP_BOX_MARGIN_Y:        m_container.boxMargin.y = value.AsInt(); break;
    case PROP_BOX_SPACING_X:       m_container.boxSpacing.x = value.AsInt(); break;
    case PROP_BOX_SPACING_Y:       m_container.boxSpacing.y = value.AsInt(); break;
    case PROP_LIST_START:          m_container.listStart = value.AsInt(); break;
    case PROP_LIST_SPACING:        m_container.listSpacing = value.AsInt(); break;
    }
}
// clang-format on

void CWidget::ApplyProperties(PropertyList properties) {
    m_font.id.reset();
    for (const Look look : {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused}) {
        Style(look).image.file.reset();
    }

    for (const PROPERTY_LIST_ENTRY& property : properties) {
        if (property.Code == NO_CODE) {
            continue;
        }
        ApplyViewProperty(property, GetView());
        ApplyOwnProperty(property);
        for (const LookCodes& codes : LOOK_CODES) {
            ApplyColorsAndIcon(codes, property, Style(codes.look));
            ApplyImage(codes, property, Style(codes.look).image, GetView());
        }
    }
}
