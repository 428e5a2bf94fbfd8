#include "tests/host/network.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>

#include "platform/protocol.h"
#include "platform/uefi/services.h"
#include "tests/host/firmware.h"

namespace host {
namespace {

constexpr uint8_t ETHERNET_CONTROLLER_DEVICE = 0x19;
constexpr uint16_t FIRST_STATION_PORT = 1024;

void Complete(EFI_EVENT event, EFI_STATUS& status, EFI_STATUS result) {
    status = result;
    gBS->SignalEvent(event);
}

} // namespace

// The state of the card that its protocols share.
struct CardState {
    NetworkCard& card;
    EFI_IP4_CONFIG2_PROTOCOL config{};
    EFI_SERVICE_BINDING_PROTOCOL udpBinding{};
    EFI_SERVICE_BINDING_PROTOCOL tcpBinding{};
    EFI_IP4_CONFIG2_POLICY policy = Ip4Config2PolicyStatic;
    EFI_IPv4_ADDRESS address{};
    std::map<EFI_IP4_CONFIG2_DATA_TYPE, std::vector<EFI_EVENT>> watchers;
    std::list<std::unique_ptr<NetworkCard::Child>> children;
    uint32_t leaseRequests = 0;
};

struct NetworkCard::Child {
    CardState& state;
    EFI_HANDLE handle = nullptr;
    EFI_UDP4_PROTOCOL udp{};
    EFI_TCP4_PROTOCOL tcp{};
    EFI_UDP4_CONFIG_DATA udpConfig{};
    std::deque<EFI_UDP4_COMPLETION_TOKEN*> udpReceives;
    std::deque<Bytes> datagrams;
    EFI_UDP4_RECEIVE_DATA receiveData{};
    Bytes delivered;
    EFI_EVENT recycle = nullptr;
    EFI_TCP4_IO_TOKEN* tcpReceive = nullptr;
    Duration nextSegment{};
    size_t segmentOffset = 0; // how much of the first segment went out already
};

namespace {

using Child = NetworkCard::Child;

std::list<CardState> gCards;

CardState& StateOf(EFI_IP4_CONFIG2_PROTOCOL* config) {
    return *std::ranges::find_if(gCards, [&](const CardState& state) { return &state.config == config; });
}

CardState& StateOfBinding(EFI_SERVICE_BINDING_PROTOCOL* binding) {
    return *std::ranges::find_if(
        gCards, [&](const CardState& state) { return &state.udpBinding == binding || &state.tcpBinding == binding; });
}

Child& ChildOf(EFI_UDP4_PROTOCOL* udp) {
    for (CardState& state : gCards) {
        for (const auto& child : state.children) {
            if (&child->udp == udp)
                return *child;
        }
    }
    Fatal("an unknown UDP child");
}

Child& ChildOf(EFI_TCP4_PROTOCOL* tcp) {
    for (CardState& state : gCards) {
        for (const auto& child : state.children) {
            if (&child->tcp == tcp)
                return *child;
        }
    }
    Fatal("an unknown TCP child");
}

void Notify(CardState& state, EFI_IP4_CONFIG2_DATA_TYPE type) {
    for (EFI_EVENT event : state.watchers[type])
        gBS->SignalEvent(event);
}

// The interface information and its routes, in one buffer.
Bytes InterfaceInfo(const CardState& state) {
    EFI_IP4_CONFIG2_INTERFACE_INFO info{.Name = u"eth0",
                                        .StationAddress = state.address,
                                        .SubnetMask = {255, 255, 255, 0},
                                        .RouteTableSize = static_cast<uint32_t>(state.card.routes.size())};
    Bytes buffer = ToBytes(AsBytes(info));
    const ByteSpan routes = BytesOfElements(state.card.routes);
    buffer.insert(buffer.end(), routes.begin(), routes.end());
    return buffer;
}

EFI_STATUS EFIAPI SetData(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type, size_t size,
                          const void* data) {
    CardState& state = StateOf(self);
    if (type != Ip4Config2DataTypePolicy || size != sizeof(EFI_IP4_CONFIG2_POLICY))
        return EFI_UNSUPPORTED;
    const auto policy = *static_cast<const EFI_IP4_CONFIG2_POLICY*>(data);
    if (policy == state.policy)
        return EFI_SUCCESS;
    state.policy = policy;
    state.address = {};
    Notify(state, Ip4Config2DataTypePolicy);
    if (policy == Ip4Config2PolicyDhcp && state.card.lease != EFI_IPv4_ADDRESS{}) {
        const uint32_t request = ++state.leaseRequests;
        After(state.card.leaseDelay, [&state, request] {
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
    if (*size < info.size()) {
        *size = info.size();
        return EFI_BUFFER_TOO_SMALL;
    }
    // The routes lie behind the record; the pointer is the caller's buffer.
    auto* record = static_cast<EFI_IP4_CONFIG2_INTERFACE_INFO*>(data);
    std::ranges::copy(info, static_cast<uint8_t*>(data));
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
    std::erase(StateOf(self).watchers[type], event);
    return EFI_SUCCESS;
}

// UDP

EFI_STATUS EFIAPI UdpGetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void*, void*, void*) {
    *config = ChildOf(self).udpConfig;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpConfigure(EFI_UDP4_PROTOCOL* self, const EFI_UDP4_CONFIG_DATA* config) {
    Child& child = ChildOf(self);
    child.udpConfig = config != nullptr ? *config : EFI_UDP4_CONFIG_DATA{};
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
    Bytes query(bytes, bytes + fragment.FragmentLength);
    child.state.card.queries.push_back(query);
    if (child.state.card.nameServer) {
        if (std::optional answer = child.state.card.nameServer(query))
            child.datagrams.push_back(std::move(*answer));
    }
    Complete(token->Event, token->Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpReceive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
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

void EFIAPI ForgetDatagram(EFI_EVENT, void*) {}

EFI_STATUS EFIAPI UdpPoll(EFI_UDP4_PROTOCOL* self) {
    Child& child = ChildOf(self);
    if (child.udpReceives.empty() || child.datagrams.empty()) {
        PollFoundNothing();
        return EFI_NOT_READY;
    }
    EFI_UDP4_COMPLETION_TOKEN* token = child.udpReceives.front();
    child.udpReceives.pop_front();
    child.delivered = std::move(child.datagrams.front());
    child.datagrams.pop_front();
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
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpTransmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    const EFI_NETWORK_FRAGMENT_DATA& fragment = token->Packet.TxData->FragmentTable[0];
    ChildOf(self).state.card.requests.append(static_cast<const char*>(fragment.FragmentBuffer),
                                             fragment.FragmentLength);
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpReceive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    Child& child = ChildOf(self);
    child.tcpReceive = token;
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
    if (token == nullptr || Now() < child.nextSegment || (card.segments.empty() && !card.closesAfterSegments)) {
        PollFoundNothing();
        return EFI_NOT_READY;
    }
    child.tcpReceive = nullptr;
    if (card.segments.empty()) {
        Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_CONNECTION_FIN);
        return EFI_SUCCESS;
    }
    // What does not fit into the buffer comes with the next receive.
    EFI_NETWORK_FRAGMENT_DATA& fragment = token->Packet.RxData->FragmentTable[0];
    const Bytes& segment = card.segments.front();
    const size_t length = std::min<size_t>(segment.size() - child.segmentOffset, fragment.FragmentLength);
    std::copy_n(segment.begin() + static_cast<ptrdiff_t>(child.segmentOffset), length,
                static_cast<uint8_t*>(fragment.FragmentBuffer));
    child.segmentOffset += length;
    if (child.segmentOffset == segment.size()) {
        card.segments.pop_front();
        child.segmentOffset = 0;
    }
    fragment.FragmentLength = token->Packet.RxData->DataLength = static_cast<uint32_t>(length);
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
}

// Children

EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE* handle) {
    CardState& state = StateOfBinding(binding);
    auto& child = *state.children.emplace_back(new Child{.state = state});
    child.udp = {UdpGetModeData, UdpConfigure, nullptr, UdpRoutes, UdpTransmit, UdpReceive, UdpCancel, UdpPoll};
    child.tcp = {.Configure = TcpConfigure,
                 .Routes = TcpRoutes,
                 .Connect = TcpConnect,
                 .Transmit = TcpTransmit,
                 .Receive = TcpReceive,
                 .Close = TcpClose,
                 .Poll = TcpPoll};
    const EFI_STATUS status = binding == &state.udpBinding ? InstallProtocol(&child.handle, &child.udp)
                                                           : InstallProtocol(&child.handle, &child.tcp);
    *handle = child.handle;
    return status;
}

// As the firmware's stack does, a child that goes aborts what it still holds.
EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE handle) {
    CardState& state = StateOfBinding(binding);
    const auto found = std::ranges::find_if(state.children, [&](const auto& child) { return child->handle == handle; });
    if (found == state.children.end())
        return EFI_INVALID_PARAMETER;
    Child& child = **found;
    for (EFI_UDP4_COMPLETION_TOKEN* token : std::exchange(child.udpReceives, {}))
        Complete(token->Event, token->Status, EFI_ABORTED);
    TcpConfigure(&child.tcp, nullptr);
    if (binding == &state.udpBinding)
        UninstallProtocol(handle, &child.udp);
    else
        UninstallProtocol(handle, &child.tcp);
    if (child.recycle != nullptr)
        gBS->CloseEvent(child.recycle);
    state.children.erase(found);
    return EFI_SUCCESS;
}

} // namespace

NetworkCard& NetworkCard::Add() {
    static std::list<NetworkCard> cards;
    NetworkCard& card = cards.emplace_back();
    CardState& state = gCards.emplace_back(CardState{.card = card});
    state.config = {SetData, GetData, RegisterDataNotify, UnregisterDataNotify};
    state.udpBinding = state.tcpBinding = {CreateChild, DestroyChild};
    card.m_handle = AddPciDevice(ETHERNET_CONTROLLER_DEVICE, static_cast<uint8_t>(cards.size() - 1));
    InstallProtocol(&card.m_handle, &state.config);
    InstallProtocol(&card.m_handle, &state.udpBinding, EFI_UDP4_PROTOCOL::SERVICE_BINDING_GUID);
    InstallProtocol(&card.m_handle, &state.tcpBinding, EFI_TCP4_PROTOCOL::SERVICE_BINDING_GUID);
    InstallProtocol<void>(&card.m_handle, nullptr, EFI_IP4_CONFIG_PROTOCOL_GUID);
    return card;
}

void NetworkCard::AnswerEveryName(const EFI_IPv4_ADDRESS& address) {
    nameServer = [address](ByteSpan query) {
        constexpr uint8_t RECORD[] = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
        Bytes answer(query.begin(), query.end());
        answer[2] = 0x81;
        answer[3] = 0x80;
        answer[7] = 1;
        answer.insert(answer.end(), std::begin(RECORD), std::end(RECORD));
        answer.insert(answer.end(), address.begin(), address.end());
        return std::optional(answer);
    };
}

void NetworkCard::Serve(ByteSpan body) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    Bytes response(header.begin(), header.end());
    response.insert(response.end(), body.begin(), body.end());
    segments.push_back(std::move(response));
}

size_t NetworkCard::ArmedReceives() const {
    size_t armed = 0;
    for (const CardState& state : gCards) {
        if (&state.card != this)
            continue;
        for (const auto& child : state.children)
            armed += child->udpReceives.size() + (child->tcpReceive != nullptr);
    }
    return armed;
}

size_t NetworkCard::OpenChildren() const {
    const auto state = std::ranges::find_if(gCards, [&](const CardState& card) { return &card.card == this; });
    return state != gCards.end() ? state->children.size() : 0;
}

} // namespace host
