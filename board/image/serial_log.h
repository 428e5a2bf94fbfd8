#pragma once

namespace board {

// Copies the debug text and the status codes of our images to the first serial port, until boot services end.
void StartSerialLog();

} // namespace board
