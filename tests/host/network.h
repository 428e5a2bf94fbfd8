// A network card of the test firmware: its MNP service, whose children send and receive whole Ethernet frames, and an
// IPv4 service binding that only makes children. What the driver sends goes to `onTransmit`; what the test delivers
// reaches the children whose filter takes it, a little later, as from a wire.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <list>

#include "platform/uefi/network.h"
#include "tests/host/clock.h"
#include "tests/host/paths.h"

namespace host {

using EthernetAddress = std::array<uint8_t, 6>;

class NetworkCard {
public:
    explicit NetworkCard(const EthernetAddress& address);
    NetworkCard(const NetworkCard&) = delete;
    ~NetworkCard();

    EFI_HANDLE Handle() const { return m_handle; }
    const EthernetAddress& Address() const { return m_address; }

    // Every frame the children sent, whole, in order.
    std::vector<Bytes> sentFrames;
    std::function<void(const Bytes& frame)> onTransmit;

    // A whole Ethernet frame for the children; one that no child takes is lost.
    void Deliver(Bytes frame, Duration delay = 100us);

    size_t ChildCount() const { return m_children.size(); }
    // Received frames that a child has not handed back yet.
    size_t FramesHeld() const;

    struct Child;
    struct Binding {
        EFI_SERVICE_BINDING_PROTOCOL protocol;
        NetworkCard* card;
        bool managedNetwork;
    };

private:
    void Arrive(const Bytes& frame);

    EthernetAddress m_address;
    EFI_HANDLE m_handle = nullptr;
    Binding m_mnpBinding;
    Binding m_ipBinding;
    std::list<Child> m_children;

    friend struct NetworkCardAccess;
};

} // namespace host
