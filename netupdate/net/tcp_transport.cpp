#include "netupdate/net/tcp_transport.h"

#include "platform/build_settings.h"
#include "platform/hardware.h"

namespace {

constexpr uint8_t TIME_TO_LIVE = 128;

constexpr EFI_TCP4_OPTION OPTIONS{.ReceiveBufferSize = 0xFFFF,
                                  .SendBufferSize = 0xFFFF,
                                  .MaxSynBackLog = 5,
                                  .ConnectionTimeout = 15,
                                  .DataRetries = 12,
                                  .FinTimeout = 2,
                                  .TimeWaitTimeout = 1,
                                  .KeepAliveProbes = 6,
                                  .KeepAliveTime = 7200,
                                  .KeepAliveInterval = 30,
                                  .EnableNagle = true};

constexpr ChildFailureTexts CHILD_FAILURES{.noBinding = "Locate Tcp4 Binding Protocol Fail\n",
                                           .noChild = "Create Tcp Instance Fail\n",
                                           .notOpened = "Open Tcp Protocol Fail\n"};

} // namespace

EFI_STATUS TCP_TRANSPORT::Connect(EFI_HANDLE card, EFI_HANDLE agent, const EFI_TCP4_ACCESS_POINT& ends,
                                  const NET_IP_SETTINGS* settings) {
    DebugPrint("Open Protocol\n");
    DebugPrint("DeviceHandle=%x\n", card);
    EFI_STATUS status = LogFailure(m_tcp.Open(card, agent, CHILD_FAILURES), "Open Tcp4 Protocol Fail\n");
    if (!EFI_ERROR(status))
        status = LogFailure(InitializeInstanceData(), "InitializeInstanceData() error, close events\n");
    if (!EFI_ERROR(status))
        status = LogFailure(Configure(ends), "Configure Instance Fail\n");
    if (!EFI_ERROR(status))
        status = LogFailure(AddRoutes(settings), "HTTP add route table fail\n");
    if (!EFI_ERROR(status))
        status = Establish();
    if (EFI_ERROR(status))
        m_tcp.Close();
    return status;
}

EFI_STATUS TCP_TRANSPORT::InitializeInstanceData() {
    for (EventFlag* flag : {&m_connected, &m_transmitted, &m_received, &m_closed, &m_timedOut}) {
        if (const EFI_STATUS status = flag->Create(); EFI_ERROR(status))
            return status;
    }
    m_connectToken = {{m_connected.Event(), EFI_NOT_READY}};
    m_transmitToken = {{m_transmitted.Event(), EFI_NOT_READY}, {.TxData = &m_transmitData}};
    m_receiveToken = {{m_received.Event(), EFI_NOT_READY}, {.RxData = &m_receiveData}};
    m_closeToken = {.CompletionToken = {m_closed.Event(), EFI_NOT_READY}, .AbortOnClose = false};
    return EFI_SUCCESS;
}

EFI_STATUS TCP_TRANSPORT::Configure(const EFI_TCP4_ACCESS_POINT& ends) {
    DebugPrint("Configure Instance\n");
    LogAddress("RemoteAddr = %d.%d.%d.%d \n", ends.RemoteAddress);
    DebugPrint("RemotePort = %d\n", ends.RemotePort);
    const EFI_TCP4_CONFIG_DATA configuration{
        .TimeToLive = TIME_TO_LIVE, .AccessPoint = ends, .ControlOption = &OPTIONS};
    return LogFailure(m_tcp->Configure(m_tcp.get(), &configuration), "TCP Configure Fail\n");
}

EFI_STATUS TCP_TRANSPORT::AddRoutes(const NET_IP_SETTINGS* settings) {
    if (settings == nullptr)
        return EFI_SUCCESS;
    DebugPrint("HTTP Route\n");
    return LogFailure(AddGatewayRoutes(m_tcp.get(), *settings), "TCP Add Route Fail, Status = %r\n");
}

EFI_STATUS TCP_TRANSPORT::Establish() {
    DebugPrint("TCP Connect\n");
    const EFI_STATUS status = m_tcp->Connect(m_tcp.get(), &m_connectToken);
    if (EFI_ERROR(LogFailure(status, "Connect to Server Fail\n")))
        return status;
    DebugPrint("Tcp4->Connect success\n");
    return LogFailure(WaitFor(m_connectToken.CompletionToken, m_connected), "Connect to Flag Fail=%r\n");
}

EFI_STATUS TCP_TRANSPORT::Transmit(ByteSpan data) {
    if (!m_tcp.IsOpen())
        return EFI_NOT_STARTED;
    if (data.size() > m_transmitBuffer.size())
        return EFI_BAD_BUFFER_SIZE;

    const auto length = static_cast<uint32_t>(CopyBytes(m_transmitBuffer, data));
    m_transmitData = {
        .Push = true, .DataLength = length, .FragmentCount = 1, .FragmentTable = {{length, m_transmitBuffer.data()}}};
    DebugPrint("Tcp4pack->TxData.DataLength = %d\n", length);

    // The request before may have completed after its call had returned.
    m_transmitted.Take();
    m_transmitToken.CompletionToken.Status = EFI_NOT_READY;
    const EFI_STATUS status = m_tcp->Transmit(m_tcp.get(), &m_transmitToken);
    if (EFI_ERROR(status) || !m_transmitted.Take())
        return status;
    DebugPrint("Tcp4pack->TxFlag set\n");
    return m_transmitToken.CompletionToken.Status;
}

EFI_STATUS TCP_TRANSPORT::StartReceive() {
    if (!m_tcp.IsOpen())
        return EFI_NOT_STARTED;
    m_receiveData = {
        .DataLength = SEGMENT_SIZE, .FragmentCount = 1, .FragmentTable = {{SEGMENT_SIZE, m_receiveBuffer.data()}}};
    m_receiveToken.CompletionToken.Status = EFI_NOT_READY;
    return m_tcp->Receive(m_tcp.get(), &m_receiveToken);
}

EFI_STATUS TCP_TRANSPORT::FinishReceive(ByteSpan& segment) {
    const EFI_STATUS status = WaitFor(m_receiveToken.CompletionToken, m_received);
    const size_t length = EFI_ERROR(status) ? 0 : m_receiveData.FragmentTable[0].FragmentLength;
    segment = ByteSpan(m_receiveBuffer).first(std::min(length, SEGMENT_SIZE));
    return status;
}

EFI_STATUS TCP_TRANSPORT::Close() {
    if (!m_tcp.IsOpen())
        return EFI_NOT_STARTED;
    EFI_STATUS status = LogFailure(m_tcp->Close(m_tcp.get(), &m_closeToken), "Tcp4->Close = %r\n");
    if (!EFI_ERROR(status))
        status = LogFailure(WaitFor(m_closeToken.CompletionToken, m_closed), "Close token = %r\n");
    return EFI_ERROR(status) ? status : m_tcp.Close();
}

EFI_STATUS TCP_TRANSPORT::WaitFor(const EFI_TCP4_COMPLETION_TOKEN& token, EventFlag& done) {
    const bool timed = !EFI_ERROR(m_timedOut.StartTimer(HTTP_IDLE_LIMIT_SECONDS));
    for (; !done.Take(); CpuPause()) {
        if (!timed || m_timedOut.Take()) {
            // A single token cannot be taken back from TCP; they all go with the child.
            m_tcp.Close();
            return EFI_TIMEOUT;
        }
        m_tcp->Poll(m_tcp.get());
    }
    return token.Status;
}
