#include "forms/text/browser/frame_object.h"

#include <algorithm>

#include "core/text/text_drawing.h"
#include "forms/text/browser/control_type_map.h"

EFI_STATUS FrameObject::AddControl(const SETUP_CONTROL_RECORD& record) {
    std::unique_ptr<ControlBase> control;
    if (const EFI_STATUS status = CreateControl(record, control); EFI_ERROR(status)) {
        return status;
    }
    control->SetPosition(m_layout.left + CONTROL_INDENT, m_layout.top);
    control->SetDimensions(m_layout.width - 2 * CONTROL_INDENT, 1);
    if (!m_controls.Append(std::move(control))) {
        return EFI_OUT_OF_RESOURCES;
    }
    const size_t index = m_controls.size() - 1;
    if (!m_current && m_controls[index]->SetFocus(true) == EFI_SUCCESS) {
        m_current = index;
    }
    return EFI_SUCCESS;
}

// A control that its condition hides gets no rows.
void FrameObject::MeasureControls() {
    for (const auto& control : m_controls) {
        const size_t rows = control->IsShown() ? std::clamp<size_t>(control->GetControlHeight(), 1, UsableRows()) : 0;
        control->SetDimensions(control->Width(), rows);
    }
}

size_t FrameObject::RowsOf(size_t begin, size_t end) const {
    size_t rows = 0;
    for (size_t index = begin; index < end; index++) {
        rows += m_controls[index]->Height();
    }
    return rows;
}

void FrameObject::ShowFrom(size_t first) {
    m_firstVisible = m_lastVisible = first;
    while (m_lastVisible + 1 < m_controls.size() && RowsOf(first, m_lastVisible + 2) <= UsableRows()) {
        m_lastVisible++;
    }
}

void FrameObject::ShowUpTo(size_t last) {
    size_t first = last;
    while (first > 0 && RowsOf(first - 1, last + 1) <= UsableRows()) {
        first--;
    }
    ShowFrom(first);
}

EFI_STATUS FrameObject::Draw() {
    if (m_controls.empty()) {
        return EFI_UNSUPPORTED;
    }
    if (m_current && CurrentControl()->IsEditing()) {
        CurrentControl()->Draw();
        return EFI_SUCCESS;
    }

    MeasureControls();
    ShowFrom(RowsOf(0, m_controls.size()) <= UsableRows() ? 0 : m_firstVisible);
    if (!m_current || CurrentControl()->Height() == 0 || !IsVisible(*m_current)) {
        FocusVisibleControl(Direction::Down);
    }

    size_t row = m_layout.top;
    for (size_t index = m_firstVisible; index <= m_lastVisible; index++) {
        ControlBase& control = *m_controls[index];
        control.SetPosition(control.Left(), row);
        row += control.Height();
        if (control.Height() > 0) {
            control.Draw();
        }
    }
    DrawScrollBar();
    return EFI_SUCCESS;
}

// Right of the frame: an arrow at either end and, between them, a thumb in proportion to what is visible.
void FrameObject::DrawScrollBar() const {
    const size_t totalRows = RowsOf(0, m_controls.size());
    if (totalRows <= UsableRows()) {
        return;
    }
    const size_t track = UsableRows() - 2;
    const size_t length = std::min((UsableRows() * (UsableRows() - 1) + totalRows - 1) / totalRows, track - 1);
    const size_t rowsAbove = RowsOf(0, m_firstVisible);
    const bool isAtEnd = m_lastVisible + 1 == m_controls.size();
    const size_t start = isAtEnd ? track - length : std::min(UsableRows() * rowsAbove / totalRows, track - length);

    const size_t column = m_layout.left + m_layout.width;
    const uint8_t attribute = m_layout.foreground | m_layout.background;
    WriteScreenGlyphs(column, m_layout.top, GLYPH_ARROW_UP, 1, attribute);
    for (size_t offset = 0; offset < track; offset++) {
        const char16_t glyph = offset >= start && offset < start + length ? GLYPH_FULL_BLOCK : GLYPH_LIGHT_SHADE;
        WriteScreenGlyphs(column, m_layout.top + 1 + offset, glyph, 1, attribute);
    }
    WriteScreenGlyphs(column, m_layout.top + 1 + track, GLYPH_ARROW_DOWN, 1, attribute);
}

