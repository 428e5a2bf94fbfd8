#include "netupdate/ppp/pppoe_transport.h"

#include "netupdate/ppp/pppoe_discovery.h"
#include "platform/debug.h"

namespace {

// One frame on its way out. It frees itself when MNP is done with it.
struct TRANSMIT_REQUEST {
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA Data;
    PoolBytes Frame;
    EventHandle Event;
};

void EFIAPI PPPOE_Send_Complete(EFI_EVENT, void* request) {
    PoolPtr<TRANSMIT_REQUEST> done(static_cast<TRANSMIT_REQUEST*>(request));
}

// The frame as it arrived, or an empty buffer when it is not whole.
PoolBytes RebuildFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& received) {
    const ByteSpan packet(static_cast<const uint8_t*>(received.PacketData), received.DataLength);
    ByteReader reader(packet);
    reader.Skip(PPPOE_HEADER_SIZE - ETHERNET_HEADER_SIZE - sizeof(uint16_t));
    const uint16_t length = reader.U16BigEndian();
    if (!reader.Ok() || length > reader.Remaining()) {
        DebugPrint("Frame shorter than its LENGTH: %d of %d bytes\n", reader.Remaining(), length);
        return {};
    }
    PoolBytes frame = PPPOE_New_Frame(length);
    if (frame.empty()) {
        DebugPrint("EFI OUT OF RESOURCES\n");
        return {};
    }
    PPPOE_HEADER& header = FrameHeader(frame);
    const size_t addressSize = std::min<size_t>(received.AddressLength, ETHERNET_ADDRESS_SIZE);
    if (received.DestinationAddress != nullptr)
        std::memcpy(header.Destination.data(), received.DestinationAddress, addressSize);
    if (received.SourceAddress != nullptr)
        std::memcpy(header.Source.data(), received.SourceAddress, addressSize);
    header.EtherType = __builtin_bswap16(received.ProtocolType);
    CopyBytes(std::span(frame).subspan(ETHERNET_HEADER_SIZE),
              packet.first(PPPOE_HEADER_SIZE - ETHERNET_HEADER_SIZE + length));
    return frame;
}

bool IsPppoeFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& received) {
    return received.ProtocolType == PPPOE_DISCOVERY_ETHER_TYPE || received.ProtocolType == PPPOE_SESSION_ETHER_TYPE;
}

// In a session MNP passes on every frame, of which only the PPPoE ones are taken.
void Receive_PPPOE_Frame(PPPOE_SERVICE_CONTEXT& service, EFI_MANAGED_NETWORK_RECEIVE_DATA& received) {
    if (!IsPppoeFrame(received))
        return static_cast<void>(gBS->SignalEvent(received.RecycleEvent));
    DebugPrint("PPPOE Input Frame\n");
    PoolBytes frame = RebuildFrame(received);
    gBS->SignalEvent(received.RecycleEvent);
    if (frame.empty())
        return;

    LogFrame("Receive_PPPOE_Frame", frame);
    if (FrameHeader(frame).HostEtherType() == PPPOE_DISCOVERY_ETHER_TYPE)
        PPPOE_Receive_Discovery(service, frame);
    else
        PPPOE_Receive_Session(service, frame);
}

// An error ends reception: MNP took the receive back, or the child is going.
void EFIAPI PPPOE_Receive_Notify(EFI_EVENT, void* context) {
    DebugPrint("~~PPPOE Frame Received~~\n");
    PPPOE_RECEIVE_CONTEXT& receive = *static_cast<PPPOE_RECEIVE_CONTEXT*>(context);
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN& token = receive.Token;
    if (EFI_ERROR(token.Status) || token.Packet.RxData == nullptr) {
        DebugPrint("Mnp error, Status=%r.\n", token.Status);
        return;
    }
    PPPOE_SERVICE_CONTEXT& service = *receive.Service;
    Receive_PPPOE_Frame(service, *std::exchange(token.Packet.RxData, nullptr));

    token.Status = EFI_NOT_READY;
    LogFailure(service.Mnp->Receive(service.Mnp.get(), &token), "Mnp Receive Fail = %r\n");
}

} // namespace

