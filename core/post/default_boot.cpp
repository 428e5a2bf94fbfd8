#include "core/post/default_boot.h"

#include "core/boot/boot_launch.h"
#include "core/boot/boot_options.h"
#include "core/boot/boot_orders.h"
#include "core/boot/legacy_groups.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/key_input.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/util/events.h"
#include "platform/protocols/post_signals.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"
#include "resources/strings/post.h"

namespace {

std::optional<uint16_t> TakeBootNext() {
    const auto number = ReadVariableAs<uint16_t>(u"BootNext", EFI_GLOBAL_VARIABLE_GUID);
    if (number) {
        DeleteVariable(u"BootNext", EFI_GLOBAL_VARIABLE_GUID);
    }
    return number;
}

bool IsActiveOption(uint16_t number) {
    const BOOT_OPTION_ENTRY* option = FindBootOption(number);
    return option != nullptr && option->IsActive();
}

// What follows the first missing or inactive entry is never tried.
PoolArray<uint16_t> ReadBootRun() {
    PoolArray<uint16_t> order = ReadStoredOrder(OptionKind::Boot);
    order.Truncate(std::find_if_not(order.begin(), order.end(), IsActiveOption) - order.begin());
    return order;
}

bool CanBoot(uint16_t number) {
    if (!IsActiveOption(number)) {
        return false;
    }
    const BOOT_OPTION_ENTRY& option = *FindBootOption(number);
    if (!option.IsLegacy()) {
        return true;
    }
    PoolBytes order = ReadVariableByIndex(VARIABLE_LEGACY_DEV_ORDER);
    const std::optional<LegacyGroup> group = LegacyGroup::At(order, option.groupOffset);
    return group && group->DeviceCount() > 0 && IsLegacyEntryEnabled(group->Device(0));
}

bool PollForSetupKey() {
    RunPollPostKeysHook();
    return gEnterSetupRequested;
}

} // namespace

DefaultBoot::Outcome DefaultBoot::Run() {
    gPostState = POST_STATE_BOOTING;
    RunHook(HOOK_BEFORE_DEFAULT_BOOT);

    if (const std::optional<uint16_t> next = TakeBootNext()) {
        if (gBootFlow == BOOT_FLOW_HAND_OFF) {
            return Outcome::HandedOff;
        }
        BootByOptionNumber(*next);
    }

    const PoolArray<uint16_t> run = ReadBootRun();
    if (run.empty()) {
        return WaitForBootOption();
    }
    if (!gEnterSetupRequested) {
        CancelPostKeyTimer();
    }
    return BootInTurn(run);
}

DefaultBoot::Outcome DefaultBoot::WaitForBootOption() {
    m_result = RunBootFlowAfterBootFail();
    while (m_result == EFI_NOT_STARTED) {
        const PoolString message = GetEngineString(STRING_NO_BOOT_OPTION);
        if (gST->ConOut != nullptr && message) {
            gST->ConOut->OutputString(gST->ConOut, message.get());
        }
        WaitForConsoleKey();
        if (PollForSetupKey()) {
            return Outcome::SetupRequested;
        }
        m_result = RunBootFlowAfterBootFail();
        gBootFlow = BOOT_FLOW_NORMAL;
    }
    return Outcome::NothingBooted;
}

DefaultBoot::Outcome DefaultBoot::BootInTurn(std::span<const uint16_t> run) {
    for (;;) {
        bool triedLast = false;
        for (size_t position = 0; position < run.size(); ++position) {
            if (!CanBoot(run[position])) {
                continue;
            }
            m_result = BootByOptionNumber(run[position], run.subspan(position));
            triedLast = position + 1 == run.size();
            if (!std::exchange(m_attempted, true)) {
                SignalEventByProtocolInstall(AFTER_FIRST_BOOT_OPTION_SIGNAL_GUID);
                if (gBootFlow == BOOT_FLOW_HAND_OFF) {
                    return Outcome::HandedOff;
                }
            }
        }
        if (!triedLast) {
            return Outcome::NothingBooted;
        }
        m_result = RunBootFlowAfterBootFail();
        if (m_result != EFI_NOT_STARTED) {
            return Outcome::NothingBooted;
        }
        if (PollForSetupKey()) {
            return Outcome::SetupRequested;
        }
    }
}
