// The consoles as the setup driver expects them.
#pragma once

namespace board {

// Completes the stock firmware's consoles. The last step makes the setup driver paint the POST screen and ask for the
// passwords before this returns.
void ConnectConsoles();

} // namespace board
