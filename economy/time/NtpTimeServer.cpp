/*
 * Asks one NTP server for the current UTC time with a single UDP request per attempt. GetTime
 * copies the process-wide setting under its mutex and passes the copy to Exchange, which resolves
 * the host, sends the request and waits for one reply, all against one deadline. DecodeReply then
 * checks the reply against the random value sent and converts its timestamp. Failures along the
 * way become exceptions that GetTime logs and turns into the year 1 answer, so a changed setting
 * or a retry takes effect only with the next call.
 */
#include "economy/time/NtpTimeServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "foundation/logging/Logger.h"
#include "platform/runtime/TimeSpan.h"

namespace Vesk {

namespace {

// The network deadline is measured on the system's steady clock on purpose: it bounds real
// waiting on sockets and the resolver, which the engine's settable device clock cannot do.
using SteadyClock = std::chrono::steady_clock;

// The mutex guards the four values below it; both limits are in milliseconds.
struct ServerSetting {
    std::mutex mutex;
    std::string host = NtpTimeServer::NtpServer;
    std::uint16_t port = NtpTimeServer::DefaultPort;
    int receiveTimeout = NtpTimeServer::Timeout;
    int attemptLimit = NtpTimeServer::AttemptLimit;
};

// One attempt's view of the setting, taken at its start.
struct AttemptSetting {
    std::string host;
    std::uint16_t port = 0;
    int receiveTimeout = 0;
    int attemptLimit = 0;
};

// Created on first use and never destroyed, so a worker still inside GetTime while the process
// shuts down finds a live mutex.
ServerSetting& Setting() {
    static ServerSetting* setting = new ServerSetting();
    return *setting;
}

class AttemptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an errno value. std::strerror may share one buffer between threads and the exchange
// runs on a worker beside the main thread, so the reentrant form is used: glibc gives the GNU
// variant (returning the text), other C libraries the POSIX one (filling the buffer).
[[maybe_unused]] std::string ErrorTextFrom(const char* text, const char*) { return text; }
[[maybe_unused]] std::string ErrorTextFrom(int status, const char* buffer) {
    return status == 0 ? std::string(buffer) : std::string("unknown error");
}

// The return type of strerror_r, a pointer or an int, selects the matching ErrorTextFrom at
// compile time; the other overload stays unused on that platform.
std::string ErrorText(int error) {
    char buffer[256] = {};
    return ErrorTextFrom(strerror_r(error, buffer, sizeof(buffer)), buffer);
}

// "<what>: <the text of the current errno>", errno read before anything else can change it.
std::string SystemError(const char* what) {
    const int error = errno;
    return std::string(what) + ": " + ErrorText(error);
}

// Built from shifts, so neither the host's byte order nor the alignment of p matters. Bytes 00 00
// 01 02 give 258. Each byte is widened to unsigned first, because shifting a promoted int by 24
// could reach its sign bit.
std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::uint64_t ReadBigEndian64(const std::uint8_t* p) {
    return (std::uint64_t{ReadBigEndian32(p)} << 32) | ReadBigEndian32(p + 4);
}

// Fills from the last byte backwards, lowest bits first: 0x0102 ends up as 01 in p[6] and 02 in
// p[7].
void WriteBigEndian64(std::uint8_t* p, std::uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// Clamped at 0 once the deadline has passed. Part of a millisecond is cut off, so 0.9 ms left also
// counts as 0.
int RemainingMs(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::max<std::int64_t>(left, 0));
}

// getaddrinfo has no time limit of its own, so it runs on a helper thread that is left to finish
// by itself when the deadline passes; the shared state outlives whichever side ends last.
sockaddr_in Resolve(const std::string& host, std::uint16_t port, SteadyClock::time_point deadline) {
    // Shared by the waiting caller and the helper thread; the mutex guards every other member
    // except the condition variable.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int status = 0;
        std::optional<sockaddr_in> address;
    };
    auto lookup = std::make_shared<Lookup>();
    // Everything is captured by value: after a time-out Resolve returns while getaddrinfo may
    // still be running, and a reference to host would then dangle.
    std::thread([lookup, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
        addrinfo* result = nullptr;
        // Given the port as service, getaddrinfo fills in the port of the address in network byte
        // order, so no conversion follows.
        std::string service = std::to_string(port);
        int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        std::optional<sockaddr_in> address;
        if (status == 0) {
            for (addrinfo* entry = result; entry; entry = entry->ai_next) {
                // The first IPv4 entry wins. It is copied out because freeaddrinfo releases the
                // whole list.
                if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                    sockaddr_in found{};
                    std::memcpy(&found, entry->ai_addr, sizeof(found));
                    address = found;
                    break;
                }
            }
            freeaddrinfo(result);
        }
        // Locked only after the slow lookup; holding the mutex during it would keep the waiting
        // side from returning at its deadline.
        std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->address = address;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    // The predicate covers spurious wake-ups and a lookup that finished before the wait began.
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
        throw AttemptError("Host name resolution timed out");
    }
    if (lookup->status != 0) throw AttemptError(std::string("Host name resolution failed: ") + gai_strerror(lookup->status));
    if (!lookup->address) throw AttemptError("Host name has no IPv4 address");
    return *lookup->address;
}

// Owns the descriptor, so every way out of Exchange, throws included, closes it. Copying is
// deleted because two owners would close the same descriptor twice. If the constructor throws, the
// destructor does not run and no invalid descriptor is closed.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {
        if (fd_ < 0) throw AttemptError(SystemError("Cannot open socket"));
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The value goes out as the request's transmit timestamp and must come back in the reply. It is
// never 0, so a reply whose originate field was left empty cannot match.
std::uint64_t RandomTransmit() {
    std::random_device device;
    std::uint64_t value = 0;
    while (value == 0) value = (std::uint64_t{device()} << 32) | device();
    return value;
}

// One deadline covers name resolution and the wait for the reply. With a limit of 5000 ms and a
// receive time-out of 3000 ms, a lookup that takes 4200 ms leaves a wait of about 800 ms.
Engine::DateTime Exchange(const AttemptSetting& setting) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(setting.attemptLimit);
    if (setting.host.empty()) throw AttemptError("No time server configured");
    sockaddr_in address = Resolve(setting.host, setting.port, deadline);

