// ENet's functions that sessions use, from the library opened when the first session starts.
#pragma once
#include <enet/enet.h>

#include "core/optional_library.h"

#define VORN_ENET_FUNCTIONS(F)                                                                                 \
    F(enet_crc32) F(enet_host_connect) F(enet_host_create) F(enet_host_destroy) F(enet_host_flush)               \
    F(enet_host_service) F(enet_initialize) F(enet_packet_create) F(enet_packet_destroy) F(enet_peer_disconnect) \
    F(enet_peer_disconnect_now) F(enet_peer_send) F(enet_peer_timeout) F(enet_socket_send)

struct EnetFunctions {
    VORN_ENET_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// Null when the library or one of the functions cannot be found.
const EnetFunctions* enetLibrary();
