#include "tests/support/driver_strings.h"

#include "core/strings/hii_strings.h"
#include "tests/host/hii.h"
#include "tests/host/paths.h"

namespace host {

void PublishDriverStrings() {
    gEngineHiiHandle = PublishPackageList(ReadHostFile(BuildPath("generated/driver_strings.hii")));
}

} // namespace host
