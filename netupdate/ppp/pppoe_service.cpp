#include "netupdate/ppp/pppoe_protocol.h"

NET_PPPOE_PROTOCOL gPppoeProtocol;
