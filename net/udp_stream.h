// A UDP socket as a stream: reads come from the last message received, writes collect the next message to
// send. Each message is whole: RecvUDPMsg replaces the last one, SendUDPMsg sends what was written.
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <vector>

#include "io/stream.h"

class UdpStream : public Stream {
public:
    // Bound to any local address and the port (0: the system chooses); null when that fails.
    static UdpStream* create(int port);
    ~UdpStream() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override;
    int32_t eof() override;  // the error status, else 1 when the last message is fully read

    // Sends what was written as one datagram to address and port (0: this stream's own port); a message the
    // system refuses, too large for a datagram for one, fails the stream.
    void send(uint32_t address, int port);
    // Waits up to milliseconds for a message and makes it the one read; its sender's address, or 0 when
    // none came (the previous message then stays readable).
    uint32_t receive(int milliseconds);

    const sockaddr_in& local() const { return local_; }
    const sockaddr_in& source() const { return source_; }

    // The largest IPv4 UDP payload.
    static constexpr int32_t largestMessage = 65507;

private:
    UdpStream(int socket, const sockaddr_in& local);

    int socket_;
    int32_t status_ = 0;  // 0 good, -1 after an error
    std::vector<uint8_t> in_;
    size_t readPosition_ = 0;
    std::vector<uint8_t> out_;
    sockaddr_in local_;
    sockaddr_in source_;
    sockaddr_in destination_;
};
