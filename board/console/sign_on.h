#pragma once

namespace board {

// Prints what the board is and what it has found. Behind the logo the lines wait until the user presses Tab.
void PrintSignOn();

} // namespace board
