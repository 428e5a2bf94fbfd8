/*
 * Simulates Ethernet cards with their managed network, IPv4 configuration, UDP and TCP protocols.
 * The driver creates children through a card's service bindings, and every later call finds its
 * child by the address of the protocol it was made on. Ethernet frames are pushed to waiting
 * receive tokens as soon as they arrive, while UDP datagrams and TCP segments move only when the
 * driver polls. What the driver sends is recorded in the card, where the test can read it.
 * Operations finish by setting a token's status and signalling its event.
 */
#include "tests/host/network.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>

#include "platform/protocol.h"
#include "platform/uefi/services.h"
#include "tests/host/firmware.h"

namespace host {
namespace {

constexpr uint8_t ETHERNET_CONTROLLER_DEVICE = 0x19;
constexpr uint16_t FIRST_STATION_PORT = 1024;
constexpr size_t ETHERNET_HEADER = 14;

// The status is written before the signal, because a notify function may run at once and read it.
// For the same reason a token's packet has to be filled in before this call.
void Complete(EFI_EVENT event, EFI_STATUS& status, EFI_STATUS result) {
    status = result;
    gBS->SignalEvent(event);
}

} // namespace

// The state of the card that its protocols share.
struct CardState {
    NetworkCard& card;
    EFI_IP4_CONFIG2_PROTOCOL config{};
    // The four bindings share their functions. The address of the one that was called tells both
    // the card and the layer.
    EFI_SERVICE_BINDING_PROTOCOL mnpBinding{};
    EFI_SERVICE_BINDING_PROTOCOL ipBinding{};
    EFI_SERVICE_BINDING_PROTOCOL udpBinding{};
    EFI_SERVICE_BINDING_PROTOCOL tcpBinding{};
    EFI_IP4_CONFIG2_POLICY policy = Ip4Config2PolicyStatic;
    EFI_IPv4_ADDRESS address{};
    // Kept per card, so a change of policy or address reaches everyone who registered for that
    // kind of data.
    std::map<EFI_IP4_CONFIG2_DATA_TYPE, std::vector<EFI_EVENT>> watchers;
    // Held by pointer so that a child never moves: installed protocols and the context of recycle
    // events point into it.
    std::list<std::unique_ptr<NetworkCard::Child>> children;
    // Numbers the DHCP requests, so that a delayed grant can tell whether a newer request has
    // replaced it.
    uint32_t leaseRequests = 0;
};

// A frame that a child holds until the driver signals its recycle event.
struct HeldFrame {
    // Owns the memory that the pointers in `data` refer to.
    Bytes bytes;
    EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
};

struct NetworkCard::Child {
    CardState& state;
    // The binding that made this child; only the same one may destroy it.
    const EFI_SERVICE_BINDING_PROTOCOL* binding;
    EFI_HANDLE handle = nullptr;
    EFI_MANAGED_NETWORK_PROTOCOL mnp{};
    // Empty until the driver configures the child. Without it, transmit and receive are refused
    // and arriving frames pass the child by.
    std::optional<EFI_MANAGED_NETWORK_CONFIG_DATA> mnpConfig;
    // Waiting tokens in the order they were armed. They belong to the driver and must stay valid
    // until completed.
    std::deque<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*> frameReceives;
    std::deque<Bytes> frames;
    // A list, since the driver holds pointers to `data` while other frames come and are recycled.
    std::list<HeldFrame> held;
    EFI_IP4_PROTOCOL ip{};
    EFI_UDP4_PROTOCOL udp{};
    EFI_TCP4_PROTOCOL tcp{};
    EFI_UDP4_CONFIG_DATA udpConfig{};
    std::deque<EFI_UDP4_COMPLETION_TOKEN*> udpReceives;
    std::deque<Bytes> datagrams;
    // The one datagram that is lent to the driver, with its bytes in `delivered`. The next
    // delivery overwrites both.
    EFI_UDP4_RECEIVE_DATA receiveData{};
    Bytes delivered;
    EFI_EVENT recycle = nullptr;
    // Null while no receive waits.
    EFI_TCP4_IO_TOKEN* tcpReceive = nullptr;
    // Before this injected time a poll delivers nothing to the waiting TCP receive.
    Duration nextSegment{};
    size_t segmentOffset = 0; // how much of the first segment went out already
};

namespace {

using Child = NetworkCard::Child;

// A list, because the handle database and delayed callbacks keep addresses of its elements, which
// must survive the adding of more cards.
std::list<CardState> gCards;

// The pointer must be one that NetworkCard::Add installed: the search result is used without a
// check. The same holds for the two lookups below.
CardState& StateOf(EFI_IP4_CONFIG2_PROTOCOL* config) {
    return *std::ranges::find_if(gCards, [&](const CardState& state) { return &state.config == config; });
}

CardState& StateOf(const NetworkCard& card) {
    return *std::ranges::find_if(gCards, [&](const CardState& state) { return &state.card == &card; });
}

CardState& StateOfBinding(EFI_SERVICE_BINDING_PROTOCOL* binding) {
    return *std::ranges::find_if(gCards, [&](const CardState& state) {
        return &state.mnpBinding == binding || &state.ipBinding == binding || &state.udpBinding == binding ||
               &state.tcpBinding == binding;
    });
}

// The child whose protocol of that layer is `protocol`.
template <auto member, typename Protocol>
Child& ChildOf(Protocol* protocol) {
    // Compares addresses only and never reads through `protocol`, so a call on a destroyed child
    // ends the test instead of touching freed memory.
    for (CardState& state : gCards) {
        for (const auto& child : state.children) {
            if (&((*child).*member) == protocol)
                return *child;
        }
    }
    Fatal("a network call on a child that does not exist");
}

Child& ChildOf(EFI_MANAGED_NETWORK_PROTOCOL* mnp) {
    return ChildOf<&Child::mnp>(mnp);
}
Child& ChildOf(EFI_UDP4_PROTOCOL* udp) {
    return ChildOf<&Child::udp>(udp);
}
Child& ChildOf(EFI_TCP4_PROTOCOL* tcp) {
    return ChildOf<&Child::tcp>(tcp);
}

void Notify(CardState& state, EFI_IP4_CONFIG2_DATA_TYPE type) {
    for (EFI_EVENT event : state.watchers[type])
        gBS->SignalEvent(event);
}

// The interface information and its routes, in one buffer.
Bytes InterfaceInfo(const CardState& state) {
    // RouteTable stays null here, as only GetData knows where the caller's buffer lies.
    EFI_IP4_CONFIG2_INTERFACE_INFO info{.Name = u"eth0",
                                        .StationAddress = state.address,
                                        .SubnetMask = {255, 255, 255, 0},
                                        .RouteTableSize = static_cast<uint32_t>(state.card.routes.size())};
    Bytes buffer = ToBytes(AsBytes(info));
    const ByteSpan routes = BytesOfElements(state.card.routes);
    // The routes follow the record directly. With two routes the buffer holds the record and two
    // entries, and RouteTableSize is 2.
    buffer.insert(buffer.end(), routes.begin(), routes.end());
    return buffer;
}

EFI_STATUS EFIAPI SetData(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type, size_t size,
                          const void* data) {
    CardState& state = StateOf(self);
    if (type != Ip4Config2DataTypePolicy || size != sizeof(EFI_IP4_CONFIG2_POLICY))
        return EFI_UNSUPPORTED;
    const auto policy = *static_cast<const EFI_IP4_CONFIG2_POLICY*>(data);
    // Setting the policy already in force neither signals watchers nor starts a new lease.
    if (policy == state.policy)
        return EFI_SUCCESS;
    state.policy = policy;
    // Every change of policy loses the address; under DHCP it stays zero until the lease is
    // granted.
    state.address = {};
    Notify(state, Ip4Config2DataTypePolicy);
    // A card whose lease is all zeros behaves like a network without a DHCP server: the policy
    // changes and no address follows.
    if (policy == Ip4Config2PolicyDhcp && state.card.lease != EFI_IPv4_ADDRESS{}) {
        const uint32_t request = ++state.leaseRequests;
        After(state.card.leaseDelay, [&state, request] {
            // Going from DHCP to static and back within the delay leaves two callbacks. The first
            // carries 1 while the counter says 2 and is dropped; the second grants the address
            // after its own full delay. The policy test covers a switch to static alone, which
            // does not move the counter.
            if (request != state.leaseRequests || state.policy != Ip4Config2PolicyDhcp)
                return;
            state.address = state.card.lease;
            Notify(state, Ip4Config2DataTypeInterfaceInfo);
        });
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetData(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type, size_t* size, void* data) {
    if (type != Ip4Config2DataTypeInterfaceInfo)
        return EFI_UNSUPPORTED;
    Bytes info = InterfaceInfo(StateOf(self));
    // The usual two-step query: the first call learns the size, the second brings a buffer that
    // large.
    if (*size < info.size()) {
        *size = info.size();
        return EFI_BUFFER_TOO_SMALL;
    }
    // The routes lie behind the record; the pointer is the caller's buffer.
    auto* record = static_cast<EFI_IP4_CONFIG2_INTERFACE_INFO*>(data);
    std::ranges::copy(info, static_cast<uint8_t*>(data));
    // Has to follow the copy, which would overwrite the pointer with null.
    record->RouteTable = reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(record + 1);
    *size = info.size();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterDataNotify(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type, EFI_EVENT event) {
    StateOf(self).watchers[type].push_back(event);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterDataNotify(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type,
                                       EFI_EVENT event) {
    // Succeeds even if the event was never registered.
    std::erase(StateOf(self).watchers[type], event);
    return EFI_SUCCESS;
}

// Frames

void AbortFrameReceives(Child& child) {
    // The queue is emptied before the first signal, so a receive that a notify function arms lands
    // in the new queue and is not aborted with the old ones.
    for (EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token : std::exchange(child.frameReceives, {}))
        Complete(token->Event, token->Status, EFI_ABORTED);
}

// Runs when the driver signals that it is done with a frame. It finds the frame by its event and
// frees the bytes, so the driver must not touch them afterwards.
void EFIAPI RecycleFrame(EFI_EVENT event, void* context) {
    static_cast<Child*>(context)->held.remove_if(
        [&](const HeldFrame& frame) { return frame.data.RecycleEvent == event; });
    gBS->CloseEvent(event);
}

// Hands the oldest queued frame to the oldest waiting receive.
void HandOverFrames(Child& child) {
    while (!child.frameReceives.empty() && !child.frames.empty()) {
        EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child.frameReceives.front();
        // Taken off before completion, because the notify function may arm the same token again,
        // and MnpReceive refuses a token that is still queued.
        child.frameReceives.pop_front();
        EFI_EVENT recycle = nullptr;
        // A card without resources loses the frame.
        if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecycleFrame, &child, &recycle))) {
            // The token gets its place at the front back, and the loop tries it with the next
            // frame.
            child.frameReceives.push_front(token);
            child.frames.pop_front();
            continue;
        }
        // The frame goes to its final place first; the pointers below are taken from there.
        HeldFrame& frame = child.held.emplace_back(HeldFrame{std::move(child.frames.front())});
        child.frames.pop_front();
        uint8_t* bytes = frame.bytes.data();
        // Bytes 0 to 5 are the destination, 6 to 11 the source, and 12 and 13 the type with its
        // high byte first: 0x08, 0x00 gives 0x0800. A frame of 60 bytes has a DataLength of 46.
        frame.data = {.RecycleEvent = recycle,
                      .PacketLength = static_cast<uint32_t>(frame.bytes.size()),
                      .HeaderLength = ETHERNET_HEADER,
                      .AddressLength = ETHERNET_ADDRESS_SIZE,
                      .DataLength = static_cast<uint32_t>(frame.bytes.size() - ETHERNET_HEADER),
                      .BroadcastFlag = std::all_of(bytes, bytes + 6, [](uint8_t byte) { return byte == 0xFF; }),
                      .ProtocolType = static_cast<uint16_t>(bytes[12] << 8 | bytes[13]),
                      .DestinationAddress = bytes,
                      .SourceAddress = bytes + 6,
                      .MediaHeader = bytes,
                      .PacketData = bytes + ETHERNET_HEADER};
        token->Packet.RxData = &frame.data;
        Complete(token->Event, token->Status, EFI_SUCCESS);
    }
}

EFI_STATUS EFIAPI MnpGetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                 EFI_SIMPLE_NETWORK_MODE* mode) {
    Child& child = ChildOf(self);
    // Either output may be null. Both are filled in even for a child that is not configured,
    // although the call then returns EFI_NOT_STARTED.
    if (config != nullptr)
        *config = child.mnpConfig.value_or(EFI_MANAGED_NETWORK_CONFIG_DATA{});
    if (mode != nullptr) {
        *mode = {.State = 2, .HwAddressSize = 6, .MediaHeaderSize = ETHERNET_HEADER, .MaxPacketSize = 1500};
        std::ranges::copy(child.state.card.Address(), mode->CurrentAddress.begin());
        std::fill_n(mode->BroadcastAddress.begin(), 6, 0xFF);
        mode->MediaPresent = true;
    }
    return child.mnpConfig ? EFI_SUCCESS : EFI_NOT_STARTED;
}

EFI_STATUS EFIAPI MnpConfigure(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
    Child& child = ChildOf(self);
    if (config == nullptr) {
        // Cleared before the aborts, so a notify function that tries to arm a new receive gets
        // EFI_NOT_STARTED. Frames the driver holds stay with it until recycled.
        child.mnpConfig.reset();
        child.frames.clear();
        AbortFrameReceives(child);
        return EFI_SUCCESS;
    }
    // Waiting receives survive a new configuration, and queued frames do too unless the driver
    // asks for the flush.
    if (config->FlushQueuesOnReset)
        child.frames.clear();
    child.mnpConfig = *config;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MnpTransmit(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child& child = ChildOf(self);
    if (!child.mnpConfig)
        return EFI_NOT_STARTED;
    if (token == nullptr || token->Packet.TxData == nullptr)
        return EFI_INVALID_PARAMETER;
    const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
    // A null destination means that the fragments already begin with the Ethernet header.
    if (data.DestinationAddress != nullptr || data.HeaderLength != ETHERNET_HEADER)
        Fatal("the fake card only sends frames that carry their own header");
    Bytes frame;
    // Joins the fragments into one frame: a header of 14 bytes and a payload of 46 give 60, which
    // must equal HeaderLength plus DataLength.
    for (uint16_t index = 0; index < data.FragmentCount; ++index) {
        const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[index].FragmentBuffer);
        frame.insert(frame.end(), bytes, bytes + data.FragmentTable[index].FragmentLength);
    }
    if (frame.size() != data.HeaderLength + data.DataLength)
        Fatal("transmit data whose lengths disagree");
    NetworkCard& card = child.state.card;
    card.sentFrames.push_back(frame);
    // The send is finished before the test's callback runs, so an answer delivered from there
    // comes after the completion, as on a wire.
    Complete(token->Event, token->Status, EFI_SUCCESS);
    if (card.onTransmit)
        card.onTransmit(frame);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MnpReceive(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child& child = ChildOf(self);
    if (!child.mnpConfig)
        return EFI_NOT_STARTED;
    if (token == nullptr || token->Event == nullptr)
        return EFI_INVALID_PARAMETER;
    // A token can wait only once; arming it again before it completes is refused.
    if (std::ranges::find(child.frameReceives, token) != child.frameReceives.end())
        return EFI_ACCESS_DENIED;
    child.frameReceives.push_back(token);
    // Frames may have queued up while no receive was waiting; the oldest completes this token
    // before the call returns.
    HandOverFrames(child);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MnpCancel(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child& child = ChildOf(self);
    // No token means all of them, and that succeeds even when none waits.
    if (token == nullptr) {
        AbortFrameReceives(child);
        return EFI_SUCCESS;
    }
    const auto armed = std::ranges::find(child.frameReceives, token);
    if (armed == child.frameReceives.end())
        return EFI_NOT_FOUND;
    // Removed before the signal, so the driver can arm the token again from its notify function.
    child.frameReceives.erase(armed);
    Complete(token->Event, token->Status, EFI_ABORTED);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MnpPoll(EFI_MANAGED_NETWORK_PROTOCOL*) {
    // A poll has nothing to fetch here, as Arrive and MnpReceive already hand frames over.
    PollFoundNothing();
    return EFI_SUCCESS;
}

// Queues the frame for each child whose filter takes it.
void Arrive(CardState& state, const Bytes& frame) {
    // Reads up to byte 13, which exists because Deliver rejects frames shorter than the header.
    const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    const bool broadcast = std::all_of(frame.begin(), frame.begin() + 6, [](uint8_t byte) { return byte == 0xFF; });
    // A multicast frame counts as neither broadcast nor unicast, so only promiscuous children get
    // it.
    const bool unicast = std::equal(state.card.Address().begin(), state.card.Address().end(), frame.begin());
    for (const auto& child : state.children) {
        if (!child->mnpConfig)
            continue;
        const EFI_MANAGED_NETWORK_CONFIG_DATA& config = *child->mnpConfig;
        // A filter of 0 takes every type; a filter of 0x0806 skips a frame of type 0x0800.
        if (config.ProtocolTypeFilter != 0 && config.ProtocolTypeFilter != type)
            continue;
        if ((broadcast && config.EnableBroadcastReceive) || (unicast && config.EnableUnicastReceive) ||
            config.EnablePromiscuousReceive) {
            // Each child gets its own copy, since each recycles its frame at its own time.
            child->frames.push_back(frame);
            HandOverFrames(*child);
        }
    }
}

// UDP

EFI_STATUS EFIAPI UdpGetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void*, void*, void*) {
    *config = ChildOf(self).udpConfig;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpConfigure(EFI_UDP4_PROTOCOL* self, const EFI_UDP4_CONFIG_DATA* config) {
    Child& child = ChildOf(self);
    // A null configuration resets the child to zeros.
    child.udpConfig = config != nullptr ? *config : EFI_UDP4_CONFIG_DATA{};
    // Port 0 asks the stack to choose. Every such child gets the same number, which UdpGetModeData
    // then reports.
    if (child.udpConfig.StationPort == 0)
        child.udpConfig.StationPort = FIRST_STATION_PORT;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpRoutes(EFI_UDP4_PROTOCOL*, BOOLEAN, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*,
                            const EFI_IPv4_ADDRESS*) {
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpTransmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    Child& child = ChildOf(self);
    const EFI_NETWORK_FRAGMENT_DATA& fragment = token->Packet.TxData->FragmentTable[0];
    const auto* bytes = static_cast<const uint8_t*>(fragment.FragmentBuffer);
    // Copied, because the buffer is the driver's again once the token completes. Only the first
    // fragment is read, so a query has to lie in one piece.
    Bytes query(bytes, bytes + fragment.FragmentLength);
    child.state.card.queries.push_back(query);
    if (child.state.card.nameServer) {
        // The answer waits in the queue until a poll finds a receive armed. When the name server
        // gives none, the query is simply lost and the driver sees silence.
        if (std::optional answer = child.state.card.nameServer(query))
            child.datagrams.push_back(std::move(*answer));
    }
    Complete(token->Event, token->Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpReceive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    // Completes in UdpPoll at the earliest, even when a datagram is already queued.
    ChildOf(self).udpReceives.push_back(token);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpCancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    Child& child = ChildOf(self);
    const auto armed = std::ranges::find(child.udpReceives, token);
    if (armed == child.udpReceives.end())
        return EFI_NOT_FOUND;
    child.udpReceives.erase(armed);
    Complete(token->Event, token->Status, EFI_ABORTED);
    return EFI_SUCCESS;
}

// Nothing to free: the bytes stay in the child until the next datagram replaces them. The event
// exists so that the driver has something to signal.
void EFIAPI ForgetDatagram(EFI_EVENT, void*) {}

EFI_STATUS EFIAPI UdpPoll(EFI_UDP4_PROTOCOL* self) {
    Child& child = ChildOf(self);
    // A delivery needs both a waiting receive and a queued datagram.
    if (child.udpReceives.empty() || child.datagrams.empty()) {
        PollFoundNothing();
        return EFI_NOT_READY;
    }
    EFI_UDP4_COMPLETION_TOKEN* token = child.udpReceives.front();
    child.udpReceives.pop_front();
    // Moved into the child, because the fragment handed to the driver points at these bytes after
    // this function has returned.
    child.delivered = std::move(child.datagrams.front());
    child.datagrams.pop_front();
    // Made at the first delivery and used for all later ones; DestroyChild closes it.
    if (child.recycle == nullptr)
        gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ForgetDatagram, nullptr, &child.recycle);
    const auto length = static_cast<uint32_t>(child.delivered.size());
    child.receiveData = {.RecycleSignal = child.recycle,
                         .DataLength = length,
                         .FragmentCount = 1,
                         .FragmentTable = {{length, child.delivered.data()}}};
    token->Packet.RxData = &child.receiveData;
    Complete(token->Event, token->Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

// TCP

EFI_STATUS EFIAPI TcpConfigure(EFI_TCP4_PROTOCOL* self, const EFI_TCP4_CONFIG_DATA* config) {
    Child& child = ChildOf(self);
    // A null configuration is the reset that aborts the waiting receive. DestroyChild relies on
    // it.
    if (config == nullptr && child.tcpReceive != nullptr)
        Complete(child.tcpReceive->CompletionToken.Event, child.tcpReceive->CompletionToken.Status, EFI_ABORTED);
    child.tcpReceive = nullptr;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpRoutes(EFI_TCP4_PROTOCOL*, BOOLEAN, const EFI_IPv4_ADDRESS*, const EFI_IPv4_ADDRESS*,
                            const EFI_IPv4_ADDRESS*) {
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpConnect(EFI_TCP4_PROTOCOL*, EFI_TCP4_CONNECTION_TOKEN* token) {
    // The connection stands at once, so the event may already be signalled when the caller gets
    // control back.
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpTransmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    const EFI_NETWORK_FRAGMENT_DATA& fragment = token->Packet.TxData->FragmentTable[0];
    // Appended to one string, so a request that is sent in several pieces reads as a whole.
    ChildOf(self).state.card.requests.append(static_cast<const char*>(fragment.FragmentBuffer),
                                             fragment.FragmentLength);
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpReceive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    Child& child = ChildOf(self);
    child.tcpReceive = token;
    // The delay runs from the arming of each receive. With a delay of one second, three receives
    // armed one after the other take at least three seconds.
    child.nextSegment = Now() + child.state.card.segmentDelay;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpClose(EFI_TCP4_PROTOCOL*, EFI_TCP4_CLOSE_TOKEN* token) {
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpPoll(EFI_TCP4_PROTOCOL* self) {
    Child& child = ChildOf(self);
    NetworkCard& card = child.state.card;
    EFI_TCP4_IO_TOKEN* token = child.tcpReceive;
    // With no segments left, a card that does not close stays silent, and the receive keeps
    // waiting.
    if (token == nullptr || Now() < child.nextSegment || (card.segments.empty() && !card.closesAfterSegments)) {
        PollFoundNothing();
        return EFI_NOT_READY;
    }
    // Cleared before completion, so a receive armed by the notify function is not wiped out.
    child.tcpReceive = nullptr;
    // Only a card that closes gets here without segments, and the driver learns of the end through
    // EFI_CONNECTION_FIN.
    if (card.segments.empty()) {
        Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_CONNECTION_FIN);
        return EFI_SUCCESS;
    }
    // What does not fit into the buffer comes with the next receive.
    EFI_NETWORK_FRAGMENT_DATA& fragment = token->Packet.RxData->FragmentTable[0];
    const Bytes& segment = card.segments.front();
    // A segment of 1000 bytes and a buffer of 600 give 600 bytes now and, into the same buffer,
    // 400 with the next receive. Only then is the segment dropped and the offset set back to 0.
    const size_t length = std::min<size_t>(segment.size() - child.segmentOffset, fragment.FragmentLength);
    std::copy_n(segment.begin() + static_cast<ptrdiff_t>(child.segmentOffset), length,
                static_cast<uint8_t*>(fragment.FragmentBuffer));
    child.segmentOffset += length;
    if (child.segmentOffset == segment.size()) {
        card.segments.pop_front();
        child.segmentOffset = 0;
    }
    // On entry FragmentLength is the room in the buffer; now it is the amount received. A driver
    // that reuses the token has to set it again.
    fragment.FragmentLength = token->Packet.RxData->DataLength = static_cast<uint32_t>(length);
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

// Children

EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE* handle) {
    CardState& state = StateOfBinding(binding);
    auto& child = *state.children.emplace_back(new Child{.state = state, .binding = binding});
    // All the tables are filled whatever the binding, but just the one that belongs to the binding
    // is installed below.
    child.mnp = {.GetModeData = MnpGetModeData,
                 .Configure = MnpConfigure,
                 .Transmit = MnpTransmit,
                 .Receive = MnpReceive,
                 .Cancel = MnpCancel,
                 .Poll = MnpPoll};
    child.udp = {UdpGetModeData, UdpConfigure, nullptr, UdpRoutes, UdpTransmit, UdpReceive, UdpCancel, UdpPoll};
    child.tcp = {.Configure = TcpConfigure,
                 .Routes = TcpRoutes,
                 .Connect = TcpConnect,
                 .Transmit = TcpTransmit,
                 .Receive = TcpReceive,
                 .Close = TcpClose,
                 .Poll = TcpPoll};
    EFI_STATUS status = EFI_SUCCESS;
    // The child's handle is still null, so installing the protocol creates it.
    if (binding == &state.mnpBinding)
        status = InstallProtocol(&child.handle, &child.mnp);
    else if (binding == &state.ipBinding)
        status = InstallProtocol(&child.handle, &child.ip);
    else if (binding == &state.udpBinding)
        status = InstallProtocol(&child.handle, &child.udp);
    else
        status = InstallProtocol(&child.handle, &child.tcp);
    *handle = child.handle;
    return status;
}

// As the firmware's stack does, a child that goes aborts what it still holds.
EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE handle) {
    CardState& state = StateOfBinding(binding);
    const auto found = std::ranges::find_if(state.children, [&](const auto& child) { return child->handle == handle; });
    // A handle made by another binding of the same card is refused as well.
    if (found == state.children.end() || (*found)->binding != binding)
        return EFI_INVALID_PARAMETER;
    Child& child = **found;
    // Destroying the child would free bytes that the driver may still read, so it has to recycle
    // every frame first.
    if (!child.held.empty())
        Fatal("a network child was destroyed while the driver still held a received frame");
    AbortFrameReceives(child);
    for (EFI_UDP4_COMPLETION_TOKEN* token : std::exchange(child.udpReceives, {}))
        Complete(token->Event, token->Status, EFI_ABORTED);
    // Finds the child through ChildOf, so it has to run while the child is still in the list.
    TcpConfigure(&child.tcp, nullptr);
    if (binding == &state.mnpBinding)
        UninstallProtocol(handle, &child.mnp);
    else if (binding == &state.ipBinding)
        UninstallProtocol(handle, &child.ip);
    else if (binding == &state.udpBinding)
        UninstallProtocol(handle, &child.udp);
    else
        UninstallProtocol(handle, &child.tcp);
    if (child.recycle != nullptr)
        gBS->CloseEvent(child.recycle);
    // Comes last, as it frees the child that all the steps above use.
    state.children.erase(found);
    return EFI_SUCCESS;
}

} // namespace

NetworkCard& NetworkCard::Add(const EthernetAddress& address) {
    // Cards live as long as the process, so the returned reference stays valid when more are
    // added.
    static std::list<NetworkCard> cards;
    NetworkCard& card = cards.emplace_back();
    card.m_address = address;
    CardState& state = gCards.emplace_back(CardState{.card = card});
    state.config = {SetData, GetData, RegisterDataNotify, UnregisterDataNotify};
    state.mnpBinding = state.ipBinding = state.udpBinding = state.tcpBinding = {CreateChild, DestroyChild};
    // The last argument is the card's position: 0 for the first, 1 for the second.
    card.m_handle = AddPciDevice(ETHERNET_CONTROLLER_DEVICE, static_cast<uint8_t>(cards.size() - 1));
    InstallProtocol(&card.m_handle, &state.mnpBinding, EFI_MANAGED_NETWORK_PROTOCOL::SERVICE_BINDING_GUID);
    InstallProtocol(&card.m_handle, &state.ipBinding, EFI_IP4_PROTOCOL::SERVICE_BINDING_GUID);
    InstallProtocol(&card.m_handle, &state.config);
    InstallProtocol(&card.m_handle, &state.udpBinding, EFI_UDP4_PROTOCOL::SERVICE_BINDING_GUID);
    InstallProtocol(&card.m_handle, &state.tcpBinding, EFI_TCP4_PROTOCOL::SERVICE_BINDING_GUID);
    // Has no interface behind it; only its presence on the handle can be seen.
    InstallProtocol<void>(&card.m_handle, nullptr, EFI_IP4_CONFIG_PROTOCOL_GUID);
    return card;
}

void NetworkCard::Deliver(Bytes frame, Duration delay) {
    // Arrive reads the type at the end of the header, and DataLength subtracts the header's size,
    // which would wrap around for a shorter frame.
    if (frame.size() < ETHERNET_HEADER)
        Fatal("a frame shorter than its Ethernet header");
    // The callback owns the frame. Which children take it is decided when it arrives, so one
    // configured during the delay still gets it.
    After(delay, [&state = StateOf(*this), frame = std::move(frame)] { Arrive(state, frame); });
}

size_t NetworkCard::FramesHeld() const {
    size_t count = 0;
    // The sum is 0 once the driver has recycled every frame it was given.
    for (const auto& child : StateOf(*this).children)
        count += child->held.size();
    return count;
}

void NetworkCard::AnswerEveryName(const EFI_IPv4_ADDRESS& address) {
    nameServer = [address](ByteSpan query) {
        constexpr uint8_t RECORD[] = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
        // Starting from the query returns its identifier and question unchanged. The query must
        // have at least eight bytes, since byte 7 is overwritten below.
        Bytes answer(query.begin(), query.end());
        answer[2] = 0x81;
        answer[3] = 0x80;
        answer[7] = 1;
        answer.insert(answer.end(), std::begin(RECORD), std::end(RECORD));
        // The address ends the answer, right behind the fixed bytes.
        answer.insert(answer.end(), address.begin(), address.end());
        return std::optional(answer);
    };
}

void NetworkCard::Serve(ByteSpan body) {
    // A body of 5 bytes is announced as "Content-Length: 5"; an empty one as 0.
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    Bytes response(header.begin(), header.end());
    response.insert(response.end(), body.begin(), body.end());
    // Header and body form one segment, queued behind those already there. TcpPoll splits it if
    // the driver's buffer is smaller.
    segments.push_back(std::move(response));
}

size_t NetworkCard::ArmedReceives() const {
    size_t armed = 0;
    // A waiting TCP receive adds 1: two frame receives and one TCP receive make 3.
    for (const auto& child : StateOf(*this).children)
        armed += child->frameReceives.size() + child->udpReceives.size() + (child->tcpReceive != nullptr);
    return armed;
}

size_t NetworkCard::OpenChildren() const {
    return StateOf(*this).children.size();
}

} // namespace host
