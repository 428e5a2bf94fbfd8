#include "core/hooks/hooks.h"

#include "core/security/passwords.h"
#include "core/text/key_map.h"
#include "core/text/text_colors.h"

bool RunPostPasswordHook() {
    const auto handlers = FindHookHandlers(HOOK_POST_PASSWORD_CHECK);
    if (!handlers)
        return PostPasswordCheck();
    bool prompted = false;
    for (const auto handler : *handlers)
        prompted |= handler();
    return prompted;
}

uint32_t RunKeyActionHook(const KEY_CODE_RECORD& key) {
    const auto mapCopy = [original = key](auto handler) {
        KEY_CODE_RECORD scratch = original;
        return handler(&scratch);
    };
    const auto handlers = FindHookHandlers(HOOK_MAP_KEY_TO_ACTION);
    if (!handlers)
        return mapCopy(MapKeyToAction);
    uint32_t action = ACTION_NONE;
    for (const auto handler : *handlers)
        action = mapCopy(handler);
    return action;
}

uint32_t RunMouseActionHook(const MOUSE_ACTION* mouse) {
    return RunHookReturnLast(HOOK_MAP_MOUSE_TO_ACTION, MapMouseToAction, mouse);
}

EFI_STATUS RunColorHook(TEXT_COLORS& colors) {
    return RunHookReturnLast(HOOK_GET_TEXT_COLORS, GetDefaultTextColors, colors);
}
