#pragma once

#include <cstdint>

namespace board {

// The base class and the subclass.
enum class PciClass : uint16_t { SataController = 0x0106, EthernetController = 0x0200, UsbController = 0x0C03 };

// Starts the drivers of these devices and of everything behind them.
void ConnectPciDevices(PciClass wanted);

} // namespace board
