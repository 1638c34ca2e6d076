// The small set of socket operations the streams share: opening and binding, addresses, waiting with a
// time limit, and reads and writes that neither raise SIGPIPE nor stop early for a signal.
#pragma once
#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

// An IPv4 socket of the type (SOCK_DGRAM, SOCK_STREAM), closed on exec; -1 on failure.
int openSocket(int type);
// Binds to any local address and the port (0: the system chooses); false on failure.
bool bindAnyAddress(int socket, int port);
void closeSocket(int socket);

// The socket's own address, or its peer's; zero address and port when it cannot be had.
sockaddr_in localAddress(int socket);
sockaddr_in peerAddress(int socket);

// Bytes waiting to be read (for a datagram socket: the size of the next datagram); -1 on error.
int bytesWaiting(int socket);

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until the socket is ready for events (POLLIN, POLLOUT) for at most milliseconds; 0 looks once.
WaitResult waitForSocket(int socket, short events, int milliseconds);

// A point in time a timeout allows waiting until; a timeout of 0 allows no waiting at all.
class Deadline {
public:
    explicit Deadline(int milliseconds);
    int remaining() const;  // milliseconds left, 0 once passed

private:
    std::chrono::steady_clock::time_point end_;
    bool waits_;
};

// recv and send that retry after a signal; send never waits and never raises SIGPIPE. -1 on error, as the
// system calls.
long receiveSome(int socket, void* buffer, size_t count, int flags = 0);
long sendSome(int socket, const void* buffer, size_t count);
