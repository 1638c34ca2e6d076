/*
 * Thin wrappers over the POSIX socket calls that the TCP and UDP streams and the TCP server build
 * on. poll, recv and send are retried when a signal interrupts them, so callers only see real
 * results or real errors. waitForSocket takes its poll timeout from a Deadline on every pass, so
 * retries after a signal never stretch the total wait beyond the limit first given. Address
 * queries return a zero address instead of reporting their failure.
 */
#include "net/socket_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/ipv4.h"

int openSocket(int type) { return ::socket(AF_INET, type | SOCK_CLOEXEC, 0); }

bool bindAnyAddress(int socket, int port) {
    sockaddr_in address = socketAddress(INADDR_ANY, port);
    return ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// Linux never lingers on close unless asked to, so a socket in error is dropped at once like any other.
void closeSocket(int socket) { ::close(socket); }

sockaddr_in localAddress(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return socketAddress(0, 0);
    return address;
}

sockaddr_in peerAddress(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return socketAddress(0, 0);
    return address;
}

int bytesWaiting(int socket) {
    int count = 0;
    // FIONREAD stores the count through the pointer; a failed ioctl gives -1, which callers treat
    // as an error, never as a size.
    return ioctl(socket, FIONREAD, &count) == 0 ? count : -1;
}

WaitResult waitForSocket(int socket, short events, int milliseconds) {
    Deadline deadline(milliseconds);
    for (;;) {
        pollfd watched{socket, events, 0};
        int ready = poll(&watched, 1, deadline.remaining());
        // POLLNVAL means the descriptor is not open, so it counts as a failure. Other conditions
        // such as POLLERR or POLLHUP count as Ready, and the read or write that follows reports
        // them itself.
        if (ready > 0) return (watched.revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Ready;
        if (ready == 0) return WaitResult::TimedOut;
        // Interrupted by a signal: poll again with only the time the deadline still leaves.
        if (errno != EINTR) return WaitResult::Failed;
    }
}

// A zero or negative timeout clears waits_, so remaining() always gives 0 and each poll only looks
// once.
Deadline::Deadline(int milliseconds)
    : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0)),
      waits_(milliseconds > 0) {}

int Deadline::remaining() const {
    if (!waits_) return 0;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    // Rounded down to whole milliseconds: with 0.7 ms left this gives 0, which makes the last poll
    // a single look.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

long receiveSome(int socket, void* buffer, size_t count, int flags) {
    ssize_t got;
    do got = ::recv(socket, buffer, count, flags);
    while (got < 0 && errno == EINTR);
    return got;
}

long sendSome(int socket, const void* buffer, size_t count) {
    ssize_t put;
    do put = ::send(socket, buffer, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (put < 0 && errno == EINTR);
    return put;
}
