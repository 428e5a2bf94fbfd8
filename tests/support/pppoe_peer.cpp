#include "tests/support/pppoe_peer.h"

#include <algorithm>

#include "netupdate/ppp/md5.h"

namespace host {
namespace {

constexpr uint16_t DISCOVERY = 0x8863;
constexpr uint16_t SESSION = 0x8864;
constexpr uint8_t PADI = 0x09, PADO = 0x07, PADR = 0x19, PADS = 0x65;
constexpr uint16_t SERVICE_NAME = 0x0101, AC_NAME = 0x0102, HOST_UNIQ = 0x0103, AC_COOKIE = 0x0104;
constexpr uint16_t LCP = 0xC021, PAP = 0xC023, CHAP = 0xC223, IPCP = 0x8021;
constexpr uint8_t CONFIGURE_REQUEST = 1, CONFIGURE_ACK = 2, CONFIGURE_NAK = 3, CONFIGURE_REJECT = 4;
constexpr uint8_t IP_ADDRESS = 3, PRIMARY_DNS = 129, SECONDARY_DNS = 131;

void Append16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void AppendTag(Bytes& tags, uint16_t type, const Bytes& value) {
    Append16(tags, type);
    Append16(tags, static_cast<uint16_t>(value.size()));
    tags.insert(tags.end(), value.begin(), value.end());
}

Bytes Frame(const EthernetAddress& destination, const EthernetAddress& source, uint16_t type, uint8_t code,
            uint16_t sessionId, const Bytes& payload) {
    Bytes frame(destination.begin(), destination.end());
    frame.insert(frame.end(), source.begin(), source.end());
    Append16(frame, type);
    frame.push_back(0x11);
    frame.push_back(code);
    Append16(frame, sessionId);
    Append16(frame, static_cast<uint16_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

uint16_t Read16(const Bytes& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes.at(offset) << 8 | bytes.at(offset + 1));
}

// The options of a Configure packet from its code byte, each whole.
std::vector<Bytes> Options(const Bytes& packet) {
    std::vector<Bytes> options;
    const size_t end = std::min<size_t>(Read16(packet, 2), packet.size());
    for (size_t offset = 4; offset + 2 <= end && packet[offset + 1] >= 2;) {
        const size_t length = std::min<size_t>(packet[offset + 1], end - offset);
        options.emplace_back(packet.begin() + offset, packet.begin() + offset + length);
        offset += length;
    }
    return options;
}

Bytes AddressOption(uint8_t type, const EFI_IPv4_ADDRESS& address) {
    Bytes option{type, 6};
    option.insert(option.end(), address.begin(), address.end());
    return option;
}

} // namespace

PppoePeer::PppoePeer(NetworkCard& card, PeerScript peerScript) : script(std::move(peerScript)), m_card(card) {
    m_card.onTransmit = [this](const Bytes& frame) { Take(frame); };
}

PppoePeer::~PppoePeer() {
    m_card.onTransmit = nullptr;
}

std::vector<SeenFrame> PppoePeer::DiscoveryFrames(uint8_t code) const {
    std::vector<SeenFrame> frames;
    std::copy_if(discovery.begin(), discovery.end(), std::back_inserter(frames),
                 [&](const SeenFrame& seen) { return seen.Code() == code; });
    return frames;
}

std::vector<SeenFrame> PppoePeer::SessionPackets(uint16_t protocol, uint8_t code) const {
    std::vector<SeenFrame> frames;
    std::copy_if(session.begin(), session.end(), std::back_inserter(frames), [&](const SeenFrame& seen) {
        return seen.frame.size() > 22 && seen.Protocol() == protocol && seen.frame[22] == code;
    });
    return frames;
}

std::optional<Bytes> PppoePeer::Tag(const Bytes& frame, uint16_t type) {
    const size_t end = std::min<size_t>(20 + Read16(frame, 18), frame.size());
    for (size_t offset = 20; offset + 4 <= end;) {
        const uint16_t length = Read16(frame, offset + 2);
        if (offset + 4 + length > end)
            break;
        if (Read16(frame, offset) == type)
            return Bytes(frame.begin() + offset + 4, frame.begin() + offset + 4 + length);
        offset += 4 + length;
    }
    return std::nullopt;
}

void PppoePeer::SendDiscovery(uint8_t code, uint16_t sessionId, const Bytes& tags, const EthernetAddress& source) {
    m_card.Deliver(Frame(CLIENT_MAC, source, DISCOVERY, code, sessionId, tags));
}

void PppoePeer::SendPpp(uint16_t protocol, uint8_t code, uint8_t identifier, const Bytes& data) {
    Bytes payload;
    Append16(payload, protocol);
    payload.push_back(code);
    payload.push_back(identifier);
    Append16(payload, static_cast<uint16_t>(4 + data.size()));
    payload.insert(payload.end(), data.begin(), data.end());
    m_card.Deliver(Frame(CLIENT_MAC, CONCENTRATOR_MAC, SESSION, 0, PEER_SESSION_ID, payload));
}

void PppoePeer::Take(const Bytes& frame) {
    const uint16_t type = Read16(frame, 12);
    if (type == DISCOVERY) {
        discovery.push_back({Now(), frame});
        TakeDiscovery(frame);
    } else if (type == SESSION) {
        session.push_back({Now(), frame});
        if (frame.size() >= 26)
            TakePpp(Read16(frame, 20), Bytes(frame.begin() + 22, frame.end()));
    }
}

void PppoePeer::TakeDiscovery(const Bytes& frame) {
    Bytes tags;
    AppendTag(tags, SERVICE_NAME, Tag(frame, SERVICE_NAME).value_or(Bytes{}));
    AppendTag(tags, HOST_UNIQ, Tag(frame, HOST_UNIQ).value_or(Bytes{}));
    if (frame[15] == PADI && script.answersPadi) {
        AppendTag(tags, AC_NAME, Bytes{'t', 'e', 's', 't', '-', 'a', 'c'});
        AppendTag(tags, AC_COOKIE, script.cookie);
        SendDiscovery(PADO, 0, tags, CONCENTRATOR_MAC);
    } else if (frame[15] == PADR && script.answersPadr) {
        SendDiscovery(PADS, PEER_SESSION_ID, tags, CONCENTRATOR_MAC);
        if (!script.answersPpp)
            return;
        // Our own request goes out at once, as a real concentrator's does.
        Bytes options{1, 4, 0x05, 0xD4};
        if (script.authentication == PeerAuthentication::Pap)
            options.insert(options.end(), {3, 4, 0xC0, 0x23});
        if (script.authentication == PeerAuthentication::Chap)
            options.insert(options.end(), {3, 5, 0xC2, 0x23, 0x05});
        options.insert(options.end(), {5, 6, 0x11, 0x22, 0x33, 0x44});
        SendPpp(LCP, CONFIGURE_REQUEST, ++m_identifier, options);
    }
}

void PppoePeer::TakePpp(uint16_t protocol, const Bytes& packet) {
    if (!script.answersPpp)
        return;
    if (protocol == LCP)
        TakeLcp(packet);
    else if (protocol == PAP || protocol == CHAP)
        TakeAuthentication(protocol, packet);
    else if (protocol == IPCP)
        TakeIpcp(packet);
}

void PppoePeer::TakeLcp(const Bytes& packet) {
    const Bytes data(packet.begin() + 4, packet.begin() + std::min<size_t>(Read16(packet, 2), packet.size()));
    if (packet[0] == CONFIGURE_REQUEST) {
        SendPpp(LCP, CONFIGURE_ACK, packet[1], data);
        m_clientAcked = true;
    } else if (packet[0] == CONFIGURE_ACK) {
        m_peerAcked = true;
    }
    LcpMayOpen();
}

void PppoePeer::LcpMayOpen() {
    if (lcpOpened || !m_clientAcked || !m_peerAcked)
        return;
    lcpOpened = true;
    if (script.authentication == PeerAuthentication::Chap) {
        m_challenge.clear();
        for (size_t index = 0; index < script.challengeSize; ++index)
            m_challenge.push_back(static_cast<uint8_t>(0xA0 + index));
        Bytes data{static_cast<uint8_t>(m_challenge.size())};
        data.insert(data.end(), m_challenge.begin(), m_challenge.end());
        data.insert(data.end(), {'a', 'c'});
        SendPpp(CHAP, 1, ++m_identifier, data);
    } else if (script.authentication == PeerAuthentication::None) {
        Authenticated(true, 0, 0);
    }
}

void PppoePeer::TakeAuthentication(uint16_t protocol, const Bytes& packet) {
    const Bytes name(script.name.begin(), script.name.end());
    const Bytes password(script.password.begin(), script.password.end());
    if (protocol == PAP && packet[0] == 1) {
        Bytes expected{static_cast<uint8_t>(name.size())};
        expected.insert(expected.end(), name.begin(), name.end());
        expected.push_back(static_cast<uint8_t>(password.size()));
        expected.insert(expected.end(), password.begin(), password.end());
        const Bytes sent(packet.begin() + 4, packet.begin() + std::min<size_t>(Read16(packet, 2), packet.size()));
        return Authenticated(sent == expected, PAP, packet[1]);
    }
    if (protocol == CHAP && packet[0] == 2) {
        Bytes secret{m_identifier};
        secret.insert(secret.end(), password.begin(), password.end());
        secret.insert(secret.end(), m_challenge.begin(), m_challenge.end());
        const Md5Digest digest = MD5_Digest(secret);
        Bytes expected{16};
        expected.insert(expected.end(), digest.begin(), digest.end());
        expected.insert(expected.end(), name.begin(), name.end());
        const Bytes sent(packet.begin() + 4, packet.end());
        return Authenticated(packet[1] == m_identifier && sent == expected, CHAP, packet[1]);
    }
}

void PppoePeer::Authenticated(bool success, uint16_t protocol, uint8_t identifier) {
    if (protocol == PAP)
        SendPpp(PAP, success ? 2 : 3, identifier, Bytes{0});
    if (protocol == CHAP)
        SendPpp(CHAP, success ? 3 : 4, identifier, {});
    authenticated = success;
    if (success)
        SendPpp(IPCP, CONFIGURE_REQUEST, ++m_identifier, AddressOption(IP_ADDRESS, script.ownAddress));
}

void PppoePeer::TakeIpcp(const Bytes& packet) {
    if (packet[0] != CONFIGURE_REQUEST)
        return;
    Bytes nak;
    Bytes reject;
    for (const Bytes& option : Options(packet)) {
        const EFI_IPv4_ADDRESS value{option.at(2), option.at(3), option.at(4), option.at(5)};
        const bool nameServer = option[0] == PRIMARY_DNS || option[0] == SECONDARY_DNS;
        if (nameServer && script.rejectsNameServers) {
            reject.insert(reject.end(), option.begin(), option.end());
            continue;
        }
        const EFI_IPv4_ADDRESS wanted = option[0] == IP_ADDRESS    ? script.clientAddress
                                        : option[0] == PRIMARY_DNS ? script.primaryDns
                                                                   : script.secondaryDns;
        if (value != wanted) {
            const Bytes proposal = AddressOption(option[0], wanted);
            nak.insert(nak.end(), proposal.begin(), proposal.end());
        }
    }
    const Bytes data(packet.begin() + 4, packet.begin() + Read16(packet, 2));
    if (!reject.empty())
        SendPpp(IPCP, CONFIGURE_REJECT, packet[1], reject);
    else if (!nak.empty())
        SendPpp(IPCP, CONFIGURE_NAK, packet[1], nak);
    else
        SendPpp(IPCP, CONFIGURE_ACK, packet[1], data);
}

} // namespace host
