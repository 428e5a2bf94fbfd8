// The driver's own strings, for tests of parts that show them without starting the driver.
#pragma once

namespace host {

// Publishes the driver's string package as the driver's start does, and makes it the package of engine strings.
void PublishDriverStrings();

} // namespace host
