// The UDP and TCP commands' table.
#include "net/sockets_commands.h"
#include "startup/library_module.h"

namespace {

// Each entry pairs a signature with its function. Going by the declarations, a leading $ or %
// marks a string or int result, each $name or %name marks a string or int parameter, and =0 gives
// a parameter a default. Names starting with '_' are left out of command listings.
const CommandEntry socketsCommands[] = {
    VN_COMMAND("$DottedIP%IP", DottedIP),
    VN_COMMAND("%CountHostIPs$host_name", CountHostIPs),
    VN_COMMAND("%HostIP%host_index", HostIP),
    VN_COMMAND("%CreateUDPStream%port=0", CreateUDPStream),
    VN_COMMAND("CloseUDPStream%udp_stream", CloseUDPStream),
    VN_COMMAND("SendUDPMsg%udp_stream%dest_ip%dest_port=0", SendUDPMsg),
    VN_COMMAND("%RecvUDPMsg%udp_stream", RecvUDPMsg),
    VN_COMMAND("%UDPStreamIP%udp_stream", UDPStreamIP),
    VN_COMMAND("%UDPStreamPort%udp_stream", UDPStreamPort),
    VN_COMMAND("%UDPMsgIP%udp_stream", UDPMsgIP),
    VN_COMMAND("%UDPMsgPort%udp_stream", UDPMsgPort),
    VN_COMMAND("UDPTimeouts%recv_timeout", UDPTimeouts),
    VN_COMMAND("%OpenTCPStream$server%server_port%local_port=0", OpenTCPStream),
    VN_COMMAND("CloseTCPStream%tcp_stream", CloseTCPStream),
    VN_COMMAND("%CreateTCPServer%port", CreateTCPServer),
    VN_COMMAND("CloseTCPServer%tcp_server", CloseTCPServer),
    VN_COMMAND("%AcceptTCPStream%tcp_server", AcceptTCPStream),
    VN_COMMAND("%TCPStreamIP%tcp_stream", TCPStreamIP),
    VN_COMMAND("%TCPStreamPort%tcp_stream", TCPStreamPort),
    VN_COMMAND("TCPTimeouts%read_millis%accept_millis", TCPTimeouts),
};

}  // namespace

// Hands each entry of the table to the registration callback.
void sockets_link(RegisterSymbol reg) { registerCommands(reg, socketsCommands); }

// Creating the module resets timeouts and host addresses; it always succeeds.
bool sockets_create() { return startSockets(); }

// Destroying the module closes every stream and server a program left open.
void sockets_destroy() { stopSockets(); }