EFI_STATUS FrameObject::HandleAction(ActionObject& action) {
    if (action.IsKey()) {
        return m_current ? CurrentControl()->HandleAction(action) : EFI_UNSUPPORTED;
    }
    bool taken = false;
    if (action.IsTimer()) {
        for (const auto& control : m_controls) {
            taken = control->HandleAction(action) == EFI_SUCCESS || taken;
        }
    }
    return taken ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS FrameObject::Navigate(ActionCode code) {
    if (m_controls.empty()) {
        return EFI_UNSUPPORTED;
    }
    switch (code) {
    case ACTION_UP:
        MoveFocusUp();
        break;
    case ACTION_DOWN:
        MoveFocusDown();
        break;
    case ACTION_PAGE_UP:
        FramePageUp();
        break;
    case ACTION_PAGE_DOWN:
        FramePageDown();
        break;
    case ACTION_HOME:
        ScrollToTop();
        break;
    case ACTION_END:
        ScrollToBottom();
        break;
    default:
        return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}

bool FrameObject::FocusFrameControl(size_t index) {
    if (index >= m_controls.size() || m_controls[index]->SetFocus(true) != EFI_SUCCESS) {
        return false;
    }
    if (m_current != index) {
        DropFocus();
        m_current = index;
    }
    // The frame may never have been drawn, and then knows no heights.
    if (!IsVisible(index)) {
        MeasureControls();
        ShowUpTo(index);
    }
    return true;
}

void FrameObject::DropFocus() {
    if (m_current) {
        CurrentControl()->SetFocus(false);
        m_current.reset();
    }
}

// Gives the focus to the first control that takes it, going through the range in that direction.
bool FrameObject::FocusWithin(size_t begin, size_t end, Direction direction) {
    for (size_t offset = 0; begin + offset < end; offset++) {
        if (FocusFrameControl(direction == Direction::Down ? begin + offset : end - 1 - offset)) {
            return true;
        }
    }
    return false;
}

void FrameObject::FocusVisibleControl(Direction direction) {
    if (!FocusWithin(m_firstVisible, std::min(m_lastVisible + 1, m_controls.size()), direction)) {
        DropFocus();
    }
}

void FrameObject::ScrollToTop() {
    ShowFrom(0);
    FocusVisibleControl(Direction::Down);
}

void FrameObject::ScrollToBottom() {
    ShowUpTo(m_controls.size() - 1);
    FocusVisibleControl(Direction::Up);
}

// Past the last visible control the list scrolls by one control, whether that takes the focus or not, and at its end
// it wraps around.
void FrameObject::MoveFocusDown() {
    if (m_current && FocusWithin(*m_current + 1, m_lastVisible + 1, Direction::Down)) {
        return;
    }
    // Hidden controls count as visible, so the next one has rows.
    const size_t next = m_lastVisible + 1;
    if (next == m_controls.size()) {
        ScrollToTop();
        return;
    }
    ShowUpTo(next);
    if (!FocusFrameControl(next) && m_current && !IsVisible(*m_current)) {
        DropFocus();
    }
}

void FrameObject::MoveFocusUp() {
    if (m_current && FocusWithin(m_firstVisible, *m_current, Direction::Up)) {
        return;
    }
    size_t previous = m_firstVisible;
    while (previous > 0 && m_controls[previous - 1]->Height() == 0) {
        previous--;
    }
    if (previous-- == 0) {
        ScrollToBottom();
        return;
    }
    ShowFrom(previous);
    if (!FocusFrameControl(previous) && m_current && !IsVisible(*m_current)) {
        DropFocus();
    }
}

void FrameObject::FramePageUp() {
    if (m_firstVisible > 0) {
        ShowUpTo(m_firstVisible - 1);
    }
    FocusVisibleControl(Direction::Down);
}

void FrameObject::FramePageDown() {
    if (m_lastVisible + 1 < m_controls.size()) {
        ShowFrom(m_lastVisible + 1);
    }
    if (m_lastVisible + 1 == m_controls.size()) {
        ShowUpTo(m_lastVisible);
    }
    FocusVisibleControl(Direction::Up);
}
