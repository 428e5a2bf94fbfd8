#pragma once

// Board behaviour is attached to the engine at numbered hook points. gSetupHookTable lists the handlers of each; the
// default that a caller passes runs only for a hook that the table does not list at all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "core/variables/value_cache.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/types.h"

struct ENGINE_MESSAGE_RECORD;
struct MOUSE_ACTION;
struct TEXT_COLORS;

// A hook's id, typed with the signature of its handlers.
template <typename HandlerSignature>
struct HookPoint {
    using Signature = HandlerSignature;
    uint32_t Id;
};
using PlainHook = HookPoint<void()>;
using QueryHook = HookPoint<uint64_t(void*)>;

inline constexpr PlainHook HOOK_SHOW_BOOT_LOGO{0xFFFF0001};
inline constexpr HookPoint<bool()> HOOK_POST_PASSWORD_CHECK{0xFFFF0002};
inline constexpr PlainHook HOOK_SETUP_ENTRY_CHECK{0xFFFF0003};
inline constexpr PlainHook HOOK_BEFORE_DEFAULT_BOOT{0xFFFF0004};
inline constexpr PlainHook HOOK_DRIVER_ENTRY{0xFFFF0005};
inline constexpr PlainHook HOOK_POST_FLOW_START{0xFFFF0006};
inline constexpr HookPoint<uint32_t(KEY_CODE_RECORD*)> HOOK_MAP_KEY_TO_ACTION{0xFFFF0007};
inline constexpr HookPoint<void(EFI_EVENT, void*)> HOOK_POLL_POST_KEYS{0xFFFF0008};
inline constexpr PlainHook HOOK_BEFORE_LEGACY_BOOT{0xFFFF0009};
inline constexpr PlainHook HOOK_AFTER_LEGACY_BOOT{0xFFFF000A};
inline constexpr PlainHook HOOK_BEFORE_EFI_BOOT{0xFFFF000B};
inline constexpr PlainHook HOOK_AFTER_EFI_BOOT{0xFFFF000C};
inline constexpr PlainHook HOOK_AFTER_SAVE{0xFFFF000D};
inline constexpr PlainHook HOOK_AFTER_LOAD_DEFAULTS{0xFFFF000E};
inline constexpr PlainHook HOOK_POST_WAIT_IDLE{0xFFFF000F};
inline constexpr QueryHook HOOK_RESERVED_10{0xFFFF0010};
inline constexpr QueryHook HOOK_RESERVED_11{0xFFFF0011};
inline constexpr QueryHook HOOK_RESERVED_12{0xFFFF0012};
inline constexpr QueryHook HOOK_RESERVED_13{0xFFFF0013};
inline constexpr HookPoint<void(char16_t* password, size_t byteSize)> HOOK_ENCODE_PASSWORD{0xFFFF0014};
inline constexpr HookPoint<EFI_STATUS(TEXT_COLORS&)> HOOK_GET_TEXT_COLORS{0xFFFF0015};
inline constexpr PlainHook HOOK_INPUT_REJECTED{0xFFFF0016};
inline constexpr PlainHook HOOK_AFTER_SNAPSHOT_RESTORE{0xFFFF0017};
inline constexpr PlainHook HOOK_AFTER_DEFAULT_BOOT_ORDERS{0xFFFF0018};
inline constexpr PlainHook HOOK_AFTER_LOAD_PREVIOUS{0xFFFF0019};
inline constexpr PlainHook HOOK_VARIABLE_CHANGED{0xFFFF001A};
inline constexpr PlainHook HOOK_SHOW_BOOT_POPUP{0xFFFF001B};
inline constexpr PlainHook HOOK_BOOT_POPUP_SELECTION{0xFFFF001C};
inline constexpr HookPoint<void(ValueCache*, const ENGINE_MESSAGE_RECORD*)> HOOK_LOAD_DEFAULTS{0xFFFF001D};
inline constexpr PlainHook HOOK_BEFORE_EXIT_RESET{0xFFFF001E};
inline constexpr HookPoint<uint32_t(const MOUSE_ACTION*)> HOOK_MAP_MOUSE_TO_ACTION{0xFFFF001F};
inline constexpr PlainHook HOOK_BEFORE_MENU_BOOT{0xFFFF0020};
inline constexpr PlainHook HOOK_POST_SCREEN_READY{0xFFFF0021};
inline constexpr PlainHook HOOK_ADJUST_CONTROLS{0xFFFF0022};
inline constexpr PlainHook HOOK_POST_TEXT_SCREEN_DRAWN{0xFFFF0023};
inline constexpr HookPoint<void(void*, void*)> HOOK_RESERVED_24{0xFFFF0024};
inline constexpr PlainHook HOOK_QUIET_LOGO_LEFT{0xFFFF0025};
inline constexpr PlainHook HOOK_SETUP_START{0xFFFF0026};
inline constexpr PlainHook HOOK_RESERVED_27{0xFFFF0027};

struct SETUP_HOOK_ENTRY {
    uint32_t Id;
    const void* Handlers; // pointers to routines with the signature of the hook that has this id
    size_t HandlerCount;
};
extern const std::span<const SETUP_HOOK_ENTRY> gSetupHookTable;

inline constexpr auto EmptyFunction = [](auto&&...) {};
inline constexpr auto ReturnZero = [](auto&&...) { return uint64_t{0}; };

// Gives a routine the exact signature of a hook's handlers. A hook without a result drops the routine's.
template <auto Routine, typename Signature>
struct HookHandler;
template <auto Routine, typename Result, typename... Arguments>
struct HookHandler<Routine, Result(Arguments...)> {
    static Result Call(Arguments... arguments) { return static_cast<Result>(Routine(arguments...)); }
};

// The hook's handlers in calling order; nothing when the table does not list the hook.
template <typename Signature>
std::optional<std::span<Signature* const>> FindHookHandlers(HookPoint<Signature> hook) {
    for (const SETUP_HOOK_ENTRY& entry : gSetupHookTable) {
        if (entry.Id == hook.Id) {
            return std::span(static_cast<Signature* const*>(entry.Handlers), entry.HandlerCount);
        }
    }
    return std::nullopt;
}

template <typename... Arguments, typename Default>
void RunHookWithArgs(HookPoint<void(Arguments...)> hook, Default defaultRoutine,
                     std::type_identity_t<Arguments>... arguments) {
    const auto handlers = FindHookHandlers(hook);
    if (!handlers) {
        defaultRoutine(arguments...);
        return;
    }
    for (const auto handler : *handlers) {
        handler(arguments...);
    }
}

template <typename Default = decltype(EmptyFunction)>
void RunHook(PlainHook hook, Default defaultRoutine = {}) {
    RunHookWithArgs(hook, defaultRoutine);
}

// The result of the last handler; 0 for a listed hook without handlers.
template <typename Result, typename Argument, typename Default>
Result RunHookReturnLast(HookPoint<Result(Argument)> hook, Default defaultRoutine,
                         std::type_identity_t<Argument> argument) {
    const auto handlers = FindHookHandlers(hook);
    if (!handlers) {
        return defaultRoutine(argument);
    }
    Result result{};
    for (const auto handler : *handlers) {
        result = handler(argument);
    }
    return result;
}

// True when any handler showed a prompt.
bool RunPostPasswordHook();
// The key's action code. Every handler sees the key as the caller gave it.
uint32_t RunKeyActionHook(const KEY_CODE_RECORD& key);
uint32_t RunMouseActionHook(const MOUSE_ACTION* mouse);
EFI_STATUS RunColorHook(TEXT_COLORS& colors);
