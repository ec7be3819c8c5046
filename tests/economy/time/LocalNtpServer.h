#pragma once
// A one-shot SNTP server on 127.0.0.1 for tests: it answers the first request it receives in the
// chosen way (or not at all) and then stops. Its wait for a request is bounded, so a test that
// never asks cannot hang.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/runtime/DateTime.h"

namespace TimeTests {

enum class Reply { Good, Short, ZeroTransmit, WrongMode, Stratum0, WrongOriginate, Silence };

// The 64-bit timestamp of an instant: seconds since 1900 (modulo the era) and the fraction.
inline std::uint64_t NtpTimestamp(const Engine::DateTime& utc, std::uint32_t fraction = 0) {
    const Engine::DateTime era0(1900, 1, 1, Engine::DateTimeKind::Utc);
    const auto seconds = static_cast<std::uint64_t>((utc - era0).Ticks() / 10'000'000);
    return ((seconds & 0xFFFFFFFFu) << 32) | fraction;
}

inline void Put64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v & 0xFF);
}

// A well-formed server reply to a request whose transmit timestamp was `originate`.
inline std::array<std::uint8_t, 48> ServerPacket(std::uint64_t originate, std::uint64_t transmit) {
    std::array<std::uint8_t, 48> packet{};
    packet[0] = (0 << 6) | (4 << 3) | 4;  // no leap warning, version 4, server
    packet[1] = 2;                        // stratum
    Put64(packet.data() + 24, originate);
    Put64(packet.data() + 40, transmit);
    return packet;
}

class LocalNtpServer {
public:
    LocalNtpServer(Reply reply, Engine::DateTime answer) : reply_(reply), answer_(answer) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval wait{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalNtpServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    LocalNtpServer(const LocalNtpServer&) = delete;
    LocalNtpServer& operator=(const LocalNtpServer&) = delete;

    std::uint16_t port() const { return port_; }
    int requests() const { return requests_.load(); }
    // The first byte of the last request (leap, version and mode).
    int requestHeader() const { return header_.load(); }

private:
    void Serve() {
        std::array<std::uint8_t, 512> request{};
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        ssize_t got = ::recvfrom(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&peer), &length);
        if (got < 48) return;
        ++requests_;
        header_ = request[0];
        std::uint64_t originate = 0;
        for (int i = 40; i < 48; ++i) originate = (originate << 8) | request[i];
        auto packet = ServerPacket(originate, NtpTimestamp(answer_));
        std::size_t size = packet.size();
        switch (reply_) {
            case Reply::Good: break;
            case Reply::Short: size = 47; break;
            case Reply::ZeroTransmit: Put64(packet.data() + 40, 0); break;
            case Reply::WrongMode: packet[0] = (4 << 3) | 3; break;
            case Reply::Stratum0: packet[1] = 0; break;
            case Reply::WrongOriginate: Put64(packet.data() + 24, originate ^ 1); break;
            case Reply::Silence: return;
        }
        ::sendto(fd_, packet.data(), size, 0, reinterpret_cast<sockaddr*>(&peer), length);
    }

    Reply reply_;
    Engine::DateTime answer_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<int> header_{0};
    std::thread thread_;
};

}  // namespace TimeTests
