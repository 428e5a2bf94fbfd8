// One TCP connection, driven by polling.
#pragma once

#include "netupdate/net/events.h"
#include "netupdate/net/ip_settings.h"
#include "netupdate/net/service_child.h"
#include "platform/bytes.h"

class TCP_TRANSPORT {
public:
    static constexpr size_t MAX_TRANSMIT_SIZE = 1024;
    static constexpr size_t SEGMENT_SIZE = 4096;

    // Without `settings` no routes are added. A failure leaves no child behind.
    EFI_STATUS Connect(EFI_HANDLE card, EFI_HANDLE agent, const EFI_TCP4_ACCESS_POINT& ends,
                       const NET_IP_SETTINGS* settings);

    // Queues a copy of the data; what is queued counts as sent.
    EFI_STATUS Transmit(ByteSpan data);

    EFI_STATUS StartReceive();
    // The segment holds until the next receive starts. A peer that stays silent loses the connection: EFI_TIMEOUT.
    EFI_STATUS FinishReceive(ByteSpan& segment);

    // Ends the connection in good order.
    EFI_STATUS Close();

private:
    EFI_STATUS InitializeInstanceData();
    EFI_STATUS Configure(const EFI_TCP4_ACCESS_POINT& ends);
    EFI_STATUS AddRoutes(const NET_IP_SETTINGS* settings);
    EFI_STATUS Establish();
    EFI_STATUS WaitFor(const EFI_TCP4_COMPLETION_TOKEN& token, EventFlag& done);

    EFI_TCP4_CONNECTION_TOKEN m_connectToken{};
    EFI_TCP4_IO_TOKEN m_transmitToken{};
    EFI_TCP4_IO_TOKEN m_receiveToken{};
    EFI_TCP4_CLOSE_TOKEN m_closeToken{};
    EFI_TCP4_TRANSMIT_DATA m_transmitData{};
    EFI_TCP4_RECEIVE_DATA m_receiveData{};
    std::array<uint8_t, MAX_TRANSMIT_SIZE> m_transmitBuffer{};
    std::array<uint8_t, SEGMENT_SIZE> m_receiveBuffer{};

    EventFlag m_connected;
    EventFlag m_transmitted;
    EventFlag m_received;
    EventFlag m_closed;
    EventFlag m_timedOut;
    // Last, so that it goes before the tokens do.
    ServiceChild<EFI_TCP4_PROTOCOL> m_tcp;
};
