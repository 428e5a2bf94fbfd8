#pragma once

#include "gui/app/input.h"
#include "gui/base/ref.h"

#include <vector>

// Keeps the focus order and offers each key to the focused view and then to its ancestors. The entry of a removed view
// vanishes with it.
class CFocusManager final : public CKeyHandler {
public:
    void HandleKey(uint32_t action) override;
    void AddFocusView(CView& view, bool enabled) override;
    void Reorder(std::span<CView* const> views) override;
    void InsertAfter(CView& anchor, std::span<CView* const> views) override;
    void RemoveRun(CView& anchor, std::span<CView* const> views) override;
    void Reset() override;
    void SetFocus(CView* view) override;
    void KillFocus(CView& view) override;
    void FocusFirst() override;
    void EnsureFocus() override;
    CView* Navigate(FocusTarget target) const override;

private:
    struct Entry {
        WeakRef<CView> view;
        bool enabled = false;
    };
    enum class Accept { Any, EnabledOnly };

    // The index of the view's entry, or -1.
    ptrdiff_t IndexOf(const CView* view) const;
    bool IsEnabled(const CView* view) const;
    CView* Search(ptrdiff_t start, ptrdiff_t step, Accept accept) const;

    std::vector<Entry> m_entries;
    WeakRef<CView> m_focused;
};
