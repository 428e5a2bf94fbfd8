#pragma once

#include "gui/widgets/text_label.h"

// A row of a list box. Its focused look is the list's highlight; the keyboard focus itself stays with the list.
class CListRowLabel : public CTextLabel {
public:
    static constexpr CLASS_TAG TAG = u"CListRowLabel";

    CListRowLabel(CView& parent, int32_t width);

    void SetActivationHandler(std::function<void()> handler) { m_onActivate = std::move(handler); }
    bool HasActivationHandler() const { return static_cast<bool>(m_onActivate); }

    // The row of the chosen option shows this text colour, on a faint highlight, while it is not highlighted itself.
    // 0 takes the mark away.
    void SetChosenMark(Color textColor);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return nullptr; }
    void UpdateLook() override;
    void Activate() override;
    // A double click opens a row once: its second click would land on whatever the first one brought up.
    void OnClick(const MouseEvent& event) override;
    void OnSetFocus() override;

private:
    std::function<void()> m_onActivate;
    Color m_chosenTextColor = 0;
};

// A selectable row that stands on its own, as wide as its parent. It reports WIDGET_EVENT_CLICK.
class CListRow final : public CListRowLabel {
public:
    explicit CListRow(CView& parent) : CListRowLabel(parent, parent.Width()) {}

    void Activate() override { Report(WIDGET_EVENT_CLICK); }
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override { OnSetFocusAndLook(); }
};
