#pragma once

#include "core/strings/hii_strings.h"
#include "gui/text/text_element.h"
#include "gui/widgets/look_widget.h"
#include "gui/widgets/widget_properties.h"
#include "platform/uefi/types.h"

// A two-way switch: on is the left half, off the right. Its value is one byte. It reports WIDGET_EVENT_CLICK with the
// wanted value as a uint32_t, and changes only when its owner sets that value.
class CSlideSwitch final : public CLookWidget {
public:
    explicit CSlideSwitch(CView& parent);

    bool IsOn() const { return m_on; }
    void Toggle();

    void ApplyProperties(PropertyList properties) override;
    // The picture follows with the next update of the look.
    void SetValue(TypedValue value) override;
    CView* GetContentView() override { return &m_face; }
    void Activate() override { Toggle(); }
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override { return HandleKeyWithActivate(action); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    struct Pictures {
        ImageReference on;
        ImageReference off;
    };

    Pictures& PicturesOf(Look look) { return m_pictures[static_cast<size_t>(look)]; }
    void ApplyPictureProperty(const PROPERTY_LIST_ENTRY& property);
    bool ShowPictureOf(Look look);
    void NameLabels(EFI_STRING_ID onText, EFI_STRING_ID offText);

    CView& m_face;
    CTextElement& m_leftLabel;
    CTextElement& m_rightLabel;
    std::array<Pictures, LOOK_COUNT> m_pictures;
    uint8_t m_labelMode = SWITCH_LABELS_ON_OFF;
    // The strings that the labels show, chosen once, and the language in which they were last read.
    EFI_STRING_ID m_leftText = INVALID_STRING_ID;
    EFI_STRING_ID m_rightText = INVALID_STRING_ID;
    LanguageCode m_labelLanguage{};
    bool m_on = false;
};
