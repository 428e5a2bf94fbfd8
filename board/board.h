// The reference board: what a mainboard's other firmware does before and around the setup driver.
#pragma once

namespace board {

// The variables, forms and protocols that must be there when the setup driver starts.
void InstallBoardServices();

// Connects the consoles and the boot devices, and hands the machine to the setup driver, which has started by now.
// Returns only when that driver is missing.
void HandOverToSetupDriver();

} // namespace board
