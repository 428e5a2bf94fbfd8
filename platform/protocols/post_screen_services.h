#pragma once

#include "platform/protocols/post_boxes.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

#include <cstddef>

// Where the machine stands on the road from power-on to boot. The order matters: states are compared.
enum POST_STATE : uint64_t {
    POST_STATE_INITIAL = 0,
    POST_STATE_TEXT_SCREEN = 1,
    POST_STATE_QUIET_LOGO = 2,
    POST_STATE_POST_FLOW = 3,
    POST_STATE_ENTERING_SETUP = 4,
    POST_STATE_SETUP_RUNNING = 5,
    POST_STATE_BOOT_POPUP = 6,
    POST_STATE_BOOTING = 7,
};

// The only mode that PrintPostText accepts: the cursor stays behind the text.
inline constexpr uint64_t POST_TEXT_MODE_INLINE = 1;

// The members that the override protocol repeats.
using POST_SHOW_MESSAGE_BOX = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text, uint8_t type,
                                                  uint8_t* result);
using POST_START_PROGRESS_BAR = EFI_STATUS(EFIAPI*)(size_t x, size_t y, size_t width, size_t height, size_t steps);
using POST_STEP_PROGRESS_BAR = EFI_STATUS(EFIAPI*)();
using POST_QUERY_STATE = POST_STATE(EFIAPI*)(uint64_t, uint64_t, uint64_t, uint64_t);
using POST_SHOW_INFO_BOX = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text, size_t seconds,
                                               EFI_EVENT* timer);
using POST_SHOW_MENU = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, EFI_STRING_ID legendId,
                                           POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
using POST_SHOW_MESSAGE_BOX_EX = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text,
                                                     const char16_t* footer, uint32_t category, uint8_t type,
                                                     const EFI_STRING_ID* buttonIds, uint16_t buttonCount,
                                                     const POST_KEY_ENTRY* keys, uint16_t keyCount, uint8_t* result,
                                                     POST_KEY_ENTRY* key);
using POST_SHOW_PROGRESS_BOX = EFI_STATUS(EFIAPI*)(uint8_t command, const char16_t* title, const char16_t* text,
                                                   const char16_t* footer, size_t percent, void** box,
                                                   POST_KEY_ENTRY* key);
using POST_SHOW_INPUT_BOX = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, POST_INPUT_ITEM* items,
                                                uint16_t count, POST_INPUT_VALIDATOR validator);

// The setup driver's services to the platform and to other drivers during POST.
struct POST_SCREEN_SERVICES_PROTOCOL {
    static constexpr EFI_GUID GUID = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

    // Waits out the time-out, then runs setup or boots. Returns only from a hand-off flow or a nested call.
    EFI_STATUS(EFIAPI* RunPostFlow)();
    EFI_STATUS(EFIAPI* PrintPostLine)(const char16_t* text);
    EFI_STATUS(EFIAPI* PrintPostText)(const char16_t* text, uint64_t mode);
    EFI_STATUS(EFIAPI* DrawStringImage)
    (const char16_t* text, int64_t x, int64_t y, uint32_t alignment, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
     EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
    POST_SHOW_MESSAGE_BOX ShowPostMessageBox;
    EFI_STATUS(EFIAPI* ShowPostTextScreen)();
    EFI_STATUS(EFIAPI* SetPostCursor)(size_t column, size_t row);
    EFI_STATUS(EFIAPI* GetPostCursor)(size_t* column, size_t* row);
    POST_START_PROGRESS_BAR StartPostProgressBar;
    POST_STEP_PROGRESS_BAR StepPostProgressBar;
    POST_QUERY_STATE QueryPostState;
    POST_SHOW_INFO_BOX ShowPostInfoBox;
    EFI_STATUS(EFIAPI* SetPostAttribute)(uint8_t attribute);
    POST_SHOW_MENU ShowPostMenu;
    POST_SHOW_MESSAGE_BOX_EX ShowPostMessageBoxEx;
    POST_SHOW_PROGRESS_BOX ShowPostProgressBox;
    EFI_STATUS(EFIAPI* GetPostAttribute)(uint8_t* attribute);
    POST_SHOW_INPUT_BOX ShowPostInputBox;
};
static_assert(sizeof(POST_SCREEN_SERVICES_PROTOCOL) == 18 * sizeof(void*));

// For a driver that paints over the boot logo and must tell the operating system so.
struct BGRT_INVALIDATE_PROTOCOL {
    static constexpr EFI_GUID GUID = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

    EFI_STATUS(EFIAPI* InvalidateBootLogoTable)();
};

// Lets a driver with a long task look at the POST keys and end their polling.
struct POST_KEY_QUERY_PROTOCOL {
    static constexpr EFI_GUID GUID = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

    // EFI_NOT_READY while no key has asked for setup or a boot flow.
    EFI_STATUS(EFIAPI* QueryPostKeys)(BOOLEAN* enterSetup, uint32_t* bootFlow);
    void(EFIAPI* StopPostKeyTimer)();
    void(EFIAPI* CheckDriveFreezeState)();
};
