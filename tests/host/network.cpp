#include "tests/host/network.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "platform/uefi/ip4.h"
#include "tests/host/firmware.h"

namespace host {

constexpr size_t ETHERNET_HEADER = 14;

// A frame that a child holds until the driver signals its recycle event.
struct HeldFrame {
    Bytes bytes;
    EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
};

struct NetworkCard::Child {
    EFI_MANAGED_NETWORK_PROTOCOL protocol;
    EFI_IP4_PROTOCOL ip;
    NetworkCard* card;
    EFI_HANDLE handle;
    bool managedNetwork;
    std::optional<EFI_MANAGED_NETWORK_CONFIG_DATA> config;
    std::deque<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*> receives;
    std::deque<Bytes> queued;
    std::list<HeldFrame> held;
};

namespace {

std::map<const void*, NetworkCard::Child*> gChildren;

} // namespace

struct NetworkCardAccess {
    static NetworkCard::Child& ChildOf(EFI_MANAGED_NETWORK_PROTOCOL* protocol) {
        const auto found = gChildren.find(protocol);
        if (found == gChildren.end())
            Fatal("an MNP call on a child that does not exist");
        return *found->second;
    }

    static void AbortReceives(NetworkCard::Child& child) {
        while (!child.receives.empty()) {
            EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child.receives.front();
            child.receives.pop_front();
            token->Status = EFI_ABORTED;
            gBS->SignalEvent(token->Event);
        }
    }

    static void EFIAPI Recycle(EFI_EVENT event, void* context) {
        auto& child = *static_cast<NetworkCard::Child*>(context);
        child.held.remove_if([&](const HeldFrame& frame) { return frame.data.RecycleEvent == event; });
        gBS->CloseEvent(event);
    }

    // Hands the oldest queued frame to the oldest waiting receive.
    static void Complete(NetworkCard::Child& child) {
        while (!child.receives.empty() && !child.queued.empty()) {
            EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child.receives.front();
            child.receives.pop_front();
            EFI_EVENT recycle = nullptr;
            // A card without resources loses the frame.
            if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Recycle, &child, &recycle))) {
                child.receives.push_front(token);
                child.queued.pop_front();
                continue;
            }
            HeldFrame& frame = child.held.emplace_back(HeldFrame{std::move(child.queued.front())});
            child.queued.pop_front();
            uint8_t* bytes = frame.bytes.data();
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
            token->Status = EFI_SUCCESS;
            token->Packet.RxData = &frame.data;
            gBS->SignalEvent(token->Event);
        }
    }

    static EFI_STATUS EFIAPI GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                         EFI_SIMPLE_NETWORK_MODE* mode) {
        NetworkCard::Child& child = ChildOf(self);
        if (config != nullptr)
            *config = child.config.value_or(EFI_MANAGED_NETWORK_CONFIG_DATA{});
        if (mode != nullptr) {
            *mode = {.State = 2, .HwAddressSize = 6, .MediaHeaderSize = ETHERNET_HEADER, .MaxPacketSize = 1500};
            std::copy(child.card->m_address.begin(), child.card->m_address.end(), mode->CurrentAddress.begin());
            std::fill_n(mode->BroadcastAddress.begin(), 6, 0xFF);
            mode->MediaPresent = true;
        }
        return child.config ? EFI_SUCCESS : EFI_NOT_STARTED;
    }

    static EFI_STATUS EFIAPI Configure(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
        NetworkCard::Child& child = ChildOf(self);
        if (config == nullptr) {
            child.config.reset();
            child.queued.clear();
            AbortReceives(child);
            return EFI_SUCCESS;
        }
        if (config->FlushQueuesOnReset)
            child.queued.clear();
        child.config = *config;
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
        NetworkCard::Child& child = ChildOf(self);
        if (!child.config)
            return EFI_NOT_STARTED;
        if (token == nullptr || token->Packet.TxData == nullptr)
            return EFI_INVALID_PARAMETER;
        const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
        if (data.DestinationAddress != nullptr || data.HeaderLength != ETHERNET_HEADER)
            Fatal("the fake card only sends frames that carry their own header");
        Bytes frame;
        for (uint16_t index = 0; index < data.FragmentCount; ++index) {
            const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[index].FragmentBuffer);
            frame.insert(frame.end(), bytes, bytes + data.FragmentTable[index].FragmentLength);
        }
        if (frame.size() != data.HeaderLength + data.DataLength)
            Fatal("transmit data whose lengths disagree");
        NetworkCard& card = *child.card;
        card.sentFrames.push_back(frame);
        token->Status = EFI_SUCCESS;
        gBS->SignalEvent(token->Event);
        if (card.onTransmit)
            card.onTransmit(frame);
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI Receive(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
        NetworkCard::Child& child = ChildOf(self);
        if (!child.config)
            return EFI_NOT_STARTED;
        if (token == nullptr || token->Event == nullptr)
            return EFI_INVALID_PARAMETER;
        if (std::find(child.receives.begin(), child.receives.end(), token) != child.receives.end())
            return EFI_ACCESS_DENIED;
        child.receives.push_back(token);
        Complete(child);
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
        NetworkCard::Child& child = ChildOf(self);
        const auto found = std::find(child.receives.begin(), child.receives.end(), token);
        if (token == nullptr) {
            AbortReceives(child);
            return EFI_SUCCESS;
        }
        if (found == child.receives.end())
            return EFI_NOT_FOUND;
        child.receives.erase(found);
        token->Status = EFI_ABORTED;
        gBS->SignalEvent(token->Event);
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI Poll(EFI_MANAGED_NETWORK_PROTOCOL*) {
        PollFoundNothing();
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
        auto& binding = *reinterpret_cast<NetworkCard::Binding*>(self);
        NetworkCard& card = *binding.card;
        NetworkCard::Child& child = card.m_children.emplace_back();
        child.card = &card;
        child.managedNetwork = binding.managedNetwork;
        child.protocol = {.GetModeData = GetModeData,
                          .Configure = Configure,
                          .Transmit = Transmit,
                          .Receive = Receive,
                          .Cancel = Cancel,
                          .Poll = Poll};
        EFI_HANDLE created = nullptr;
        const EFI_STATUS status =
            binding.managedNetwork
                ? gBS->InstallProtocolInterface(&created, &EFI_MANAGED_NETWORK_PROTOCOL::GUID, EFI_NATIVE_INTERFACE,
                                                &child.protocol)
                : gBS->InstallProtocolInterface(&created, &EFI_IP4_PROTOCOL::GUID, EFI_NATIVE_INTERFACE, &child.ip);
        child.handle = created;
        gChildren[&child.protocol] = &child;
        *handle = created;
        return status;
    }

    static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
        NetworkCard& card = *reinterpret_cast<NetworkCard::Binding*>(self)->card;
        const auto found = std::find_if(card.m_children.begin(), card.m_children.end(),
                                        [&](const NetworkCard::Child& child) { return child.handle == handle; });
        if (found == card.m_children.end())
            return EFI_INVALID_PARAMETER;
        if (!found->held.empty())
            Fatal("a network child was destroyed while the driver still held a received frame");
        AbortReceives(*found);
        if (found->managedNetwork)
            gBS->UninstallProtocolInterface(handle, &EFI_MANAGED_NETWORK_PROTOCOL::GUID, &found->protocol);
        else
            gBS->UninstallProtocolInterface(handle, &EFI_IP4_PROTOCOL::GUID, &found->ip);
        gChildren.erase(&found->protocol);
        card.m_children.erase(found);
        return EFI_SUCCESS;
    }
};

