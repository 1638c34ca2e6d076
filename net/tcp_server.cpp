#include "net/tcp_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/socket_io.h"
#include "net/tcp_stream.h"

TcpServer* TcpServer::create(int port) {
    int socket = openSocket(SOCK_STREAM);
    if (socket < 0) return nullptr;
    // Lets a restarted server take its port back while old connections wait out their close.
    int reuse = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (bindAnyAddress(socket, port) && ::listen(socket, 5) == 0) return new TcpServer(socket);
    closeSocket(socket);
    return nullptr;
}

TcpServer::~TcpServer() {
    while (!accepted_.empty()) delete *accepted_.begin();  // each leaves the set as it goes
    closeSocket(socket_);
}

TcpStream* TcpServer::accept(int milliseconds) {
    if (status_ != 0) return nullptr;
    WaitResult ready = waitForSocket(socket_, POLLIN, milliseconds);
    if (ready == WaitResult::TimedOut) return nullptr;
    int connection = -1;
    if (ready == WaitResult::Ready) {
        do connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        while (connection < 0 && errno == EINTR);
        // A connection that was reset before it was taken is the client's failure, not the server's.
        if (connection < 0 && (errno == ECONNABORTED || errno == EAGAIN)) return nullptr;
    }
    if (connection < 0) {
        status_ = -1;
        return nullptr;
    }
    auto* stream = new TcpStream(connection, this);
    accepted_.insert(stream);
    return stream;
}
