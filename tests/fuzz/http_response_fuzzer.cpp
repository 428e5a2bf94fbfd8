// The input is a server's response to a GET, in segments whose sizes its first bytes choose.

#include "netupdate/net/http_response.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr)
        host::StartFirmware();
    constexpr size_t CUTS = 4;
    if (size < CUTS)
        return 0;
    ByteSpan rest(data + CUTS, size - CUTS);
    CHttpResponse response;
    CHttpResponse::State state = CHttpResponse::State::Incomplete;
    for (size_t i = 0; i <= CUTS && state == CHttpResponse::State::Incomplete && !rest.empty(); ++i) {
        // The added 1 keeps a segment from being empty: byte 0 gives 1 byte and 255 gives 4081, as
        // far as input remains. The fifth segment takes all that is left.
        const size_t length = i < CUTS ? std::min<size_t>(rest.size(), data[i] * 16 + 1) : rest.size();
        state = response.Add(rest.first(length));
        rest = rest.subspan(length);
    }
    // A complete response must hold as many body bytes as it expected; the trap turns a mismatch
    // into a crash the fuzzer reports.
    if (state == CHttpResponse::State::Complete && response.TakeBody().size() != response.ExpectedSize())
        __builtin_trap();
    host::DebugLog().clear();
    return 0;
}
