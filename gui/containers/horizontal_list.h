#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/containers/scrolling_widget.h"

// A scrolling strip of children side by side, such as a tab bar. The arrow keys circle through it.
class CHorizontalListContainer final : public CScrollingWidget {
public:
    static constexpr CLASS_TAG TAG = u"CHorizontalListContainer";

    explicit CHorizontalListContainer(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;

private:
    int32_t GetSpacing() const { return ScaleX(GetContainerParameters().listSpacing); }
    bool MoveFocus(Direction direction);

    CLinearLayout& m_layout;
    bool m_activateOnFocus = false;
    bool m_wrap = true;
};
