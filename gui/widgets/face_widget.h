#pragma once

#include "gui/text/text_element.h"
#include "gui/widgets/look_widget.h"
#include "gui/widgets/widget_properties.h"

// What buttons and favourite entries share: a face with a picture and a text, and an icon beside it, all by look.
class CFaceWidget : public CLookWidget {
public:
    CTextElement& GetTextElement() const { return m_text; }
    CView& GetTextView() const { return m_text.GetView(); }

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_face; }
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void StoreHotFlag() override { StoreHotFlagAndLook(); }

protected:
    explicit CFaceWidget(CView& parent);

    // Subclasses take their own codes and pass the rest on.
    virtual void ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property);

    bool HasIcon() const;
    bool HasIconBesideText() const;

    // Each shows the text, and sizes the widget to it if the face sizes itself.
    void ShowTextAlone(std::u16string_view text);
    void ShowTextBesideIcon(std::u16string_view text);
    void ShowTextBelowIcon(std::u16string_view text);

    void ShowLook(Look look);
    // A pale form of the focused look, for the widget that last had the focus in its group.
    void ShowSelectedLook(Color textColor);
    void ShowIcon(Look look);

    CView& m_face;
    ICON_PLACEMENT m_iconPlacement = ICON_PLACEMENT_NONE;
    Color m_textBackColor = 0;

private:
    void WrapText(std::u16string_view text);
    void PlaceIconBesideText();

    CView& m_icon;
    CTextElement& m_text;
    int32_t m_textWidth = 200;
    Color m_focusedTextBackColor = 0;
    uint8_t m_faceAlpha = 255;
};