    Socket socket;
    // Connecting a UDP socket sends nothing; it fixes the peer, so the kernel delivers only
    // datagrams from that address and port.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        throw AttemptError(SystemError("Cannot connect"));
    }
    int waitMs = std::min(setting.receiveTimeout, RemainingMs(deadline));
    // Must stop here at 0: a zero SO_RCVTIMEO means no time-out at all, and recv could block
    // forever.
    if (waitMs <= 0) throw AttemptError("Time server did not answer in time");
    timeval timeout{};
    // Split into seconds and microseconds: 2500 ms becomes 2 and 500000.
    timeout.tv_sec = waitMs / 1000;
    timeout.tv_usec = (waitMs % 1000) * 1000;
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0) {
        throw AttemptError(SystemError("Cannot set the receive time-out"));
    }

    std::array<std::uint8_t, NtpTimeServer::PacketSize> request{};
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    const std::uint64_t transmit = RandomTransmit();
    // Bytes 40 to 47 are the transmit timestamp, which a server copies into bytes 24 to 31 of its
    // reply.
    WriteBigEndian64(request.data() + 40, transmit);
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        throw AttemptError(SystemError("Cannot send the request"));
    }

    // Room for a longer reply (extension fields), so that its size is seen rather than cut.
    std::array<std::uint8_t, 512> reply{};
    // Only one datagram is read, so a rejected reply ends the attempt. An empty datagram gives 0
    // rather than an error and is turned down by the size check in DecodeReply.
    ssize_t received = ::recv(socket.fd(), reply.data(), reply.size(), 0);
    if (received < 0) {
        // This is how recv reports that SO_RCVTIMEO ran out.
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw AttemptError("Time server did not answer in time");
        throw AttemptError(SystemError("Cannot receive the reply"));
    }
    std::string problem;
    auto time = NtpTimeServer::DecodeReply(reply.data(), static_cast<std::size_t>(received), transmit, &problem);
    if (!time) throw AttemptError("Rejected reply: " + problem);
    return *time;
}

}  // namespace

// Host and port change under one lock, so no attempt pairs a new host with an old port. An attempt
// already running keeps its copy. An empty host is accepted here and makes each attempt fail
// before any lookup.
void NtpTimeServer::SetServer(std::string host, std::uint16_t port) {
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    setting.host = std::move(host);
    setting.port = port;
}

std::string NtpTimeServer::ServerHost() {
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    return setting.host;
}

std::uint16_t NtpTimeServer::ServerPort() {
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    return setting.port;
}

// The class constants are upper bounds, so the limits can only be shortened from their defaults.
// Both arguments are checked before either is stored, so a throw leaves the setting as it was. The
// receive time-out may exceed the attempt limit; Exchange uses whichever leaves less time.
void NtpTimeServer::SetTimeouts(int receiveTimeout, int attemptLimit) {
    if (receiveTimeout < 1 || receiveTimeout > Timeout) {
        throw std::invalid_argument("NtpTimeServer::SetTimeouts: the receive time-out must be 1 to 3000 ms");
    }
    if (attemptLimit < 1 || attemptLimit > AttemptLimit) {
        throw std::invalid_argument("NtpTimeServer::SetTimeouts: the attempt limit must be 1 to 5000 ms");
    }
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    setting.receiveTimeout = receiveTimeout;
    setting.attemptLimit = attemptLimit;
}