EFI_STATUS PPPOE_Config_Mnp(PPPOE_SERVICE_CONTEXT& service, uint16_t etherType) {
    service.MnpConfigData = {.ProtocolTypeFilter = etherType,
                             .EnableUnicastReceive = true,
                             .EnableBroadcastReceive = true,
                             .FlushQueuesOnReset = true};
    return service.Mnp->Configure(service.Mnp.get(), &service.MnpConfigData);
}

EFI_STATUS PPPOE_Send_Frame(PPPOE_SERVICE_CONTEXT& service, PoolBytes frame) {
    LogFrame("PPPOE_Send_Frame", frame);
    PoolPtr<TRANSMIT_REQUEST> request = MakePoolObject<TRANSMIT_REQUEST>();
    if (!request)
        return LogFailure(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES1\n");
    EFI_STATUS status = CreateNotifyEvent(0, PPPOE_Send_Complete, request.get(), request->Event);
    if (EFI_ERROR(LogFailure(status, "Create Event Fail\n")))
        return status;

    const size_t frameSize = PPPOE_HEADER_SIZE + FrameHeader(frame).PayloadLength();
    const uint32_t headerSize = service.SnpMode.MediaHeaderSize;
    request->Frame = std::move(frame);
    request->Data = {.DataLength = static_cast<uint32_t>(frameSize - headerSize),
                     .HeaderLength = static_cast<uint16_t>(headerSize),
                     .FragmentCount = 1,
                     .FragmentTable = {{static_cast<uint32_t>(frameSize), request->Frame.data()}}};
    request->Token = {.Event = request->Event.get(), .Status = EFI_NOT_READY};
    request->Token.Packet.TxData = &request->Data;

    status = service.Mnp->Transmit(service.Mnp.get(), &request->Token);
    if (EFI_ERROR(LogFailure(status, "Mnp Transmit Fail\n")))
        return status;
    static_cast<void>(request.release());
    return status;
}

EFI_STATUS PPPOE_Start_Receive(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("PPPOE Pre Receive\n");
    if (service.Receive) {
        DebugPrint("EFI ALREADY STARTED\n");
        return EFI_ALREADY_STARTED;
    }
    PoolPtr<PPPOE_RECEIVE_CONTEXT> receive = MakePoolObject<PPPOE_RECEIVE_CONTEXT>();
    if (!receive)
        return LogFailure(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
    receive->Service = &service;
    EFI_STATUS status = CreateNotifyEvent(0, PPPOE_Receive_Notify, receive.get(), receive->Event);
    if (EFI_ERROR(status))
        return status;

    receive->Token = {.Event = receive->Event.get(), .Status = EFI_NOT_READY};
    status = service.Mnp->Receive(service.Mnp.get(), &receive->Token);
    if (!EFI_ERROR(status))
        service.Receive = std::move(receive);
    return status;
}

void PPPOE_Stop_Receive(PPPOE_SERVICE_CONTEXT& service) {
    if (!service.Receive)
        return;
    service.Mnp->Cancel(service.Mnp.get(), &service.Receive->Token);
    service.Receive.reset();
}

void PPPOE_Receive_Session(PPPOE_SERVICE_CONTEXT& service, ByteSpan frame) {
    DebugPrint("Receive Session Phase\n");
    if (frame.size() < PPPOE_HEADER_SIZE)
        return DebugPrint("Receive Discovery Packet Size Error\n");
    if (PPPOE_Check_Header(frame) != EFI_SUCCESS)
        return DebugPrint("Packet is Invalid\n");
    const PPPOE_HEADER& header = FrameHeader(frame);
    if (header.Code != PPPOE_CODE_SESSION)
        return DebugPrint("Session stage packet with non-0 code\n");
    if (header.SessionId != service.Peer.SessionId)
        return DebugPrint("Session id is no match\n");
    if (header.Source != service.Peer.ServerAddress)
        return DebugPrint("Packet not from expected server\n");
    if (header.Destination != service.Peer.LocalAddress)
        return DebugPrint("Packet is not directly for us\n");
    if (!service.Ppp)
        return;
    ++service.SessionFrameCount;
    PPP_Interpret(*service.Ppp, FramePayload(frame));
}
