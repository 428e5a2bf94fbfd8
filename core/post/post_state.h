#pragma once

#include "platform/protocols/boot_flow.h"
#include "platform/protocols/post_screen_override.h"

// What the key poll, the boot flows and the POST flow tell each other. Timer notifications write some of it; the
// readers poll.

inline POST_STATE gPostState = POST_STATE_INITIAL;

// How many RunPostFlow calls are active.
inline uint64_t gPostFlowDepth = 0;

// The flow that a key or a callback has asked for and that "BootFlow" may not hold yet.
inline BOOT_FLOW gBootFlow = BOOT_FLOW_NORMAL;

inline bool gEnterSetupRequested = false;

inline bool HasPostRequest() {
    return gEnterSetupRequested || gBootFlow != BOOT_FLOW_NORMAL;
}

// Clear while setup owns the screen.
inline bool gPostScreenActive = true;

inline bool gSetupRunning = false;

// The quiet-boot logo is up.
inline bool gQuietBootActive = false;

// One block, because the POST-screen override is handed its address.
inline POST_ENGINE_FLAGS gEngineFlags{};

// The boot flow forbids booting: setup is entered again when it ends, and its boot controls do nothing.
inline bool& gStayInSetup = gEngineFlags.StayInSetup;

// Set only by the POST-screen override.
inline bool& gOverrideOwnsPostState = gEngineFlags.OverrideOwnsPostState;
