// A listening TCP socket and the connections it accepted that are still open; closing the server closes
// them too.
#pragma once
#include <set>

class TcpStream;

class TcpServer {
public:
    // Listens on any local address and the port; null when the port cannot be had.
    static TcpServer* create(int port);
    ~TcpServer();  // destroys every stream it accepted, then stops listening

    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // The next pending connection, waiting up to milliseconds; null when none came or the server failed.
    TcpStream* accept(int milliseconds);

    // Called by an accepted stream as it is destroyed.
    void forget(TcpStream* stream) { accepted_.erase(stream); }
    const std::set<TcpStream*>& accepted() const { return accepted_; }

private:
    explicit TcpServer(int socket) : socket_(socket) {}

    int socket_;
    int status_ = 0;  // 0 good, -1 after a failed accept
    std::set<TcpStream*> accepted_;
};