int NtpTimeServer::ReceiveTimeout() {
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    return setting.receiveTimeout;
}

int NtpTimeServer::AttemptTimeLimit() {
    ServerSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    return setting.attemptLimit;
}

Engine::DateTime NtpTimeServer::EarliestTime() { return Engine::DateTime(2024, 1, 1, Engine::DateTimeKind::Utc); }

// The largest time DecodeReply can produce: seconds 0x7FFFFFFF in the following era, 6442450943
// seconds after 1900, with a full fraction cut to 999 ms. The era arithmetic itself sets this
// bound, so no check against it is needed there.
Engine::DateTime NtpTimeServer::LatestTime() {
    return Engine::DateTime(2104, 2, 26, 9, 42, 23, 999, Engine::DateTimeKind::Utc);
}

// Works on the bytes alone, without network or shared state. The first failed check decides the
// text in problem, which may be null and is left untouched on success. Bytes past the first 48 are
// ignored.
std::optional<Engine::DateTime> NtpTimeServer::DecodeReply(const std::uint8_t* data, std::size_t size,
                                                           std::uint64_t requestTransmit, std::string* problem) {
    auto reject = [&](const char* why) -> std::optional<Engine::DateTime> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // Has to come first, since the reads below reach up to byte 47.
    if (!data || size < PacketSize) return reject("shorter than 48 bytes");
    // The first byte packs three fields: 0x24 is leap 0, version 4, mode 4, an acceptable server
    // reply.
    const int leap = data[0] >> 6;
    const int version = (data[0] >> 3) & 0x7;
    const int mode = data[0] & 0x7;
    const int stratum = data[1];
    if (mode != 4) return reject("not a server reply (mode)");
    if (version != 3 && version != 4) return reject("unsupported version");
    if (leap == 3) return reject("server clock not synchronised (leap indicator)");
    // Stratum 0 marks a reply that refuses service, and 16 an unsynchronised server.
    if (stratum < 1 || stratum > 15) return reject("server refused or unsynchronised (stratum)");
    // Ties the reply to this request; a late answer to an earlier attempt carries another random
    // value.
    if (ReadBigEndian64(data + 24) != requestTransmit) return reject("originate timestamp does not match the request");
    const std::uint32_t seconds = ReadBigEndian32(data + 40);
    const std::uint32_t fraction = ReadBigEndian32(data + 44);
    // Without this check a zero timestamp would have its top bit clear, be read as 2036-02-07
    // 06:28:16 and pass the test for the earliest time.
    if (seconds == 0 && fraction == 0) return reject("transmit timestamp is zero");

    // Era 0 ends at 2036-02-07 06:28:16 UTC; a seconds value with the top bit clear is taken as
    // the following era, which keeps 1968-2104 readable.
    std::uint64_t totalSeconds = seconds;
    if ((seconds & 0x80000000u) == 0) totalSeconds += std::uint64_t{1} << 32;
    // The fraction counts units of 1/2^32 second: 0x80000000 gives 500 ms. The product needs 64
    // bits before the shift, and the remainder is cut off, so the result never rounds up into the
    // next second.
    const std::uint64_t milliseconds = totalSeconds * 1000u + (std::uint64_t{fraction} * 1000u >> 32);
    const Engine::DateTime era0(1900, 1, 1, Engine::DateTimeKind::Utc);
    const Engine::DateTime time =
        era0.AddTicks(static_cast<std::int64_t>(milliseconds) * Engine::TimeSpan::TicksPerMillisecond);
    // Seconds with the top bit set start in January 1968, so 1968 to 2023 is readable but refused
    // here.
    if (time < EarliestTime()) return reject("time before 2024-01-01: outside the era window (or wrapped from after 2104)");
    return time;
}

Engine::DateTime NtpTimeServer::GetTime() {
    AttemptSetting attempt;
    {
        // The lock ends with this block, before any network work, so the setters and getters never
        // wait for a running attempt.
        ServerSetting& setting = Setting();
        std::lock_guard lock(setting.mutex);
        attempt = {setting.host, setting.port, setting.receiveTimeout, setting.attemptLimit};
    }
    try {
        return Exchange(attempt);
    } catch (const std::exception& error) {
        // Reports the copied host and port, the ones this attempt really used, even if SetServer
        // has changed them since.
        Logger::Error<NtpTimeServer>("{0}\n  server: {1}:{2}", std::string(error.what()), attempt.host,
                                     static_cast<int>(attempt.port));
    }
    // Zero ticks is 0001-01-01, the "no answer" of ITimeServer. Decoded times start at 2024, so
    // the two cannot be confused.
    return Engine::DateTime(0, Engine::DateTimeKind::Utc);
}

}  // namespace Vesk
