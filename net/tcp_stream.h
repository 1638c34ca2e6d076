// A TCP connection as a stream. Every wait on it is bounded by the read timeout; a read that times out, or
// any transfer error, leaves the stream in the error state for good, and a peer's close is the end (1).
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "io/stream.h"

class TcpServer;

class TcpStream : public Stream {
public:
    // Connects to server (a dotted address or a name) and port, from local_port when it is non-zero; null
    // when the name does not resolve or the connection cannot be made.
    static TcpStream* open(const std::string& server, int port, int localPort);
    // Takes over a connection accepted by owner.
    TcpStream(int socket, TcpServer* owner);
    ~TcpStream() override;  // leaves its owner's set and closes the connection

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override;
    int32_t eof() override;  // 0 good, 1 closed by the peer, -1 after an error

    const sockaddr_in& remote() const { return remote_; }

private:
    int socket_;
    TcpServer* owner_;
    int32_t status_ = 0;
    sockaddr_in remote_;
};
