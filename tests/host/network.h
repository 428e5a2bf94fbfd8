// A network card of the test firmware, with both layers that a real card's handle carries: the MNP service, whose
// children send and receive whole Ethernet frames, and the IPv4 configuration with UDP and TCP over it, whose peers
// the test plays: a DHCP server, a name server and a web server. An IPv4 service binding only makes children. Each
// card stays for the rest of the test.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/uefi/ip4.h"
#include "platform/uefi/network.h"
#include "tests/host/clock.h"
#include "tests/host/paths.h"

namespace host {

using EthernetAddress = std::array<uint8_t, 6>;

class NetworkCard {
public:
    static constexpr EthernetAddress DEFAULT_ADDRESS{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

    static NetworkCard& Add(const EthernetAddress& address = DEFAULT_ADDRESS);

    EFI_HANDLE Handle() const { return m_handle; }
    const EthernetAddress& Address() const { return m_address; }

    // Frames. Every frame that the MNP children sent, whole, in order; each also goes to `onTransmit`.
    std::vector<Bytes> sentFrames;
    std::function<void(const Bytes& frame)> onTransmit;
    // A whole Ethernet frame for the MNP children, a little later, as from a wire; one that no child takes is lost.
    void Deliver(Bytes frame, Duration delay = 100us);
    // Received frames that a child has not handed back yet.
    size_t FramesHeld() const;

    // IPv4. The address that DHCP gives, that long after the policy turns to DHCP. Zero: no server answers.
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

    // The receive tokens that a client has armed and not yet got back, over all children of every layer.
    size_t ArmedReceives() const;
    size_t OpenChildren() const;

    struct Child;

private:
    EthernetAddress m_address{};
    EFI_HANDLE m_handle = nullptr;
};

} // namespace host
