// The input is a name server's answer to the question for the update server's address.

#include "netupdate/net/dns_message.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr)
        host::StartFirmware();
    std::array<uint8_t, DNS_MAX_QUERY_SIZE> buffer{};
    // Ids that the answer can match, so that the fuzzer gets past the first check.
    const uint16_t id = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
    ReadDnsAddress(BuildDnsQuery(id, "update.vorn.example", buffer), {data, size});
    host::DebugLog().clear();
    return 0;
}
