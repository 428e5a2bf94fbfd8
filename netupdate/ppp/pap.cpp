#include "netupdate/ppp/pap.h"

#include "netupdate/ppp/ppp_session.h"
#include "platform/debug.h"

namespace {

enum PapCode : uint8_t { PAP_AUTHENTICATE_REQUEST = 1, PAP_AUTHENTICATE_ACK = 2, PAP_AUTHENTICATE_NAK = 3 };

} // namespace

EFI_STATUS PAP_Send_Authentication(PPP_SESSION& session) {
    DebugPrint("PAP Send Authentication\n");
    PAP_SERVICE& pap = session.Pap;
    std::array<uint8_t, PAP_FIELD_LENGTHS_SIZE + sizeof(pap.Name) + sizeof(pap.Password)> buffer{};
    ByteWriter data(buffer);
    data.U8(pap.NameLength);
    data.Bytes(BytesOfElements(std::span(pap.Name).first(pap.NameLength)));
    data.U8(pap.PasswordLength);
    data.Bytes(BytesOfElements(std::span(pap.Password).first(pap.PasswordLength)));
    const EFI_STATUS status = PPP_Send_Packet(session, PPP_PAP_PROTOCOL, PAP_AUTHENTICATE_REQUEST,
                                              NextPacketIdentifier(), data.Written(), pap.RequestLength);
    WipeMemory(buffer.data(), buffer.size());
    return status;
}

void PPP_PAP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet) {
    DebugPrint("PPP_PAP_Interpret\n");
    switch (packet.Code) {
    case PAP_AUTHENTICATE_ACK:
        DebugPrint("Authentication Success\n");
        session.Ipcp.IPCPCurrentState = PPP_REQ_SENT;
        DebugPrint("IPCP CurrentState set to REQ_SENT\n");
        break;
    case PAP_AUTHENTICATE_NAK:
        session.Pap.State = PAP_STATE_FAILED;
        break;
    default:
        break;
    }
}
