// The process-wide waiting limits of the socket commands, in milliseconds; 0 means look once, never wait.
#pragma once

struct SocketTimeouts {
    int tcpRead = 10000;   // each read of a TCP stream, and each write waiting for room to send
    int tcpAccept = 0;     // AcceptTCPStream
    int udpReceive = 0;    // RecvUDPMsg
};

SocketTimeouts& socketTimeouts();
