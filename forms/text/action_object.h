// The input of the text-mode objects: keys, timer ticks and mouse clicks, one at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/text/key_map.h"
#include "platform/uefi/types.h"

// Every modal loop has its own, so a dialog that an action opens leaves that action as it was.
class ActionObject {
public:
    ActionObject();
    ~ActionObject();
    ActionObject(const ActionObject&) = delete;
    ActionObject& operator=(const ActionObject&) = delete;

    // Without a keyboard a loop would wait for ever, so it must not be entered.
    static bool HasKeyboard();

    // Keeps a pending action, else takes the ticks collected so far, else waits up to 50 ms for a key.
    // EFI_UNSUPPORTED when nothing is pending afterwards.
    EFI_STATUS GetAction();
    void ClearAction();

    // Drops the pending action and answers whether another one came.
    bool NextAction();

    void SetKey(const KEY_CODE_RECORD& key);
    void SetMouse(const MOUSE_ACTION& mouse);

    bool IsPending() const { return m_type != Type::None; }
    bool IsKey() const { return m_type == Type::Key; }
    bool IsTimer() const { return m_type == Type::Timer; }
    bool IsMouse() const { return m_type == Type::Mouse; }

    // All zero for an action of another type.
    const KEY_CODE_RECORD& Key() const { return m_key; }
    const MOUSE_ACTION& Mouse() const { return m_mouse; }
    uint32_t Ticks() const { return m_ticks; }

    // What the key-map or mouse-map hook makes of the action; ACTION_NONE for a timer action.
    ActionCode Code() const;

    // A key that types and commands nothing, such as Caps Lock.
    bool IsSilentKey() const;

private:
    enum class Type { None, Key, Timer, Mouse };

    static void EFIAPI CountTick(EFI_EVENT event, void* self);

    Type m_type = Type::None;
    KEY_CODE_RECORD m_key{};
    MOUSE_ACTION m_mouse{};
    uint32_t m_ticks = 0;
    std::atomic<uint32_t> m_pendingTicks = 0;
    EFI_EVENT m_timer = nullptr;
};
