#include "gui/app/focus_manager.h"

#include "gui/app/application.h"
#include "gui/app/compositor.h"

void CFocusManager::HandleKey(uint32_t action) {
    CView* focused = m_focused;
    if (!focused) {
        if (CView* target = CScreenCompositor::GetInstance().GetDefaultKeyTarget()) {
            target->HandleKey(action);
        }
        return;
    }

    const CViewHold hold(focused);
    CView* target = focused->KeyToNext() ? Search(IndexOf(focused) + 1, 1, Accept::Any) : focused;
    if (target && target->HandleKey(action)) {
        return;
    }
    for (CView* view = focused->GetParent(); view && !focused->IsRetired(); view = view->GetParent()) {
        if (view->HandleKey(action)) {
            return;
        }
    }
}

void CFocusManager::AddFocusView(CView& view, bool enabled) {
    if (const ptrdiff_t index = IndexOf(&view); index >= 0) {
        m_entries[index].enabled = enabled;
        return;
    }
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.view; });
    m_entries.push_back({&view, enabled});
}

void CFocusManager::Reorder(std::span<CView* const> views) {
    std::vector<ptrdiff_t> places;
    std::vector<Entry> moved;
    for (const CView* view : views) {
        const ptrdiff_t index = IndexOf(view);
        if (index >= 0 && std::find(places.begin(), places.end(), index) == places.end()) {
            places.push_back(index);
            moved.push_back(m_entries[index]);
        }
    }
    std::sort(places.begin(), places.end());
    for (size_t index = 0; index < places.size(); ++index) {
        m_entries[places[index]] = moved[index];
    }
}

void CFocusManager::InsertAfter(CView& anchor, std::span<CView* const> views) {
    ptrdiff_t place = IndexOf(&anchor);
    if (place < 0) {
        return;
    }
    for (CView* view : views) {
        if (IndexOf(view) < 0) {
            m_entries.insert(m_entries.begin() + ++place, {view, true});
        }
    }
}

void CFocusManager::RemoveRun(CView& anchor, std::span<CView* const> views) {
    if (IndexOf(&anchor) < 0) {
        return;
    }
    for (const CView* view : views) {
        std::erase_if(m_entries, [view](const Entry& entry) { return entry.view == view; });
        if (m_focused == view) {
            m_focused = nullptr;
        }
    }
}

void CFocusManager::Reset() {
    if (m_focused && !CGuiApplication::GetInstance().IsQuitting()) {
        KillFocus(*m_focused);
    }
    m_entries.clear();
    m_focused = nullptr;
}

void CFocusManager::SetFocus(CView* view) {
    if (!IsEnabled(view)) {
        return;
    }
    const WeakRef<CView> wanted = view;
    if (m_focused) {
        KillFocus(*m_focused);
    }

    // Losing the focus commits an edit, which may have rebuilt the page or put the focus into a message box.
    if (m_focused && m_focused != wanted && IsEnabled(wanted)) {
        KillFocus(*m_focused);
    }
    if (IsEnabled(wanted)) {
        m_focused = wanted;
        wanted->OnSetFocus();
    }
}

void CFocusManager::KillFocus(CView& view) {
    if (m_focused == &view) {
        m_focused = nullptr;
        view.OnKillFocus();
    }
}

void CFocusManager::FocusFirst() {
    SetFocus(Navigate(FocusTarget::FirstEnabled));
}

void CFocusManager::EnsureFocus() {
    if (!IsEnabled(m_focused)) {
        FocusFirst();
    }
}

CView* CFocusManager::Navigate(FocusTarget target) const {
    const ptrdiff_t last = std::ssize(m_entries) - 1;
    switch (target) {
    case FocusTarget::PreviousEnabled:
        return m_focused ? Search(IndexOf(m_focused) - 1, -1, Accept::EnabledOnly) : nullptr;
    case FocusTarget::NextEnabled:
        return m_focused ? Search(IndexOf(m_focused) + 1, 1, Accept::EnabledOnly) : nullptr;
    case FocusTarget::First:
        return Search(0, 1, Accept::Any);
    case FocusTarget::Last:
        return Search(last, -1, Accept::Any);
    case FocusTarget::LastEnabled:
        return Search(last, -1, Accept::EnabledOnly);
    case FocusTarget::FirstEnabled:
        return Search(0, 1, Accept::EnabledOnly);
    case FocusTarget::Focused:
        return m_focused;
    }
    return nullptr;
}

ptrdiff_t CFocusManager::IndexOf(const CView* view) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [view](const Entry& entry) { return entry.view == view; });
    return view && found != m_entries.end() ? found - m_entries.begin() : -1;
}

bool CFocusManager::IsEnabled(const CView* view) const {
    const ptrdiff_t index = IndexOf(view);
    return index >= 0 && m_entries[index].enabled;
}

CView* CFocusManager::Search(ptrdiff_t start, ptrdiff_t step, Accept accept) const {
    for (ptrdiff_t index = start; index >= 0 && index < std::ssize(m_entries); index += step) {
        const Entry& entry = m_entries[index];
        if (entry.view && (entry.enabled || accept == Accept::Any)) {
            return entry.view;
        }
    }
    return nullptr;
}
