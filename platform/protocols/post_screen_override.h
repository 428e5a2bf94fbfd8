#pragma once

#include "platform/protocols/post_screen_services.h"

// What the pointers handed to SetEngineValue point at.
enum POST_ENGINE_VALUE : size_t {
    POST_ENGINE_VALUE_HII_HANDLE = 0,
    POST_ENGINE_VALUE_LANGUAGES = 3, // the table pointer and its count
    POST_ENGINE_VALUE_GRAPHICS_OUTPUT = 4,
    POST_ENGINE_VALUE_POST_STATE = 5,
    POST_ENGINE_VALUE_QUIET_BOOT = 6,
    POST_ENGINE_VALUE_FLAGS = 7,
    POST_ENGINE_VALUE_BOOT_DISABLED_MARKER = 8,
    POST_ENGINE_VALUE_DRIVER_DISABLED_MARKER = 9,
    POST_ENGINE_VALUE_BGRT = 12,
    POST_ENGINE_VALUE_BGRT_KEY = 13,
};

struct POST_ENGINE_FLAGS {
    uint8_t Reserved[2];
    bool StayInSetup;
    bool OverrideOwnsPostState;
};
static_assert(sizeof(POST_ENGINE_FLAGS) == 4);

enum PASSWORD_PROMPT_KIND : uint32_t {
    PASSWORD_PROMPT_BOOT = 0,
    PASSWORD_PROMPT_SETUP = 1,
};

// Another driver's replacement for the engine's POST boxes, progress bar and password prompt.
struct POST_SCREEN_OVERRIDE_PROTOCOL {
    static constexpr EFI_GUID GUID = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

    POST_SHOW_MESSAGE_BOX ShowMessageBox;
    POST_START_PROGRESS_BAR StartProgressBar;
    POST_STEP_PROGRESS_BAR StepProgressBar;
    POST_QUERY_STATE QueryPostState;
    POST_SHOW_INFO_BOX ShowInfoBox;
    POST_SHOW_MENU ShowMenu;
    POST_SHOW_MESSAGE_BOX_EX ShowMessageBoxEx;
    POST_SHOW_PROGRESS_BOX ShowProgressBox;
    POST_SHOW_INPUT_BOX ShowInputBox;
    EFI_STATUS(EFIAPI* ReadPasswordText)(char16_t* buffer, size_t maxLength, size_t column, size_t row, size_t zero);
    void(EFIAPI* DrawPasswordBox)(EFI_STRING_ID titleId, size_t width, size_t* column, size_t* row);
    void(EFIAPI* ShowPasswordMessage)(size_t width, EFI_STRING_ID textId, size_t column, size_t row, BOOLEAN wait);
    void(EFIAPI* SetImage)(EFI_HANDLE imageHandle, void* systemTable);
    void* Reserved;
    EFI_STATUS(EFIAPI* SetEngineValue)(POST_ENGINE_VALUE index, BOOLEAN set, void* first, void* second);
    // Returns the access level granted, 0 when every try failed.
    uint32_t(EFIAPI* PasswordPrompt)(PASSWORD_PROMPT_KIND kind, size_t* retries, size_t zero);
};
static_assert(sizeof(POST_SCREEN_OVERRIDE_PROTOCOL) == 16 * sizeof(void*));
