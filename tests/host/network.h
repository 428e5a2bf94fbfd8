// A network card with the firmware's IPv4 configuration, UDP and TCP over it, and the peers behind it played by the
// test: a DHCP server, a name server and a web server. Each card stays for the rest of the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/uefi/ip4.h"
#include "tests/host/clock.h"
#include "tests/host/paths.h"

namespace host {

class NetworkCard {
public:
    static NetworkCard& Add();

    EFI_HANDLE Handle() const { return m_handle; }

    // The address that DHCP gives, that long after the policy turns to DHCP. Zero: no server answers.
    EFI_IPv4_ADDRESS lease{};
    Duration leaseDelay = 3s;
    std::vector<EFI_IP4_ROUTE_TABLE> routes;

    // The name server's answer to each query; nothing for silence.
    std::function<std::optional<Bytes>(ByteSpan query)> nameServer;
    // Has the name server give this address for every name.
    void AnswerEveryName(const EFI_IPv4_ADDRESS& address);
    std::vector<Bytes> queries;

    // The web server sends one of these a turn after each receive; then it closes, or falls silent.
    std::deque<Bytes> segments;
    Duration segmentDelay = 100ms;
    bool closesAfterSegments = false;
    std::string requests;
    // Adds a response of the code 200 with that body.
    void Serve(ByteSpan body);

    // The receive tokens that a client has armed and not yet got back, over all children.
    size_t ArmedReceives() const;
    size_t OpenChildren() const;

    struct Child;

private:
    EFI_HANDLE m_handle = nullptr;
};

} // namespace host
