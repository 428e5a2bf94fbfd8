#include "netupdate/net/dns_client.h"

#include "netupdate/net/clock_random.h"
#include "netupdate/net/dns_message.h"
#include "platform/build_settings.h"
#include "platform/hardware.h"
#include "platform/text.h"

EFI_IPv4_ADDRESS gStationAddress;
EFI_IPv4_ADDRESS gNameServerAddress;
EFI_IPv4_ADDRESS gResolvedAddress;

namespace {

constexpr uint16_t DNS_PORT = 53;
constexpr uint8_t TIME_TO_LIVE = 64;
constexpr uint32_t TIME_LIMIT_SECONDS = 10;
constexpr size_t MAX_LOGGED_BYTES = 128;

constexpr ChildFailureTexts CHILD_FAILURES{.noBinding = "Locate Udp4 Binding Protocol Fail\n",
                                           .noChild = "Create Udp Instance Fail\n",
                                           .notOpened = "Open Udp Protocol Fail Status = %r\n"};

EFI_STATUS CreateEvents(UDP_TRANSPORT& transport) {
    EFI_STATUS status = LogFailure(transport.transmitted.Create(), "CreateEvent TransmitCallback error, Status = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(transport.received.Create(), "CreateEvent ReceiveCallback error, Status = %r\n");
    if (!EFI_ERROR(status))
        status = transport.timedOut.Create();
    transport.transmitToken.Event = transport.transmitted.Event();
    transport.receiveToken.Event = transport.received.Event();
    return LogFailure(status, "InitializeInstanceData() error, close events\n");
}

EFI_STATUS Configure(DNS_CONTEXT& context) {
    UDP_TRANSPORT& transport = context.Transport;
    context.Udp4CfgData = {.AcceptBroadcast = true,
                           .AllowDuplicatePort = true,
                           .TimeToLive = TIME_TO_LIVE,
                           .StationAddress = transport.session.SourceAddress,
                           .SubnetMask = transport.subnetMask,
                           .RemoteAddress = transport.session.DestinationAddress,
                           .RemotePort = transport.session.DestinationPort};
    return LogFailure(transport.udp->Configure(transport.udp.get(), &context.Udp4CfgData), "UDP Configure Fail\n");
}

EFI_STATUS AddRoutes(DNS_CONTEXT& context) {
    if (context.IpSettings == nullptr)
        return EFI_SUCCESS;
    DebugPrint("DNS Route\n");
    return LogFailure(AddGatewayRoutes(context.Transport.udp.get(), *context.IpSettings),
                      "Udp Add Route Fail, Status = %r\n");
}

EFI_STATUS ReadStationPort(DNS_CONTEXT& context) {
    UDP_TRANSPORT& transport = context.Transport;
    const EFI_STATUS status =
        transport.udp->GetModeData(transport.udp.get(), &context.Udp4CfgData, nullptr, nullptr, nullptr);
    transport.session.SourcePort = context.Udp4CfgData.StationPort;
    DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", transport.session.SourcePort);
    return status;
}

// A token that is not done in time is taken back, so that it cannot complete into a later lookup.
EFI_STATUS WaitForToken(UDP_TRANSPORT& transport, EFI_UDP4_COMPLETION_TOKEN& token, EventFlag& done) {
    const bool timed = !EFI_ERROR(transport.timedOut.StartTimer(TIME_LIMIT_SECONDS));
    for (; timed && !transport.timedOut.Take(); CpuPause()) {
        transport.udp->Poll(transport.udp.get());
        if (done.Take())
            return token.Status;
    }
    transport.udp->Cancel(transport.udp.get(), &token);
    return done.Take() && token.Status == EFI_SUCCESS ? EFI_SUCCESS : EFI_TIMEOUT;
}

EFI_STATUS DNSTransmit(UDP_TRANSPORT& transport, MutableByteSpan query) {
    const auto length = static_cast<uint32_t>(query.size());
    EFI_UDP4_TRANSMIT_DATA data{.UdpSessionData = &transport.session,
                                .DataLength = length,
                                .FragmentCount = 1,
                                .FragmentTable = {{length, query.data()}}};
    transport.transmitToken.Status = EFI_NOT_READY;
    transport.transmitToken.Packet.TxData = &data;
    const EFI_STATUS status = transport.udp->Transmit(transport.udp.get(), &transport.transmitToken);
    return EFI_ERROR(status) ? status : WaitForToken(transport, transport.transmitToken, transport.transmitted);
}

EFI_STATUS UDPReceive(UDP_TRANSPORT& transport) {
    DebugPrint("DNS Receive\n");
    transport.receiveToken.Status = EFI_NOT_READY;
    const EFI_STATUS status = transport.udp->Receive(transport.udp.get(), &transport.receiveToken);
    if (EFI_ERROR(LogFailure(status, "DNSReceive failed: %r\n")))
        return status;
    return WaitForToken(transport, transport.receiveToken, transport.received);
}

void LogResponse(ByteSpan response) {
    std::u16string digits;
    for (const uint8_t byte : response.first(std::min(response.size(), MAX_LOGGED_BYTES)))
        digits += FormatText(u"%02x ", byte);
    DebugPrint("RxData size = %d\n", response.size());
    DebugPrint("RxData = %s\n", std::u16string_view(digits));
}

EFI_STATUS TakeResponse(ByteSpan query, const EFI_UDP4_RECEIVE_DATA& datagram) {
    const EFI_NETWORK_FRAGMENT_DATA fragment =
        datagram.FragmentCount != 0 ? datagram.FragmentTable[0] : EFI_NETWORK_FRAGMENT_DATA{};
    const ByteSpan response(static_cast<const uint8_t*>(fragment.FragmentBuffer), fragment.FragmentLength);
    LogResponse(response);
    const std::optional address = ReadDnsAddress(query, response);
    gBS->SignalEvent(datagram.RecycleSignal);

    gResolvedAddress = address.value_or(gResolvedAddress);
    return address ? EFI_SUCCESS : DNS_RESPONSE_UNUSABLE;
}

EFI_STATUS LookUp(DNS_CONTEXT& context, std::string_view caller, std::string_view hostName) {
    UDP_TRANSPORT& transport = context.Transport;
    if (!transport.udp.IsOpen())
        return EFI_NOT_STARTED;
    context.TransactionId = static_cast<uint16_t>(PPP_Time_Random());
    DebugPrint("%a TransactionID = %X\n", caller, context.TransactionId);

    std::array<uint8_t, DNS_MAX_QUERY_SIZE> buffer{};
    const MutableByteSpan query = BuildDnsQuery(context.TransactionId, hostName, buffer);
    if (query.empty())
        return EFI_INVALID_PARAMETER;

    EFI_STATUS status = LogFailure(DNSTransmit(transport, query), "DNSTransmit Fail\n");
    if (!EFI_ERROR(status))
        status = LogFailure(UDPReceive(transport), "DNS Receive Fail: %r\n");
    return EFI_ERROR(status) ? status : TakeResponse(query, *transport.receiveToken.Packet.RxData);
}

EFI_STATUS EFIAPI DNSDeviceHandle(NET_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return LocateNetworkHandles(EFI_UDP4_PROTOCOL::SERVICE_BINDING_GUID, "DNS : Locate Handle Buffer = %r\n", count,
                                handles);
}

EFI_STATUS EFIAPI DNSInit(NET_DNS_PROTOCOL* self, PoolPtr<DNS_CONTEXT>* result, const EFI_IPv4_ADDRESS* subnetMask) {
    DebugPrint("DNS Init Start\n");
    *result = MakePoolObject<DNS_CONTEXT>();
    if (!*result)
        return LogFailure(EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");

    DNS_CONTEXT& context = **result;
    context.ImageHandle = self->ImageHandle;
    context.ControllerHandle = self->ControllerHandle;
    context.Transport.subnetMask = *subnetMask;
    context.Transport.session = {
        .SourceAddress = gStationAddress, .DestinationAddress = gNameServerAddress, .DestinationPort = DNS_PORT};
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(NET_DNS_PROTOCOL*, EFI_HANDLE card, const NET_IP_SETTINGS* settings,
                             DNS_CONTEXT* context) {
    if (card == nullptr)
        return EFI_ABORTED;
    DebugPrint("DNS Connect start\n");
    context->IpSettings = settings;
    UDP_TRANSPORT& transport = context->Transport;

    DebugPrint("Open UDP4 Protocol\n");
    EFI_STATUS status =
        LogFailure(transport.udp.Open(card, context->ImageHandle, CHILD_FAILURES), "Open Udp4 Protocol Fail\n");
    if (!EFI_ERROR(status)) {
        DebugPrint("Initialize UDP4 Instance Data\n");
        status = LogFailure(CreateEvents(transport), "Initialize UDP4 Instance Data Fail\n");
    }
    if (!EFI_ERROR(status)) {
        DebugPrint("Configure UDP4 Instance\n");
        status = LogFailure(Configure(*context), "Configure UDP4 Instance Fail\n");
    }
    if (!EFI_ERROR(status))
        status = LogFailure(AddRoutes(*context), "DNS add route table fail\n");
    if (!EFI_ERROR(status))
        status = ReadStationPort(*context);
    if (EFI_ERROR(status))
        transport.udp.Close();
    return status;
}

EFI_STATUS EFIAPI DNS_GetIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context, const char* hostName) {
    return LookUp(*context, "DNS_GetIPbyName", TextView(hostName));
}

EFI_STATUS EFIAPI DNS_GetIdxIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context) {
    return LookUp(*context, "DNS_GetIdxIPbyName", UPDATE_INDEX_SERVER);
}

} // namespace

NET_DNS_PROTOCOL gDnsProtocol{.DNSDeviceHandle = DNSDeviceHandle,
                              .DNSInit = DNSInit,
                              .DNSConnect = DNSConnect,
                              .GetIPbyName = DNS_GetIPbyName,
                              .GetIdxIPbyName = DNS_GetIdxIPbyName};
