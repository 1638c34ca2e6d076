/*
 * A connected TCP socket as a stream, either opened by the program or accepted by a TcpServer.
 * Reads and writes loop until the whole count has moved. Each call waits with poll against one
 * Deadline built from the process-wide read limit, so the limit bounds the whole call rather than
 * each chunk. All four stream methods share status_: once it becomes 1 (peer closed) or -1
 * (error), read, write and avail return 0 and eof returns it. An accepted stream keeps its server
 * and leaves the server's set when destroyed.
 */
#include "net/tcp_stream.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/ipv4.h"
#include "net/socket_io.h"
#include "net/socket_timeouts.h"
#include "net/tcp_server.h"

TcpStream* TcpStream::open(const std::string& server, int port, int localPort) {
    // Only the first address found is tried; if that connect fails, the others are not.
    std::vector<uint32_t> addresses = lookupHost(server);
    if (addresses.empty()) return nullptr;
    int socket = openSocket(SOCK_STREAM);
    if (socket < 0) return nullptr;
    sockaddr_in target = socketAddress(addresses.front(), port);
    int connected;
    // Binds only when a local port was asked for; otherwise connect picks one.
    if (localPort == 0 || bindAnyAddress(socket, localPort)) {
        do connected = ::connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof target);
        while (connected != 0 && errno == EINTR);
        if (connected == 0) return new TcpStream(socket, nullptr);
    }
    closeSocket(socket);
    return nullptr;
}

// The peer address is read once here, so remote() still answers after the connection breaks.
TcpStream::TcpStream(int socket, TcpServer* owner) : socket_(socket), owner_(owner), remote_(peerAddress(socket)) {}

TcpStream::~TcpStream() {
    if (owner_) owner_->forget(this);
    closeSocket(socket_);
}

int32_t TcpStream::read(void* buffer, int32_t count) {
    if (status_ != 0 || count <= 0) return 0;
    Deadline deadline(socketTimeouts().tcpRead);
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // Waiting before each recv keeps the call within the deadline. Running out of time counts
        // as an error, not an end, and fails the stream.
        if (waitForSocket(socket_, POLLIN, deadline.remaining()) != WaitResult::Ready) {
            status_ = -1;
            break;
        }
        long got = receiveSome(socket_, bytes + done, static_cast<size_t>(count - done));
        if (got <= 0) {
            // recv giving 0 means the peer closed, which sets status 1. Bytes already read are
            // still returned: asking for 100 when the peer sent 40 and closed gives 40.
            status_ = got == 0 ? 1 : -1;
            break;
        }
        done += static_cast<int32_t>(got);
    }
    return done;
}

// Everything is sent, waiting for room as long as the read timeout allows: a peer that stops reading
// cannot hold the program longer than that.
int32_t TcpStream::write(const void* buffer, int32_t count) {
    if (status_ != 0 || count <= 0) return 0;
    Deadline deadline(socketTimeouts().tcpRead);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (waitForSocket(socket_, POLLOUT, deadline.remaining()) != WaitResult::Ready) {
            status_ = -1;
            break;
        }
        long put = sendSome(socket_, bytes + done, static_cast<size_t>(count - done));
        // sendSome never blocks, so a full send buffer gives EAGAIN even after POLLOUT. That case
        // waits again instead of failing.
        if (put < 0 && errno == EAGAIN) continue;
        if (put <= 0) {
            status_ = -1;
            break;
        }
        done += static_cast<int32_t>(put);
    }
    return done;
}

int32_t TcpStream::avail() {
    if (status_ != 0) return 0;
    int waiting = bytesWaiting(socket_);
    if (waiting >= 0) return waiting;
    status_ = -1;
    return 0;
}

// Readable with nothing waiting means the peer closed (a byte peeked is 0) or the connection broke.
int32_t TcpStream::eof() {
    if (status_ != 0) return status_;
    // Looks once without waiting, so eof never blocks.
    WaitResult ready = waitForSocket(socket_, POLLIN, 0);
    if (ready == WaitResult::TimedOut) return 0;
    if (ready == WaitResult::Failed) return status_ = -1;
    uint8_t peeked;
    // Peeking leaves the byte for the next read. When data is waiting, got is 1 and the status
    // stays 0.
    long got = receiveSome(socket_, &peeked, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0) status_ = 1;
    else if (got < 0 && errno != EAGAIN) status_ = -1;
    return status_;
}
