// A legacy BIOS with five hard disks on SATA ports 0 to 4, whose boot records the priorities and returns.
#pragma once

#include "platform/protocols/legacy_bios.h"
#include "tests/support/post_fixture.h"

namespace host {

struct LegacyBiosDouble {
    std::array<BBS_TABLE, 5> table{};
    // The priority of every device, at each boot.
    std::vector<Words> boots;
};

LegacyBiosDouble& InstallLegacyBiosDouble();

Bytes LegacyOptionPath(BBS_DEVICE_KIND type);
Bytes MakeLegacyGroup(BBS_DEVICE_KIND type, const Words& devices);

} // namespace host
