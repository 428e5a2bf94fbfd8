#include "board/security/security_state.h"

#include "platform/protocol.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/board_security.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr uint32_t BANK_SHA1 = 0x1;
constexpr uint32_t BANK_SHA256 = 0x2;

PASSWORD_POLICY_PROTOCOL gPasswordPolicy{};
TPM_STATE_PROTOCOL gTpmState{.SupportedBanks = BANK_SHA1 | BANK_SHA256};

} // namespace

EFI_STATUS InstallPasswordPolicy() {
    return InstallProtocolOnNewHandle(&gPasswordPolicy);
}

EFI_STATUS InstallTpmState() {
    for (const TPM_FLAG flag : {TPM_FLAG_DEVICE_SUPPORT, TPM_FLAG_ENABLE, TPM_FLAG_VERSION_2})
        gTpmState.Flags[flag] = 1;
    WriteVariable(PCR_BITMAP_VARIABLE_NAME, PCR_BITMAP_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(BANK_SHA256));
    return InstallProtocolOnNewHandle(&gTpmState);
}

} // namespace board
