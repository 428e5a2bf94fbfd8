#include "netupdate/ppp/chap.h"

#include "netupdate/ppp/md5.h"
#include "netupdate/ppp/ppp_session.h"
#include "platform/debug.h"

namespace {

enum ChapCode : uint8_t { CHAP_CHALLENGE = 1, CHAP_RESPONSE = 2, CHAP_SUCCESS = 3, CHAP_FAILURE = 4 };

constexpr size_t VALUE_SIZE_FIELD = 1;
constexpr size_t MAX_CHALLENGE_VALUE = UINT8_MAX;

} // namespace

void PPP_CHAP_Interpret(PPP_SESSION& session, const PPP_PACKET& packet) {
    if (session.Lcp.LCPCurrentState != PPP_OPENED)
        return;
    switch (packet.Code) {
    case CHAP_CHALLENGE:
        CHAP_Send_Response(session, packet);
        break;
    case CHAP_SUCCESS:
        session.Ipcp.IPCPCurrentState = PPP_ACK_RCVD;
        break;
    case CHAP_FAILURE:
        session.Chap.State = CHAP_STATE_FAILED;
        break;
    default:
        break;
    }
}

EFI_STATUS CHAP_Send_Response(PPP_SESSION& session, const PPP_PACKET& challenge) {
    ByteReader reader(challenge.Data);
    const uint8_t valueSize = reader.U8();
    const ByteSpan value = reader.Bytes(valueSize);
    if (!reader.Ok() || valueSize == 0)
        return LogFailure(EFI_PROTOCOL_ERROR, "CHAP Challenge with a wrong Value-Size\n");

    // The digest covers the identifier, the secret and the challenge, in that order.
    const CHAP_SERVICE& chap = session.Chap;
    std::array<uint8_t, 1 + sizeof(chap.Password) + MAX_CHALLENGE_VALUE> input{};
    ByteWriter secret(input);
    secret.U8(challenge.Identifier);
    secret.Bytes(BytesOfElements(std::span(chap.Password).first(chap.PasswordLength)));
    secret.Bytes(value);
    const Md5Digest digest = MD5_Digest(secret.Written());
    WipeMemory(input.data(), input.size());

    std::array<uint8_t, VALUE_SIZE_FIELD + sizeof(Md5Digest) + sizeof(chap.Name)> buffer{};
    ByteWriter response(buffer);
    response.U8(sizeof(Md5Digest));
    response.Bytes(digest);
    response.Bytes(BytesOfElements(std::span(chap.Name).first(chap.NameLength)));
    return PPP_Send_Packet(session, PPP_CHAP_PROTOCOL, CHAP_RESPONSE, challenge.Identifier, response.Written());
}
