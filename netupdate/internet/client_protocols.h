// The five network clients. The Internet update reaches them only as the protocols that it installs.
#pragma once

#include "netupdate/net/dhcp.h"
#include "netupdate/net/dns_client.h"
#include "netupdate/net/download.h"
#include "netupdate/ppp/pppoe_protocol.h"

struct NetworkClients {
    NET_CABLE_PROTOCOL* cable;
    NET_PPPOE_PROTOCOL* pppoe;
    NET_DNS_PROTOCOL* dns;
    NET_HTTP_PROTOCOL* http;
    NET_DOWNLOAD_PROTOCOL* download;
};

extern NetworkClients gNetworkClients;

// Called before every attempt to connect; after the first it changes nothing. Gives the status of the last open.
EFI_STATUS InstallNetworkProtocols();

// Gives up what the function above opened of the DNS protocol.
void CloseDnsProtocol();
