#include "netupdate/net/dhcp.h"

#include "netupdate/net/events.h"
#include "netupdate/net/service_child.h"
#include "platform/build_settings.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/text.h"

namespace {

void EFIAPI Ip4Config2Callback(EFI_EVENT event, void* changed) {
    DebugPrint("Ip4Config2Callback Event: 0x%x\n", event);
    *static_cast<bool*>(changed) = true;
}

// Notes the changes of one kind of configuration data for as long as it lives.
class ChangeWatch {
public:
    ChangeWatch(EFI_IP4_CONFIG2_PROTOCOL& config, EFI_IP4_CONFIG2_DATA_TYPE type) : m_config(config), m_type(type) {}

    ~ChangeWatch() {
        if (m_event)
            m_config.UnregisterDataNotify(&m_config, m_type, m_event.get());
    }

    // `logText` takes the event.
    EFI_STATUS Start(std::string_view logText) {
        const EFI_STATUS status = CreateNotifyEvent(0, Ip4Config2Callback, &m_changed, m_event);
        if (EFI_ERROR(LogFailure(status, "Cable_Init CreateEvent fail -%r\n")))
            return status;
        DebugPrint(logText, m_event.get());
        DebugPrint("RegisterDataNotify Status=%r\n", m_config.RegisterDataNotify(&m_config, m_type, m_event.get()));
        return EFI_SUCCESS;
    }

    bool TakeChange() { return m_changed && std::exchange(m_changed, false); }

private:
    EFI_IP4_CONFIG2_PROTOCOL& m_config;
    EFI_IP4_CONFIG2_DATA_TYPE m_type;
    EventHandle m_event;
    bool m_changed = false;
};

void SetPolicy(EFI_IP4_CONFIG2_PROTOCOL& config, EFI_IP4_CONFIG2_POLICY policy) {
    DebugPrint("SetData Status=%r\n", config.SetData(&config, Ip4Config2DataTypePolicy, sizeof(policy), &policy));
}

uint8_t ClockSecond() {
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    return time.Second;
}

// EFI_NO_MAPPING while the interface has no address.
EFI_STATUS ReadSettings(EFI_IP4_CONFIG2_PROTOCOL& config, NET_IP_SETTINGS& settings) {
    size_t size = 0;
    config.GetData(&config, Ip4Config2DataTypeInterfaceInfo, &size, nullptr);
    DebugPrint("GetData DataSize=%d\n", size);
    PoolBytes buffer;
    if (!buffer.Resize(std::max(size, sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO))))
        return EFI_OUT_OF_RESOURCES;

    const EFI_STATUS status = config.GetData(&config, Ip4Config2DataTypeInterfaceInfo, &size, buffer.data());
    DebugPrint("ipconfig2 GetData Status=%r\n", status);
    // The lease and its routes may have come between the two calls.
    if (status == EFI_BUFFER_TOO_SMALL)
        return EFI_NO_MAPPING;
    if (EFI_ERROR(status))
        return status;

    const auto info = *ReadAt<EFI_IP4_CONFIG2_INTERFACE_INFO>(buffer);
    if (info.StationAddress == EFI_IPv4_ADDRESS{})
        return EFI_NO_MAPPING;
    if (!settings.RouteTable.Assign({info.RouteTable, info.RouteTableSize}))
        return EFI_OUT_OF_RESOURCES;
    settings.StationAddress = info.StationAddress;
    settings.SubnetMask = info.SubnetMask;
    DebugPrint("DHCP(%s) -%r\n", BoundedText(info.Name), status);
    return EFI_SUCCESS;
}

// Not every firmware announces the lease, so the interface is also looked at once a second.
EFI_STATUS WaitForLease(EFI_IP4_CONFIG2_PROTOCOL& config, ChangeWatch& policy, ChangeWatch& interfaceInfo,
                        NET_IP_SETTINGS& settings) {
    uint8_t lastSecond = ClockSecond();
    for (uint32_t seconds = 0; seconds < DHCP_TIME_LIMIT_SECONDS; CpuPause()) {
        const uint8_t second = ClockSecond();
        const bool ticked = std::exchange(lastSecond, second) != second;
        seconds += ticked;
        if (!ticked && !policy.TakeChange() && !interfaceInfo.TakeChange())
            continue;
        if (const EFI_STATUS status = ReadSettings(config, settings); status != EFI_NO_MAPPING)
            return status;
    }
    DebugPrint("DHCP time out in %ds\n", DHCP_TIME_LIMIT_SECONDS);
    return EFI_TIMEOUT;
}

EFI_STATUS ObtainLease(EFI_IP4_CONFIG2_PROTOCOL& config, NET_IP_SETTINGS& settings) {
    ChangeWatch policy(config, Ip4Config2DataTypePolicy);
    ChangeWatch interfaceInfo(config, Ip4Config2DataTypeInterfaceInfo);
    EFI_STATUS status = policy.Start("Cable_Init EventPolicy=0x%x\n");
    if (!EFI_ERROR(status))
        status = interfaceInfo.Start("Cable_Init EventInterfaceInfo=0x%x\n");
    if (EFI_ERROR(status))
        return status;

    // Only a change of policy drops an old lease and starts the client afresh.
    SetPolicy(config, Ip4Config2PolicyStatic);
    SetPolicy(config, Ip4Config2PolicyDhcp);
    return WaitForLease(config, policy, interfaceInfo, settings);
}

EFI_STATUS EFIAPI Cable_DeviceHandle(NET_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return LocateNetworkHandles(EFI_IP4_CONFIG2_PROTOCOL::GUID, "Locate Handle Buffer support Ip4 Config2 = %r\n",
                                count, handles);
}

EFI_STATUS EFIAPI Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE card, NET_IP_SETTINGS* settings) {
    if (self == nullptr || card == nullptr || settings == nullptr)
        return EFI_INVALID_PARAMETER;

    void* config = nullptr;
    EFI_STATUS status = gBS->OpenProtocol(card, &EFI_IP4_CONFIG2_PROTOCOL::GUID, &config, self->ImageHandle, card,
                                          EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE);
    if (EFI_ERROR(LogFailure(status, "Locate Ip4 Config2 Protocol Fail -%r\n")))
        return status;

    status = ObtainLease(*static_cast<EFI_IP4_CONFIG2_PROTOCOL*>(config), *settings);
    gBS->CloseProtocol(card, &EFI_IP4_CONFIG2_PROTOCOL::GUID, self->ImageHandle, card);
    return status;
}

EFI_STATUS EFIAPI Cable_Stop(NET_CABLE_PROTOCOL*) {
    return EFI_SUCCESS;
}

} // namespace

NET_CABLE_PROTOCOL gCableProtocol{.DeviceHandle = Cable_DeviceHandle, .Start = Cable_Init, .Stop = Cable_Stop};
