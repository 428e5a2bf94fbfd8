#include "netupdate/internet/update_connection.h"

#include "netupdate/internet/client_protocols.h"
#include "platform/build_settings.h"
#include "platform/text.h"

namespace {

constexpr unsigned NAME_LOOKUP_RETRIES = 2;
constexpr size_t CARDS_WITH_A_FALLBACK = 2;

enum FixedField : size_t { FIELD_ADDRESS, FIELD_MASK, FIELD_GATEWAY, FIELD_NAME_SERVER };

ConnectionType gConnectionType;
bool gNetworkConnected;
// Every list of handles has the cards in the same order.
size_t gInterfaceIndex;
NET_IP_SETTINGS gIpSettings;
PoolPtr<PPPOE_CONFIGURATION> gPppoeConfiguration;
PPPOE_SERVICE_CONTEXT* gPppoeService;
PoolPtr<HTTP_CONTEXT> gHttpContext;

template <typename Client, typename Member>
EFI_STATUS ListCards(Client* client, Member deviceHandle, PoolArray<EFI_HANDLE>& cards) {
    size_t count = 0;
    EFI_HANDLE* handles = nullptr;
    const EFI_STATUS status = deviceHandle(client, &count, &handles);
    cards = PoolArray<EFI_HANDLE>::Adopt(EFI_ERROR(status) ? nullptr : handles, count);
    return status;
}

EFI_HANDLE ChosenCard(const PoolArray<EFI_HANDLE>& cards) {
    return gInterfaceIndex < cards.size() ? cards[gInterfaceIndex] : nullptr;
}

template <typename Attempt>
EFI_STATUS TryCards(size_t count, Attempt attempt) {
    gInterfaceIndex = 0;
    const EFI_STATUS status = attempt();
    if (status == EFI_SUCCESS || count != CARDS_WITH_A_FALLBACK)
        return status;
    gInterfaceIndex = 1;
    return attempt();
}

EFI_IPv4_ADDRESS ToAddress(const std::u16string& text) {
    EFI_IPv4_ADDRESS address{};
    gNetworkClients.http->StrToIPv4(text.c_str(), &address);
    return address;
}

EFI_IPv4_ADDRESS PublicResolver() {
    return ToAddress(FormatText(u"%a", PUBLIC_RESOLVER));
}

// A point-to-point link needs no routes.
const NET_IP_SETTINGS* Routes() {
    return gConnectionType == ConnectionType::Pppoe ? nullptr : &gIpSettings;
}

EFI_STATUS AskNameServer(EFI_HANDLE card, const char* serverName) {
    NET_DNS_PROTOCOL* dns = gNetworkClients.dns;
    PoolPtr<DNS_CONTEXT> context;
    EFI_STATUS status = LogFailure(dns->DNSInit(dns, &context, &gIpSettings.SubnetMask), "vorndns->DNSInit = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(dns->DNSConnect(dns, card, Routes(), context.get()), "vorndns->DNSConnect = %r\n");
    if (EFI_ERROR(status))
        return status;

    status = dns->GetIPbyName(dns, context.get(), serverName);
    if (status != EFI_SUCCESS)
        DebugPrint("vorndns->GetIPbyName = %r\n", status);
    return status;
}

// A name server that does not answer, or whose address no host on the link claims, may be one that was mistyped.
bool IsSilent(EFI_STATUS status) {
    return status == EFI_TIMEOUT || status == EFI_NO_MAPPING;
}

EFI_STATUS LookUpServer(const char* serverName) {
    PoolArray<EFI_HANDLE> cards;
    EFI_STATUS status = ListCards(gNetworkClients.dns, gNetworkClients.dns->DNSDeviceHandle, cards);
    if (EFI_ERROR(LogFailure(status, "vorndns->DNSDeviceHandle = %r\n"))) {
        CloseDnsProtocol();
        return status;
    }

    gStationAddress = gIpSettings.StationAddress;
    status = AskNameServer(ChosenCard(cards), serverName);
    for (unsigned retries = 0; IsSilent(status) && retries < NAME_LOOKUP_RETRIES; ++retries) {
        gNameServerAddress = PublicResolver();
        status = AskNameServer(ChosenCard(cards), serverName);
    }
    return status;
}

EFI_STATUS ConnectHttp() {
    NET_HTTP_PROTOCOL* http = gNetworkClients.http;
    PoolArray<EFI_HANDLE> cards;
    PoolPtr<HTTP_CONTEXT> context;
    EFI_STATUS status = LogFailure(ListCards(http, http->DeviceHandle, cards), "vornhttp->DeviceHandle = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(http->HTTPInit(http, &context, &gIpSettings.StationAddress, &gIpSettings.SubnetMask),
                            "vornhttp->HTTPInit = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(http->HTTPConnect(http, ChosenCard(cards), Routes(), context.get()),
                            "vornhttp->HTTPConnect = %r\n");
    if (status != EFI_SUCCESS)
        return status;

    gHttpContext = std::move(context);
    http->HttpContext = gNetworkClients.download->HttpContext = gHttpContext.get();
    return EFI_SUCCESS;
}

EFI_STATUS ConnectToServer(const char* serverName) {
    const EFI_STATUS status = LookUpServer(serverName);
    return status == EFI_SUCCESS ? ConnectHttp() : status;
}

EFI_STATUS ConnectByDhcp(const ConnectionRequest& request) {
    NET_CABLE_PROTOCOL* cable = gNetworkClients.cable;
    PoolArray<EFI_HANDLE> cards;
    EFI_STATUS status = LogFailure(ListCards(cable, cable->DeviceHandle, cards), "vorncable->DeviceHandle = %r\n");
    if (EFI_ERROR(status))
        return status;

    status = TryCards(cards.size(), [&] { return cable->Start(cable, ChosenCard(cards), &gIpSettings); });
    if (EFI_ERROR(LogFailure(status, "vorncable->Start = %r\n")))
        return status;
    gNameServerAddress = PublicResolver();
    return ConnectToServer(request.serverName);
}

void StopPppoe() {
    if (gPppoeService != nullptr)
        gNetworkClients.pppoe->PPPOE_Stop(gNetworkClients.pppoe, std::exchange(gPppoeService, nullptr));
    if (gPppoeConfiguration)
        WipeMemory(gPppoeConfiguration->Login_Password, sizeof(gPppoeConfiguration->Login_Password));
    gPppoeConfiguration.reset();
}

EFI_STATUS OpenPppoeSession(EFI_HANDLE card, const ConnectionRequest& request) {
    StopPppoe();
    gPppoeConfiguration = MakePoolObject<PPPOE_CONFIGURATION>();
    if (!gPppoeConfiguration)
        return EFI_OUT_OF_RESOURCES;
    if (!CopyText(gPppoeConfiguration->Login_Name, request.account) ||
        !CopyText(gPppoeConfiguration->Login_Password, request.password))
        return LOGIN_TOO_LONG;

    NET_PPPOE_PROTOCOL* pppoe = gNetworkClients.pppoe;
    EFI_STATUS status = LogFailure(pppoe->PPPOEInit(pppoe, card, &gPppoeService, gPppoeConfiguration.get()),
                                   "vornpppoe->PPPOEInit = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(pppoe->Discovery(pppoe, gPppoeService), "vornpppoe->Discovery = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(pppoe->Session(pppoe, gPppoeService, &gIpSettings.StationAddress, &gNameServerAddress),
                            "vornpppoe->Session = %r\n");
    return status;
}

EFI_STATUS ConnectByPppoe(const ConnectionRequest& request) {
    NET_PPPOE_PROTOCOL* pppoe = gNetworkClients.pppoe;
    // A build without the PPPoE service still has its instance, with no members.
    if (pppoe->DeviceHandle == nullptr || pppoe->PPPOEInit == nullptr)
        return EFI_UNSUPPORTED;
    PoolArray<EFI_HANDLE> cards;
    EFI_STATUS status = LogFailure(ListCards(pppoe, pppoe->DeviceHandle, cards), "vornpppoe->DeviceHandle = %r\n");
    if (!EFI_ERROR(status))
        status = TryCards(cards.size(), [&] { return OpenPppoeSession(ChosenCard(cards), request); });
    if (EFI_ERROR(status))
        return status;
    gIpSettings.SubnetMask = ToAddress(u"255.255.255.255");
    return ConnectToServer(request.serverName);
}

EFI_IPv4_ADDRESS FixedAddress(const FixedIpOctets& octets, FixedField field) {
    const auto parts = std::span(octets).subspan(field * sizeof(EFI_IPv4_ADDRESS));
    return ToAddress(FormatText(u"%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]));
}

EFI_STATUS ConnectWithFixedAddress(const ConnectionRequest& request) {
    size_t count = 0;
    EFI_HANDLE* cards = nullptr;
    const EFI_STATUS status = LocateNetworkHandles(EFI_IP4_CONFIG_PROTOCOL_GUID,
                                                   "Locate Handle Buffer support Ip4 Config = %r\n", &count, &cards);
    if (EFI_ERROR(status))
        return status;
    FreePoolAndNull(&cards);

    gIpSettings.StationAddress = FixedAddress(request.octets, FIELD_ADDRESS);
    gIpSettings.SubnetMask = FixedAddress(request.octets, FIELD_MASK);
    if (!gIpSettings.RouteTable.Append({.GatewayAddress = FixedAddress(request.octets, FIELD_GATEWAY)}))
        return EFI_OUT_OF_RESOURCES;
    return TryCards(count, [&] {
        gNameServerAddress = FixedAddress(request.octets, FIELD_NAME_SERVER);
        return ConnectToServer(request.serverName);
    });
}

EFI_STATUS Connect(const ConnectionRequest& request) {
    switch (request.type) {
    case ConnectionType::Dhcp:
        return ConnectByDhcp(request);
    case ConnectionType::Pppoe:
        return ConnectByPppoe(request);
    case ConnectionType::FixedAddress:
        return ConnectWithFixedAddress(request);
    case ConnectionType::None:
        break;
    }
    return EFI_INVALID_PARAMETER;
}

} // namespace

EFI_STATUS ConnectUpdateNetwork(const ConnectionRequest& request) {
    TakeUpdateNetworkDown();
    InstallNetworkProtocols();
    gConnectionType = request.type;
    const EFI_STATUS status = Connect(request);
    gNetworkConnected = status == EFI_SUCCESS;
    if (!gNetworkConnected)
        TakeUpdateNetworkDown();
    return status;
}

bool IsUpdateNetworkConnected() {
    return gNetworkConnected;
}

void TakeUpdateNetworkDown() {
    gNetworkClients.http->HttpContext = gNetworkClients.download->HttpContext = nullptr;
    gHttpContext.reset();
    if (gConnectionType == ConnectionType::Dhcp)
        gNetworkClients.cable->Stop(gNetworkClients.cable);
    StopPppoe();
    gIpSettings = {};
    gConnectionType = ConnectionType::None;
    gNetworkConnected = false;
}
