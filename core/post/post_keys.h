#pragma once

#include "platform/protocols/key_code_input.h"

// Polls the POST keys twice a second until RunPostFlow takes over.
extern EFI_EVENT gPostKeyTimer;

// A slot for a board's timer that must not fire once setup or a boot has begun.
extern EFI_EVENT gPendingBootTimer;

extern bool gKeyPollingStarted;

// Loads the hot keys, asks for the boot and drive passwords and starts the key timer. Sets gKeyPollingStarted.
void StartPostKeyPolling();

// Runs HOOK_POLL_POST_KEYS, for a timer or, without arguments, once.
void EFIAPI RunPollPostKeysHook(EFI_EVENT event = nullptr, void* context = nullptr);

// Handlers of HOOK_POLL_POST_KEYS.
void PollPostKeys(EFI_EVENT event, void* context);
void CallExternalKeyPoll(EFI_EVENT event, void* context);

// Handler of HOOK_BEFORE_EFI_BOOT: cancels and closes gPendingBootTimer.
void CancelPostKeyTimer();
