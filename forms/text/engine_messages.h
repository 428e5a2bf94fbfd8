// The engine's own confirmations and warnings.
#pragma once

#include <array>
#include <cstdint>

#include "platform/protocols/post_boxes.h"
#include "platform/uefi/types.h"

struct ENGINE_MESSAGE_RECORD {
    EFI_STRING_ID TitleId;
    EFI_STRING_ID TextId;
    EFI_HII_HANDLE Strings = nullptr; // null: the engine's package
};

// Indexes of gEngineMessageRecords.
enum EngineMessage : uint8_t {
    ENGINE_MESSAGE_LOAD_PREVIOUS,
    ENGINE_MESSAGE_LOAD_FAIL_SAFE,
    ENGINE_MESSAGE_LOAD_OPTIMIZED,
    ENGINE_MESSAGE_SAVE,
    ENGINE_MESSAGE_SAVE_AND_EXIT,
    ENGINE_MESSAGE_EXIT_WITHOUT_SAVING,
    ENGINE_MESSAGE_SAVE_AND_RESET,
    ENGINE_MESSAGE_RESET_WITHOUT_SAVING,
    ENGINE_MESSAGE_GENERAL_HELP,
    ENGINE_MESSAGE_SAVE_USER_DEFAULTS,
    ENGINE_MESSAGE_RESTORE_USER_DEFAULTS,
    ENGINE_MESSAGE_INVALID_PASSWORD,
    ENGINE_MESSAGE_CLEAR_PASSWORD,
    ENGINE_MESSAGE_CLEAR_OLD,
    ENGINE_MESSAGE_SECURE_BOOT_NOTICE,
    ENGINE_MESSAGE_INVALID_RANGE,
    ENGINE_MESSAGE_RESERVED_BOOT_OPTION,
    ENGINE_MESSAGE_RESERVED_BOOT_NAME,
    ENGINE_MESSAGE_INCOMPLETE_BOOT_OPTION,
    ENGINE_MESSAGE_INCOMPLETE_DRIVER_OPTION,
    ENGINE_MESSAGE_COUNT,
};

extern const std::array<ENGINE_MESSAGE_RECORD, ENGINE_MESSAGE_COUNT> gEngineMessageRecords;

// Shows a box of a POST_MSGBOX_* type and waits. Answers the chosen button, 0 being the first, or
// POST_MSGBOX_NO_CHOICE when the box cannot be shown.
uint8_t ShowEngineMessageBox(const ENGINE_MESSAGE_RECORD& message, uint8_t type);

inline uint8_t ShowEngineMessageBox(EngineMessage message, uint8_t type) {
    return ShowEngineMessageBox(gEngineMessageRecords[message], type);
}
