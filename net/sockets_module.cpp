// TCP and UDP streams and host lookup.
#include "startup/library_module.h"

namespace {

const CommandEntry socketsCommands[] = {
    {"$DottedIP%IP", notBuilt},
    {"%CountHostIPs$host_name", notBuilt},
    {"%HostIP%host_index", notBuilt},
    {"%CreateUDPStream%port=0", notBuilt},
    {"CloseUDPStream%udp_stream", notBuilt},
    {"SendUDPMsg%udp_stream%dest_ip%dest_port=0", notBuilt},
    {"%RecvUDPMsg%udp_stream", notBuilt},
    {"%UDPStreamIP%udp_stream", notBuilt},
    {"%UDPStreamPort%udp_stream", notBuilt},
    {"%UDPMsgIP%udp_stream", notBuilt},
    {"%UDPMsgPort%udp_stream", notBuilt},
    {"UDPTimeouts%recv_timeout", notBuilt},
    {"%OpenTCPStream$server%server_port%local_port=0", notBuilt},
    {"CloseTCPStream%tcp_stream", notBuilt},
    {"%CreateTCPServer%port", notBuilt},
    {"CloseTCPServer%tcp_server", notBuilt},
    {"%AcceptTCPStream%tcp_server", notBuilt},
    {"%TCPStreamIP%tcp_stream", notBuilt},
    {"%TCPStreamPort%tcp_stream", notBuilt},
    {"TCPTimeouts%read_millis%accept_millis", notBuilt},
};

}  // namespace

void sockets_link(RegisterSymbol reg) { registerCommands(reg, socketsCommands); }

bool sockets_create() { return true; }

void sockets_destroy() {}
