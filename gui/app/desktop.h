#pragma once

#include "gui/view/view.h"

class CTooltip;

// The top of the view tree. The screen root holds, back to front, the content view (this object's view and the parent
// of every page), the tooltip and the cursor.
class CDesktop final : public CUIObject {
public:
    // Builds an empty desktop of the back buffer's size and hands it to the compositor and the mouse router. The views
    // of an earlier desktop are removed. Fails only for want of memory for the screen bitmap.
    static EFI_STATUS Open();
    // The desktop last opened.
    static CDesktop& GetInstance();

    CView& GetRootView() const { return *GetView().GetParent(); }
    CView& GetContentView() const { return GetView(); }
    CTooltip& GetTooltip() const { return *m_tooltip; }

private:
    explicit CDesktop(CView& root) : CUIObject(root) {}

    CTooltip* m_tooltip = nullptr;
};