NetworkCard::NetworkCard(const EthernetAddress& address) : m_address(address) {
    m_mnpBinding = {{NetworkCardAccess::CreateChild, NetworkCardAccess::DestroyChild}, this, true};
    m_ipBinding = {{NetworkCardAccess::CreateChild, NetworkCardAccess::DestroyChild}, this, false};
    gBS->InstallProtocolInterface(&m_handle, &EFI_MANAGED_NETWORK_PROTOCOL::SERVICE_BINDING_GUID, EFI_NATIVE_INTERFACE,
                                  &m_mnpBinding);
    gBS->InstallProtocolInterface(&m_handle, &EFI_IP4_PROTOCOL::SERVICE_BINDING_GUID, EFI_NATIVE_INTERFACE,
                                  &m_ipBinding);
}

NetworkCard::~NetworkCard() {
    if (!m_children.empty())
        Fatal("a network card went away with children that the driver did not destroy");
    gBS->UninstallProtocolInterface(m_handle, &EFI_MANAGED_NETWORK_PROTOCOL::SERVICE_BINDING_GUID, &m_mnpBinding);
    gBS->UninstallProtocolInterface(m_handle, &EFI_IP4_PROTOCOL::SERVICE_BINDING_GUID, &m_ipBinding);
}

void NetworkCard::Deliver(Bytes frame, Duration delay) {
    if (frame.size() < ETHERNET_HEADER)
        Fatal("a frame shorter than its Ethernet header");
    After(delay, [this, frame = std::move(frame)] { Arrive(frame); });
}

void NetworkCard::Arrive(const Bytes& frame) {
    const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    const bool broadcast = std::all_of(frame.begin(), frame.begin() + 6, [](uint8_t byte) { return byte == 0xFF; });
    const bool unicast = std::equal(m_address.begin(), m_address.end(), frame.begin());
    for (Child& child : m_children) {
        const uint16_t filter = child.config ? child.config->ProtocolTypeFilter : 0;
        if (!child.managedNetwork || !child.config || (filter != 0 && filter != type))
            continue;
        if ((broadcast && child.config->EnableBroadcastReceive) || (unicast && child.config->EnableUnicastReceive) ||
            child.config->EnablePromiscuousReceive) {
            child.queued.push_back(frame);
            NetworkCardAccess::Complete(child);
        }
    }
}

size_t NetworkCard::FramesHeld() const {
    size_t count = 0;
    for (const Child& child : m_children)
        count += child.held.size();
    return count;
}

} // namespace host
