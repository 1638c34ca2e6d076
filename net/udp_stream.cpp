/*
 * A non-blocking UDP socket used as a stream that handles whole datagrams. receive fills in_ with
 * one datagram, which read and avail then drain from readPosition_. write appends to out_ until
 * send transmits it all as one datagram. source_ and destination_ start as the stream's own
 * address. status_ only moves from 0 to -1; after that, reads, writes and transfers do nothing and
 * eof reports -1.
 */
#include "net/udp_stream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/ipv4.h"
#include "net/socket_io.h"

UdpStream* UdpStream::create(int port) {
    // Non-blocking, so recvfrom never waits; all waiting happens in poll inside receive.
    int socket = openSocket(SOCK_DGRAM | SOCK_NONBLOCK);
    if (socket < 0) return nullptr;
    if (!bindAnyAddress(socket, port)) {
        closeSocket(socket);
        return nullptr;
    }
    return new UdpStream(socket, localAddress(socket));
}

UdpStream::UdpStream(int socket, const sockaddr_in& local)
    : socket_(socket), local_(local), source_(local), destination_(local) {}

UdpStream::~UdpStream() { closeSocket(socket_); }

int32_t UdpStream::read(void* buffer, int32_t count) {
    if (status_ != 0 || count <= 0) return 0;
    // Bounded by what is left of the message: with 10 bytes received and 4 already read, a request
    // for 100 copies 6.
    size_t take = std::min(static_cast<size_t>(count), in_.size() - readPosition_);
    if (take > 0) std::memcpy(buffer, in_.data() + readPosition_, take);
    readPosition_ += take;
    return static_cast<int32_t>(take);
}

int32_t UdpStream::write(const void* buffer, int32_t count) {
    if (status_ != 0 || count <= 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Nothing is sent here; writes build up until send.
    out_.insert(out_.end(), bytes, bytes + count);
    return count;
}

int32_t UdpStream::avail() { return status_ != 0 ? 0 : static_cast<int32_t>(in_.size() - readPosition_); }

int32_t UdpStream::eof() {
    if (status_ != 0) return status_;
    // Before any message is received, in_ is empty, so eof is 1 at once.
    return readPosition_ >= in_.size() ? 1 : 0;
}

void UdpStream::send(uint32_t address, int port) {
    if (status_ != 0) return;
    // Port 0 means the stream's own port: a stream on 5000 sending to port 0 goes to port 5000.
    destination_ = socketAddress(address, port != 0 ? port : portOf(local_));
    ssize_t sent;
    do sent = ::sendto(socket_, out_.data(), out_.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&destination_),
                       sizeof destination_);
    while (sent < 0 && errno == EINTR);
    // Anything short of the whole message counts as failure.
    if (sent == static_cast<ssize_t>(out_.size())) out_.clear();
    else status_ = -1;  // what was written stays, unsent
}

uint32_t UdpStream::receive(int milliseconds) {
    if (status_ != 0) return 0;
    Deadline deadline(milliseconds);
    for (;;) {
        WaitResult ready = waitForSocket(socket_, POLLIN, deadline.remaining());
        if (ready == WaitResult::TimedOut) return 0;
        // On a datagram socket FIONREAD gives the size of the next datagram, and the buffer is
        // sized from it.
        int waiting = ready == WaitResult::Ready ? bytesWaiting(socket_) : -1;
        if (waiting < 0) {
            status_ = -1;
            return 0;
        }
        // Capped at the largest UDP payload. A datagram of 0 bytes gives an empty message that
        // still counts as received.
        in_.assign(static_cast<size_t>(std::min(waiting, largestMessage)), 0);
        readPosition_ = 0;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t got = ::recvfrom(socket_, in_.data(), in_.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got >= 0) {
            in_.resize(static_cast<size_t>(got));
            source_ = from;
            return addressOf(from);
        }
        in_.clear();
    }
}
