// The state of one PPPoE service: its MNP and IPv4 children, discovery, the PPP session, and the two notifications
// (the 0.5 s timer and the receive) that drive them while the members wait.
#pragma once

#include "netupdate/net/events.h"
#include "netupdate/net/service_child.h"
#include "netupdate/ppp/ppp_session.h"
#include "netupdate/ppp/pppoe_frame.h"
#include "platform/uefi/ip4.h"

enum PppoeState : uint16_t {
    PPPOE_STATE_IDLE,
    PPPOE_STATE_PADI_SENT,
    PPPOE_STATE_PADR_SENT,
    PPPOE_STATE_SESSION,
    PPPOE_STATE_PADT_RECEIVED,
};

enum PppoeFailure : uint16_t {
    PPPOE_FAILURE_NONE,
    // Discovery failed, or the concentrator ended the session.
    PPPOE_FAILURE_DISCOVERY,
    PPPOE_FAILURE_LCP,
    PPPOE_FAILURE_PAP,
    PPPOE_FAILURE_CHAP,
    PPPOE_FAILURE_IPCP,
};

inline constexpr uint32_t PPPOE_DISCOVERY_RETRIES = 5;
inline constexpr uint64_t PPPOE_TIMER_PERIOD = TIMER_SECOND / 2;

struct PPPOE_PEER {
    MacAddress ServerAddress;
    MacAddress LocalAddress;
    uint16_t SessionId; // as carried in the frames
};

struct PPPOE_SERVICE_CONTEXT;

struct PPPOE_RECEIVE_CONTEXT {
    PPPOE_SERVICE_CONTEXT* Service;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token;
    EventHandle Event;
};

struct PPPOE_SERVICE_CONTEXT {
    EFI_SIMPLE_NETWORK_MODE SnpMode;
    EFI_HANDLE ImageHandle;
    EFI_MANAGED_NETWORK_CONFIG_DATA MnpConfigData;
    volatile uint16_t PPPOEState;
    volatile uint16_t Failure;
    uint32_t PPPOEHostUniq;
    uint32_t SessionFrameCount;
    PPPOE_PEER Peer;
    PPPOE_CONFIGURATION* Config;
    PoolPtr<PPP_SESSION> Ppp;
    PoolPtr<PPPOE_RECEIVE_CONTEXT> Receive;
    EventHandle Timer;
    // Last, so that they go before the tokens and events do.
    ServiceChild<EFI_IP4_PROTOCOL> Ip;
    ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> Mnp;
};
