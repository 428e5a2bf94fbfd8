// An access concentrator at the other end of a host::NetworkCard, scripted to speak PPPoE discovery, LCP, PAP or
// CHAP, and IPCP, and to be silent or refuse where a test wants it. It notes everything that the client sent.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/network.h"
#include "tests/host/network.h"

namespace host {

inline constexpr EthernetAddress CLIENT_MAC{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
inline constexpr EthernetAddress CONCENTRATOR_MAC{0x02, 0x00, 0x00, 0x00, 0x00, 0xAC};
inline constexpr uint16_t PEER_SESSION_ID = 0x1234;

enum class PeerAuthentication { None, Pap, Chap };

struct PeerScript {
    PeerAuthentication authentication = PeerAuthentication::Pap;
    std::string name = "vorn-user";
    std::string password = "s3cret-Pw";
    // Stops answering from that step on.
    bool answersPadi = true;
    bool answersPadr = true;
    bool answersPpp = true;
    Bytes cookie{0xC0, 0x0C, 0x1E, 0x55, 0x01};
    size_t challengeSize = 16;
    // Refuses to name the name servers.
    bool rejectsNameServers = false;
    EFI_IPv4_ADDRESS clientAddress{10, 64, 0, 2};
    EFI_IPv4_ADDRESS ownAddress{10, 64, 0, 1};
    EFI_IPv4_ADDRESS primaryDns{10, 64, 0, 53};
    EFI_IPv4_ADDRESS secondaryDns{10, 64, 0, 54};
};

// One frame that the client sent, and when.
struct SeenFrame {
    Duration time;
    Bytes frame;

    uint8_t Code() const { return frame.at(15); }
    // The PPP protocol of a session frame.
    uint16_t Protocol() const { return static_cast<uint16_t>(frame.at(20) << 8 | frame.at(21)); }
    // The PPP packet of a session frame, from its code byte.
    Bytes Packet() const { return {frame.begin() + 22, frame.end()}; }
};

class PppoePeer {
public:
    PppoePeer(NetworkCard& card, PeerScript script);
    PppoePeer(const PppoePeer&) = delete;
    ~PppoePeer();

    PeerScript script;

    std::vector<SeenFrame> discovery;
    std::vector<SeenFrame> session;

    std::vector<SeenFrame> DiscoveryFrames(uint8_t code) const;
    std::vector<SeenFrame> SessionPackets(uint16_t protocol, uint8_t code) const;
    // The tag's value in a discovery frame, if it has one.
    static std::optional<Bytes> Tag(const Bytes& frame, uint16_t type);

    // Sends a frame of our own: a discovery frame with `tags`, or a PPP packet in the session.
    void SendDiscovery(uint8_t code, uint16_t sessionId, const Bytes& tags, const EthernetAddress& source);
    void SendPpp(uint16_t protocol, uint8_t code, uint8_t identifier, const Bytes& data);
    void SendRaw(Bytes frame) { m_card.Deliver(std::move(frame)); }

    bool lcpOpened = false;
    bool authenticated = false;

private:
    void Take(const Bytes& frame);
    void TakeDiscovery(const Bytes& frame);
    void TakePpp(uint16_t protocol, const Bytes& packet);
    void TakeLcp(const Bytes& packet);
    void TakeAuthentication(uint16_t protocol, const Bytes& packet);
    void TakeIpcp(const Bytes& packet);
    void LcpMayOpen();
    void Authenticated(bool success, uint16_t protocol, uint8_t identifier);

    NetworkCard& m_card;
    bool m_clientAcked = false;
    bool m_peerAcked = false;
    uint8_t m_identifier = 0x40;
    Bytes m_challenge;
};

} // namespace host
