// Carries the IPv4 traffic of the platform's network stack through the PPPoE session that the setup driver opens.
// The driver negotiates the session on its own and only publishes the session's record; the stack knows nothing of
// PPPoE. So each card's Simple Network protocol is wrapped in place: while the record is active on this card, an ARP
// request is answered with the concentrator's address, an IPv4 frame leaves inside a session frame, and a session
// frame that carries IPv4 comes in as a plain IPv4 frame. Everything else passes unchanged, LCP echoes included.
#pragma once

#include "platform/uefi/network.h"

namespace board {

// Wraps every card that carries Simple Network and is not wrapped yet.
void WrapCardsForPppoe();

} // namespace board
