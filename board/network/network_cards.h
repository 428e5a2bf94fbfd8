#pragma once

namespace board {

// Brings the stock firmware's network stack up on every card, if the settings have it switched on.
void ConnectNetworkCards();

} // namespace board
