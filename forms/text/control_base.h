// The roots of the text-mode classes. An operation answers EFI_UNSUPPORTED for what it leaves to the next object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/setup_data/records.h"
#include "core/text/text_colors.h"
#include "forms/text/action_object.h"
#include "platform/text.h"

class ObjectBase {
public:
    ObjectBase() = default;
    virtual ~ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    // Objects come from the pool, and `new` answers null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* object);

    // Draws into the live screen and marks the rows. The loop flushes.
    virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
    virtual EFI_STATUS HandleAction(ActionObject&) { return EFI_UNSUPPORTED; }
};

// Null when out of memory.
template <typename Object>
std::unique_ptr<Object> CreateTextObject() {
    return std::unique_ptr<Object>(new Object);
}

class ControlBase;

// What a control tells its callback: a page to go to, or a new value.
struct CONTROL_CALLBACK_DATA {
    uint16_t pageIndex = 0;
    uint32_t variableIndex = 0;
    uint32_t offset = 0;
    size_t width = 0;
    const void* value = nullptr;
};

using ControlCallback = void (*)(ControlBase& control, const CONTROL_CALLBACK_DATA& data);

// What Draw answers for a control that its condition grays out. For a hidden one it answers EFI_UNSUPPORTED.
inline constexpr EFI_STATUS CONTROL_DRAWN_GRAYED_OUT = 3;

// A rectangle of the text screen that shows one control record.
class ControlBase : public ObjectBase {
public:
    ControlBase();

    // EFI_UNSUPPORTED for a record that is not bound to a form.
    virtual EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record);

    // A control that is hidden or grayed out refuses the focus.
    virtual EFI_STATUS SetFocus(bool focused);

    // The rows that the control needs at its present column and width.
    virtual size_t GetControlHeight() { return 1; }

    void SetCallback(ControlCallback callback) { m_callback = callback; }
    void SetPosition(size_t left, size_t top);
    void SetDimensions(size_t width, size_t height);

    // A colour of 0 keeps the present one.
    void SetAttributes(uint8_t foreground, uint8_t background);

    const SETUP_CONTROL_RECORD& Record() const { return m_record; }
    size_t Left() const { return m_left; }
    size_t Top() const { return m_top; }
    size_t Width() const { return m_width; }
    size_t Height() const { return m_height; }
    uint8_t Attribute() const { return m_background | m_foreground; }
    bool HasFocus() const { return m_focused; }

    // An edit is in progress: the frame draws only this control, and refreshes wait.
    bool IsEditing() const { return m_editing; }

    bool IsShown() const { return !EFI_ERROR(DrawStatus()); }
    bool Contains(const MOUSE_ACTION& mouse) const;

protected:
    // What Draw answers under the control's condition: EFI_SUCCESS, CONTROL_DRAWN_GRAYED_OUT or EFI_UNSUPPORTED.
    EFI_STATUS DrawStatus() const;

    // Strings of the control's package; null when missing.
    PoolString GetString(EFI_STRING_ID id) const;
    PoolString GetPrompt() const { return GetString(m_record.Prompt); }

    // Text from the top row on, cut to `columns` in a control of one row and wrapped in a higher one.
    void DrawText(size_t column, size_t columns, std::u16string_view text, uint8_t attribute) const;
    void MarkRowsDirty() const;

    // The code of a key or of a click inside the control.
    ActionCode CodeFor(const ActionObject& action) const;

    // Counts one timer action and answers whether the control's refresh interval is over.
    bool CountDownRefresh();

    bool HasFlag(uint32_t flag) const { return (m_record.Flags & flag) != 0; }
    void Report(const CONTROL_CALLBACK_DATA& data);

    SETUP_CONTROL_RECORD m_record{};
    TEXT_COLORS m_colors{};
    size_t m_left = 0;
    size_t m_top = 0;
    size_t m_width = 0;
    size_t m_height = 0;
    uint8_t m_foreground = 0;
    uint8_t m_background = 0;
    bool m_focused = false;
    bool m_editing = false;

private:
    ControlCallback m_callback = nullptr;
    uint32_t m_ticksSinceRefresh = 0;
};

// The record of a control that no form describes. Its strings are the engine's.
SETUP_CONTROL_RECORD MakePlaceholderRecord(CONTROL_TYPE type, EFI_STRING_ID prompt = 0, EFI_STRING_ID help = 0);
