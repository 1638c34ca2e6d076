// TCP and UDP streams and host lookup. Connections and UDP sockets are streams, so programs read and write
// them with the stream commands; creation failures give 0 and transfer failures show in Eof.
#include <vector>

#include "core/handle_argument.h"
#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "net/ipv4.h"
#include "net/socket_timeouts.h"
#include "net/sockets_commands.h"
#include "net/tcp_server.h"
#include "net/tcp_stream.h"
#include "net/udp_stream.h"
#include "startup/runtime_error.h"

namespace {

// Live streams and servers. The close helpers below remove an object from its table before
// deleting it.
HandleTable<UdpStream> udpTable;
HandleTable<TcpStream> tcpTable;
HandleTable<TcpServer> serverTable;
std::vector<uint32_t> hostAddresses;  // from the last CountHostIPs
// The limits every stream reads through socketTimeouts(). startSockets puts back the defaults:
// 10000 ms for a TCP read, and 0 for accept and UDP receive.
SocketTimeouts timeouts;

UdpStream* udpArgument(int handle) { return handleArgument(udpTable, handle, "UDP Stream does not exist"); }
TcpStream* tcpArgument(int handle) { return handleArgument(tcpTable, handle, "TCP Stream does not exist"); }
TcpServer* serverArgument(int handle) { return handleArgument(serverTable, handle, "TCP Server does not exist"); }

void closeUdp(UdpStream* stream) {
    udpTable.remove(stream);
    delete stream;
}

void closeTcp(TcpStream* stream) {
    tcpTable.remove(stream);
    delete stream;
}

void closeServer(TcpServer* server) {
    // The server's destructor deletes its accepted streams itself, so only their table entries are
    // removed here. Deleting them here as well would free each one twice.
    for (TcpStream* stream : server->accepted()) tcpTable.remove(stream);
    serverTable.remove(server);
    delete server;
}

}  // namespace

SocketTimeouts& socketTimeouts() { return timeouts; }

RtString* DottedIP(int ip) { return newString(dottedText(static_cast<uint32_t>(ip))); }

// Replaces the list from any earlier lookup. HostIP reads from this list, so each lookup changes
// what HostIP returns.
int CountHostIPs(RtString* hostName) {
    hostAddresses = lookupHost(takeString(hostName));
    return static_cast<int>(hostAddresses.size());
}

int HostIP(int hostIndex) {
    // Indices are 1-based. After a lookup that found 3 addresses, indices 1 to 3 are valid, and 0
    // or 4 fall through.
    if (hostIndex >= 1 && static_cast<size_t>(hostIndex) <= hostAddresses.size()) {
        return static_cast<int>(hostAddresses[hostIndex - 1]);
    }
    // Out of range is an error only in debug mode. Otherwise it gives 0.
    if (debugMode) raiseRuntimeError("Host index out of range");
    return 0;
}

int CreateUDPStream(int port) {
    UdpStream* stream = UdpStream::create(port);
    if (stream) udpTable.add(stream);
    return toHandle(stream);
}

void CloseUDPStream(int udpStream) {
    if (UdpStream* stream = udpArgument(udpStream)) closeUdp(stream);
}

void SendUDPMsg(int udpStream, int destIp, int destPort) {
    if (UdpStream* stream = udpArgument(udpStream)) stream->send(static_cast<uint32_t>(destIp), destPort);
}

// Waits for the UDP receive limit, which is 0 unless UDPTimeouts set it, so by default this looks
// once. It gives the sender's address, or 0 when no message came.
int RecvUDPMsg(int udpStream) {
    UdpStream* stream = udpArgument(udpStream);
    return stream ? static_cast<int>(stream->receive(timeouts.udpReceive)) : 0;
}

int UDPStreamIP(int udpStream) {
    UdpStream* stream = udpArgument(udpStream);
    return stream ? static_cast<int>(addressOf(stream->local())) : 0;
}

int UDPStreamPort(int udpStream) {
    UdpStream* stream = udpArgument(udpStream);
    return stream ? portOf(stream->local()) : 0;
}

// Before any message has been received, source_ still holds the stream's own address, so this
// returns that.
int UDPMsgIP(int udpStream) {
    UdpStream* stream = udpArgument(udpStream);
    return stream ? static_cast<int>(addressOf(stream->source())) : 0;
}

int UDPMsgPort(int udpStream) {
    UdpStream* stream = udpArgument(udpStream);
    return stream ? portOf(stream->source()) : 0;
}

void UDPTimeouts(int recvTimeout) { timeouts.udpReceive = recvTimeout; }

int OpenTCPStream(RtString* server, int serverPort, int localPort) {
    TcpStream* stream = TcpStream::open(takeString(server), serverPort, localPort);
    if (stream) tcpTable.add(stream);
    return toHandle(stream);
}

void CloseTCPStream(int tcpStream) {
    if (TcpStream* stream = tcpArgument(tcpStream)) closeTcp(stream);
}

int CreateTCPServer(int port) {
    TcpServer* server = TcpServer::create(port);
    if (server) serverTable.add(server);
    return toHandle(server);
}

void CloseTCPServer(int tcpServer) {
    if (TcpServer* server = serverArgument(tcpServer)) closeServer(server);
}

// Host messages are handled before each accept. A false from pumpMessages ends the program here.
int AcceptTCPStream(int tcpServer) {
    HostRuntime* host = currentHost();
    if (host && !host->pumpMessages()) endProgram();
    TcpServer* server = serverArgument(tcpServer);
    // With the default accept limit of 0, this only looks once for a pending connection.
    TcpStream* stream = server ? server->accept(timeouts.tcpAccept) : nullptr;
    if (stream) tcpTable.add(stream);
    return toHandle(stream);
}

int TCPStreamIP(int tcpStream) {
    TcpStream* stream = tcpArgument(tcpStream);
    return stream ? static_cast<int>(addressOf(stream->remote())) : 0;
}

int TCPStreamPort(int tcpStream) {
    TcpStream* stream = tcpArgument(tcpStream);
    return stream ? portOf(stream->remote()) : 0;
}

// The read limit also bounds each TCP write's wait for room. Each read or write takes it when it
// starts, so a change applies from the next call.
void TCPTimeouts(int readMillis, int acceptMillis) {
    timeouts.tcpRead = readMillis;
    timeouts.tcpAccept = acceptMillis;
}

// Runs when the module is created, so limits and host addresses from an earlier run do not carry
// over.
bool startSockets() {
    timeouts = SocketTimeouts();
    hostAddresses.clear();
    return true;
}

// Accepted streams are in tcpTable too, so the TCP loop deletes them first. Each one leaves its
// server's set through forget, so the servers closed afterwards have no streams left.
void stopSockets() {
    while (UdpStream* stream = udpTable.first()) closeUdp(stream);
    while (TcpStream* stream = tcpTable.first()) closeTcp(stream);
    while (TcpServer* server = serverTable.first()) closeServer(server);
    // Swapping with an empty vector releases the list's memory, which clear() would keep.
    std::vector<uint32_t>().swap(hostAddresses);
}
