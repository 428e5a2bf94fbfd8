#include "netupdate/ppp/pppoe_service.h"

#include "netupdate/ppp/pppoe_discovery.h"
#include "netupdate/ppp/pppoe_transport.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/pppoe_data.h"
#include "platform/text.h"

namespace {

constexpr uint16_t LCP_REQUEST_LENGTH = 14;
constexpr uint8_t SERVICE_NAME[] = {'B', 'I', 'O', 'S'};
// A peer that stops answering, or asks for no authentication, must not keep a step of the session waiting for ever.
constexpr uint32_t SESSION_STEP_TIME_LIMIT_SECONDS = 10;
constexpr uint16_t IO_DELAY_PORT = 0xEB;
constexpr unsigned IO_DELAY_READS = 10;

constexpr ChildFailureTexts MNP_CHILD_FAILURES{.noBinding = "Locate Mnp Service Binding Fail = %r\n",
                                               .noChild = "Create Mnp Child Fail= %r\n",
                                               .notOpened = "Open Mnp Protocol Fail= %r\n"};
constexpr ChildFailureTexts IP_CHILD_FAILURES{.noBinding = "Locate Ip Service Binding Protocol Fail= %r\n",
                                              .noChild = "Create Ip Child Handle Fail = %r\n",
                                              .notOpened = "Open Ip Protocol Fail= %r\n"};

bool IsSessionFailure(uint8_t state) {
    return state == PPP_STARTING || state == PPP_CLOSED || state == PPP_STOPPED;
}

void ResendDiscovery(PPPOE_SERVICE_CONTEXT& service, std::string_view name, void (*send)(PPPOE_SERVICE_CONTEXT&)) {
    PPPOE_CONFIGURATION& config = *service.Config;
    if (config.DiscoveryRetries < PPPOE_DISCOVERY_RETRIES) {
        DebugPrint("PPPOE Debug Message:sending %a\n", name);
        ++config.DiscoveryRetries;
        return send(service);
    }
    DebugPrint("PPPOE Debug Message:%a retries exceeded\n", name);
    service.Failure = PPPOE_FAILURE_DISCOVERY;
    PPPOETerminate(service);
}

// Discovery frames are sent again here; PPP packets never are. In a session it only watches for a protocol that
// has given up.
void EFIAPI PPPOE_Timer_Handler(EFI_EVENT, void* context) {
    PPPOE_SERVICE_CONTEXT& service = *static_cast<PPPOE_SERVICE_CONTEXT*>(context);
    switch (service.PPPOEState) {
    case PPPOE_STATE_IDLE:
        break;
    case PPPOE_STATE_PADI_SENT:
        DebugPrint("PPPOE Debug Message:Timing State PADI\n");
        return ResendDiscovery(service, "PADI", PPPOE_Send_PADI);
    case PPPOE_STATE_PADR_SENT:
        DebugPrint("PPPOE Debug Message:Timing State PADR\n");
        return ResendDiscovery(service, "PADR", PPPOE_Send_PADR);
    case PPPOE_STATE_SESSION:
        if (IsSessionFailure(service.Ppp->Lcp.LCPCurrentState))
            service.Failure = PPPOE_FAILURE_LCP;
        if (IsSessionFailure(service.Ppp->Ipcp.IPCPCurrentState))
            service.Failure = PPPOE_FAILURE_IPCP;
        break;
    default:
        DebugPrint("PPPOE Debug Message:strange state %d\n", service.PPPOEState);
        break;
    }
}

EFI_STATUS OpenChildren(PPPOE_SERVICE_CONTEXT& service, EFI_HANDLE controller) {
    EFI_STATUS status = service.Mnp.Open(controller, service.ImageHandle, MNP_CHILD_FAILURES);
    if (!EFI_ERROR(status))
        status = service.Ip.Open(controller, service.ImageHandle, IP_CHILD_FAILURES);
    if (EFI_ERROR(status))
        return status;

    DebugPrint("Include Mnp Configuration Table\n");
    status = PPPOE_Config_Mnp(service, PPPOE_DISCOVERY_ETHER_TYPE);
    if (EFI_ERROR(LogFailure(status, "Include Mnp Configuration Table Fail = %r\n")))
        return status;
    status = service.Mnp->GetModeData(service.Mnp.get(), nullptr, &service.SnpMode);
    return LogFailure(status, "Get Underlayer Mode(SnpMode) Fail = %r\n");
}

// The login texts must fit the PAP fields with their one-byte lengths.
EFI_STATUS TakeConfiguration(PPPOE_SERVICE_CONTEXT& service, PPPOE_CONFIGURATION& config) {
    DebugPrint("Init PPPOE Configuratrion Table\n");
    const std::string_view name = BoundedText(config.Login_Name);
    const std::string_view password = BoundedText(config.Login_Password);
    if (name.size() > PPPOE_MAX_LOGIN_LENGTH || password.size() > PPPOE_MAX_LOGIN_LENGTH)
        return LogFailure(EFI_BAD_BUFFER_SIZE, "PPPoE login too long\n");

    service.Config = &config;
    if (!config.ServiceName.Assign(SERVICE_NAME))
        return LogFailure(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
    config.LcpRequestLength = LCP_REQUEST_LENGTH;
    config.UseMru = true;
    config.Mru = PPP_DEFAULT_MRU;
    DebugPrint("ConfigPtr->Login_Name = %a\n", name);
    config.LoginNameLength = static_cast<uint8_t>(name.size());
    config.LoginPasswordLength = static_cast<uint8_t>(password.size());
    return EFI_SUCCESS;
}

EFI_STATUS PPPOE_Init_Environment(NET_PPPOE_PROTOCOL& self, EFI_HANDLE controller, PPPOE_SERVICE_CONTEXT& service,
                                  PPPOE_CONFIGURATION& config) {
    DebugPrint("PPPOE Environment Init\n");
    service.ImageHandle = self.ImageHandle;
    DebugPrint("Create Mnp Child Handle\n");
    EFI_STATUS status = OpenChildren(service, controller);
    if (!EFI_ERROR(status))
        status = TakeConfiguration(service, config);
    if (EFI_ERROR(status))
        return status;

    DebugPrint("Init PPPOE Address\n");
    std::copy_n(service.SnpMode.CurrentAddress.begin(), service.Peer.LocalAddress.size(),
                service.Peer.LocalAddress.begin());
    service.PPPOEState = PPPOE_STATE_IDLE;
    service.PPPOEHostUniq = 0;
    service.Ppp = PPP_Init_Environment(service, config);
    if (!service.Ppp)
        return LogFailure(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
    DebugPrint("End init environment\n");
    return EFI_SUCCESS;
}

EFI_STATUS StartTimer(PPPOE_SERVICE_CONTEXT& service) {
    DebugPrint("Init Event Start\n");
    EFI_STATUS status = CreateNotifyEvent(EVT_TIMER, PPPOE_Timer_Handler, &service, service.Timer);
    if (EFI_ERROR(LogFailure(status, "CreateEvent() = %r\n")))
        return status;
    status = gBS->SetTimer(service.Timer.get(), TimerPeriodic, PPPOE_TIMER_PERIOD);
    return LogFailure(status, "Set Timer Error, %r\n");
}

EFI_STATUS EFIAPI PPPOE_DeviceHandle(NET_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return LocateNetworkHandles(EFI_MANAGED_NETWORK_PROTOCOL::SERVICE_BINDING_GUID,
                                "Error: Locate Handle Buffer = %r\n", count, handles);
}

EFI_STATUS EFIAPI PPPOEInit(NET_PPPOE_PROTOCOL* self, EFI_HANDLE controller, PPPOE_SERVICE_CONTEXT** result,
                            PPPOE_CONFIGURATION* config) {
    DebugPrint("PPPOE Start\n");
    if (controller == nullptr)
        return EFI_ABORTED;
    if (self == nullptr || result == nullptr || config == nullptr)
        return EFI_INVALID_PARAMETER;

    PoolPtr<PPPOE_SERVICE_CONTEXT> service = MakePoolObject<PPPOE_SERVICE_CONTEXT>();
    if (!service)
        return LogFailure(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
    // Handed out at once: whatever fails below, the caller stops it.
    *result = service.release();
    EFI_STATUS status = PPPOE_Init_Environment(*self, controller, **result, *config);
    if (EFI_ERROR(LogFailure(status, "PPPOE Environment Init Fail = %r\n")))
        return status;
    status = StartTimer(**result);
    if (EFI_ERROR(LogFailure(status, "Init create Callback event = %r\n")))
        return status;
    DebugPrint("PPPOE Environment Success\n");
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Discovery(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE_CONTEXT* service) {
    if (service == nullptr || !service->Ppp || !service->Timer)
        return EFI_NOT_READY;
    DebugPrint("PPPOE Discovery Phase\n");
    // The resends keep their spacing from the first PADI.
    gBS->SetTimer(service->Timer.get(), TimerPeriodic, PPPOE_TIMER_PERIOD);
    service->PPPOEState = PPPOE_STATE_PADI_SENT;
    service->Config->DiscoveryRetries = 0;
    PPPOE_Send_PADI(*service);

    const EFI_STATUS status = PPPOE_Start_Receive(*service);
    while (service->PPPOEState != PPPOE_STATE_SESSION) {
        if (service->Failure == PPPOE_FAILURE_DISCOVERY) {
            DebugPrint("Discovery fail\n");
            return EFI_UNSUPPORTED;
        }
        CpuPause();
    }
    return status;
}

// How a step of the session ended.
enum class StepOutcome { Done, Failed, TimedOut };

template <typename Done, typename Failed>
StepOutcome WaitForStep(const PPPOE_SERVICE_CONTEXT& service, Done done, Failed failed) {
    EventFlag limit;
    if (EFI_ERROR(limit.Create()) || EFI_ERROR(limit.StartTimer(SESSION_STEP_TIME_LIMIT_SECONDS)))
        return StepOutcome::TimedOut;
    while (!done()) {
        // A PADT ends every step.
        if (failed() || service.PPPOEState != PPPOE_STATE_SESSION)
            return StepOutcome::Failed;
        if (limit.Take())
            return StepOutcome::TimedOut;
        for (unsigned read = 0; read < IO_DELAY_READS; ++read)
            IoRead8(IO_DELAY_PORT);
        CpuPause();
    }
    return StepOutcome::Done;
}

EFI_STATUS FailStep(PPPOE_SERVICE_CONTEXT& service, PppoeFailure failure, std::string_view text, EFI_STATUS status) {
    service.Failure = failure;
    DebugPrint(text);
    return status;
}

EFI_STATUS OpenLcp(PPPOE_SERVICE_CONTEXT& service) {
    PPP_SESSION& ppp = *service.Ppp;
    DebugPrint("!!PPP LCP Configure Request!!\n");
    PPP_Check_Output(ppp, LCP_EVENT_OPEN);
    const StepOutcome outcome = WaitForStep(
        service, [&] { return ppp.Lcp.LCPCurrentState == PPP_OPENED; },
        [&] { return service.Failure == PPPOE_FAILURE_LCP; });
    return outcome == StepOutcome::Done ? EFI_SUCCESS
                                        : FailStep(service, PPPOE_FAILURE_LCP, "LCP_FAIL\n", EFI_UNSUPPORTED);
}

EFI_STATUS AuthenticateByChap(PPPOE_SERVICE_CONTEXT& service) {
    PPP_SESSION& ppp = *service.Ppp;
    IPCP_SERVICE& ipcp = ppp.Ipcp;
    DebugPrint("!!PPP CHAP Configure Request!!\n");
    ppp.Phase = PPP_PHASE_CHAP;
    // The peer's IPCP request may already have opened IPCP by the time this looks.
    StepOutcome outcome = WaitForStep(
        service, [&] { return ipcp.IPCPCurrentState == PPP_ACK_RCVD || ipcp.IPCPCurrentState == PPP_OPENED; },
        [&] { return ppp.Chap.State == CHAP_STATE_FAILED; });
    if (outcome != StepOutcome::Done)
        return FailStep(service, PPPOE_FAILURE_CHAP, "CHAP_FAIL\n", EFI_INVALID_PARAMETER);

    ppp.Phase = PPP_PHASE_IPCP;
    outcome = WaitForStep(
        service, [&] { return ipcp.IPCPCurrentState == PPP_OPENED; },
        [&] { return service.Failure == PPPOE_FAILURE_IPCP; });
    if (outcome != StepOutcome::Done)
        return FailStep(service, PPPOE_FAILURE_IPCP, "IPCP_FAIL\n", EFI_UNSUPPORTED);
    // The client's own request below opens it again.
    ipcp.IPCPCurrentState = PPP_ACK_SENT;
    return EFI_SUCCESS;
}

EFI_STATUS AuthenticateByPap(PPPOE_SERVICE_CONTEXT& service) {
    PPP_SESSION& ppp = *service.Ppp;
    DebugPrint("!!PPP PAP Configure Request!!\n");
    ppp.Pap.RequestLength = static_cast<uint16_t>(PPP_PACKET_HEADER_SIZE + PAP_FIELD_LENGTHS_SIZE + ppp.Pap.NameLength +
                                                  ppp.Pap.PasswordLength);
    ppp.Phase = PPP_PHASE_PAP;
    PPP_Check_Output(ppp, 0);
    // The Authenticate-Ack puts IPCP into Req-Sent, and the peer's acknowledged IPCP request moves it on.
    const StepOutcome outcome = WaitForStep(
        service, [&] { return ppp.Ipcp.IPCPCurrentState == PPP_ACK_SENT; },
        [&] { return ppp.Pap.State == PAP_STATE_FAILED; });
    return outcome == StepOutcome::Done ? EFI_SUCCESS
                                        : FailStep(service, PPPOE_FAILURE_PAP, "PAP_FAIL\n", EFI_INVALID_PARAMETER);
}

EFI_STATUS OpenIpcp(PPPOE_SERVICE_CONTEXT& service) {
    PPP_SESSION& ppp = *service.Ppp;
    IPCP_SERVICE& ipcp = ppp.Ipcp;
    DebugPrint("!!PPP IPCP Configure Request!!\n");
    ipcp.RequestLength = IPCP_ADDRESS_REQUEST_LENGTH + IPCP_NAME_SERVER_OPTION_SIZE * ipcp.WantPrimaryDns +
                         IPCP_NAME_SERVER_OPTION_SIZE * ipcp.WantSecondaryDns;
    ppp.Phase = PPP_PHASE_IPCP;
    PPP_Check_Output(ppp, 0);
    const StepOutcome outcome = WaitForStep(
        service, [&] { return ipcp.IPCPCurrentState == PPP_OPENED; },
        [&] { return service.Failure == PPPOE_FAILURE_IPCP; });
    return outcome == StepOutcome::Done ? EFI_SUCCESS
                                        : FailStep(service, PPPOE_FAILURE_IPCP, "IPCP_FAIL\n", EFI_UNSUPPORTED);
}

EFI_STATUS Init_MnpConfig(PPPOE_SERVICE_CONTEXT& service) {
    VORN_PPPOE_DATA* record = LocateProtocol<VORN_PPPOE_DATA>();
    if (record == nullptr) {
        PoolPtr<VORN_PPPOE_DATA> created = MakePoolObject<VORN_PPPOE_DATA>();
        if (!created)
            return EFI_OUT_OF_RESOURCES;
        EFI_HANDLE handle = service.ImageHandle;
        const EFI_STATUS status = InstallProtocol(&handle, created.get());
        DebugPrint("VornPppoeData InstallProtocolInterface Status=%r\n", status);
        if (EFI_ERROR(status))
            return status;
        record = created.release();
    }
    const PPPOE_PEER& peer = service.Peer;
    record->Active = 1;
    record->ClientAddress = peer.LocalAddress;
    record->ServerAddress = peer.ServerAddress;
    record->ProtocolType = PPPOE_DATA_ETHER_TYPE;
    record->VersionType = PPPOE_DATA_VERSION_TYPE;
    record->Code = PPPOE_CODE_SESSION;
    record->SessionId = peer.SessionId;
    record->PppProtocol = PPPOE_DATA_IPV4_PROTOCOL;
    const MacAddress& client = peer.LocalAddress;
    const MacAddress& server = peer.ServerAddress;
    DebugPrint("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", client[0], client[1], client[2], client[3],
               client[4], client[5]);
    DebugPrint("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", server[0], server[1], server[2], server[3],
               server[4], server[5]);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Session(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE_CONTEXT* service, EFI_IPv4_ADDRESS* localAddress,
                          EFI_IPv4_ADDRESS* nameServer) {
    DebugPrint("PPPOE Session Phase start\n");
    if (service == nullptr || service->PPPOEState != PPPOE_STATE_SESSION)
        return EFI_NOT_READY;
    if (localAddress == nullptr || nameServer == nullptr)
        return EFI_INVALID_PARAMETER;

    EFI_STATUS status = OpenLcp(*service);
    if (!EFI_ERROR(status)) {
        switch (service->Ppp->AuthenticationChoice) {
        case Authentication::Chap:
            status = AuthenticateByChap(*service);
            break;
        case Authentication::Pap:
            status = AuthenticateByPap(*service);
            break;
        case Authentication::None:
            // Without authentication nothing else would let IPCP take the peer's request.
            service->Ppp->Ipcp.IPCPCurrentState = PPP_REQ_SENT;
            break;
        }
    }
    if (!EFI_ERROR(status))
        status = OpenIpcp(*service);
    if (EFI_ERROR(status))
        return status;

    *localAddress = service->Ppp->Ipcp.LocalAddress;
    *nameServer = service->Ppp->Ipcp.PrimaryDns;
    DebugPrint("!!PPP Connect IpConfig!!\n");
    return LogFailure(Init_MnpConfig(*service), "Init_MnpConfig = %r\n");
}

EFI_STATUS EFIAPI PPPOE_Stop(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE_CONTEXT* service) {
    DebugPrint("PPPOE_Stop start\n");
    if (service == nullptr)
        return EFI_INVALID_PARAMETER;
    PoolPtr<PPPOE_SERVICE_CONTEXT> stopped(service);
    if (VORN_PPPOE_DATA* record = LocateProtocol<VORN_PPPOE_DATA>())
        record->Active = 0;
    if (!service->Mnp.IsOpen())
        return EFI_SUCCESS;

    const EFI_STATUS status = PPPOE_Config_Mnp(*service, PPPOE_DISCOVERY_ETHER_TYPE);
    LogFailure(status, "Change Discovery Mode = %r\n");
    DebugPrint("PPPOE Stop\n");
    if (service->Config != nullptr)
        PPPOETerminate(*service);
    PPPOE_Stop_Receive(*service);
    if (service->Timer)
        gBS->SetTimer(service->Timer.get(), TimerCancel, 0);
    service->Timer.reset();
    return status;
}

} // namespace

NET_PPPOE_PROTOCOL gPppoeProtocol{.DeviceHandle = PPPOE_DeviceHandle,
                                  .PPPOEInit = PPPOEInit,
                                  .Discovery = Discovery,
                                  .Session = Session,
                                  .PPPOE_Stop = PPPOE_Stop};
