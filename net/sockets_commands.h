// TCP and UDP streams and host lookup as programs call them.
#pragma once

struct RtString;

RtString* DottedIP(int ip);
int CountHostIPs(RtString* hostName);
int HostIP(int hostIndex);
int CreateUDPStream(int port);
void CloseUDPStream(int udpStream);
void SendUDPMsg(int udpStream, int destIp, int destPort);
int RecvUDPMsg(int udpStream);
int UDPStreamIP(int udpStream);
int UDPStreamPort(int udpStream);
int UDPMsgIP(int udpStream);
int UDPMsgPort(int udpStream);
void UDPTimeouts(int recvTimeout);
int OpenTCPStream(RtString* server, int serverPort, int localPort);
void CloseTCPStream(int tcpStream);
int CreateTCPServer(int port);
void CloseTCPServer(int tcpServer);
int AcceptTCPStream(int tcpServer);
int TCPStreamIP(int tcpStream);
int TCPStreamPort(int tcpStream);
void TCPTimeouts(int readMillis, int acceptMillis);

// Default timeouts and no host addresses; stopSockets closes every stream and server.
bool startSockets();
void stopSockets();
