#pragma once
// NtpTimeServer: one SNTP exchange with a time server over UDP (IPv4).
//
// The server is a process-wide setting (SetServer, SetTimeouts), read at the start of each
// attempt; it defaults to the public pool NtpServer on port 123 with the game's time-outs. An
// empty host disables syncing: every attempt then fails at once without touching the network.
//
// One attempt: resolve the host (first IPv4 address of the answer), send a 48-byte client request
// (version 3, mode 3) whose transmit timestamp is a random 64-bit value, and wait for one reply
// with the receive time-out (Timeout, 3,000 ms, by default). The whole attempt, name resolution
// included, is bounded by the attempt limit (AttemptLimit, 5,000 ms, by default), so that nothing
// that waits for the clock can hang on a resolver that never answers. SetTimeouts may shorten
// both (a test server on this machine answers at once or never) but never lengthen them past
// the game's bound.
//
// A reply counts only when it is a well-formed server answer to this request (DecodeReply): at
// least 48 bytes, mode 4 (server), version 3 or 4, leap indicator not 3 (server clock not
// synchronised), stratum 1 to 15 (0 is a "kiss of death" refusal, 16 unsynchronised), a non-zero
// transmit timestamp, and the request's transmit timestamp echoed as the originate timestamp
// (a stray or forged packet does not match). Its time is the transmit timestamp: seconds and
// fraction since 1900-01-01 UTC, to the millisecond (truncated), with the era rollover of
// 2036-02-07 handled (a seconds value with the top bit clear is in the next era), which reads
// 1968-01-20 03:14:08 to 2104-02-26 09:42:23. The seconds field cannot tell a later time from one
// 2^32 seconds earlier (2110 arrives as 1973), so the client accepts only its era window,
// EarliestTime() to LatestTime() (2024-01-01 00:00:00 to 2104-02-26 09:42:23 UTC): a reply before
// it is a server clock that is wrong or past 2104, and is refused. No correction for the network
// delay is made.
//
// GetTime never throws: any failure (no host, resolution failure or time-out, socket error,
// receive time-out, rejected reply) logs one error line with the tag Vesk.NtpTimeServer (the
// problem, a newline, and the server it concerns) and answers 0001-01-01 00:00:00 UTC.
// GetTime runs on the clock synchronisation's worker thread; the setting is guarded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "economy/time/ITimeServer.h"

namespace Vesk {

class NtpTimeServer : public ITimeServer {
public:
    static constexpr const char* NtpServer = "pool.ntp.org";
    static constexpr std::uint16_t DefaultPort = 123;
    // Receive time-out, milliseconds.
    static constexpr int Timeout = 3000;
    // Bound of one whole attempt, milliseconds.
    static constexpr int AttemptLimit = 5000;
    static constexpr std::size_t PacketSize = 48;

    // An empty host: syncing is off.
    bool IsOff() const override { return ServerHost().empty(); }

    static void SetServer(std::string host, std::uint16_t port = DefaultPort);
    static std::string ServerHost();
    static std::uint16_t ServerPort();
    // Milliseconds; each must be at least 1 and at most its default (std::invalid_argument
    // otherwise). SetTimeouts(Timeout, AttemptLimit) restores the game's setting.
    static void SetTimeouts(int receiveTimeout, int attemptLimit);
    static int ReceiveTimeout();
    static int AttemptTimeLimit();

    // The client's era window (UTC), both ends included.
    static Engine::DateTime EarliestTime();
    static Engine::DateTime LatestTime();

    Engine::DateTime GetTime() override;

    // The time of a reply to the request whose transmit timestamp was requestTransmit (as the
    // 64-bit big-endian value of bytes 40 to 47), or none with the reason in *problem.
    static std::optional<Engine::DateTime> DecodeReply(const std::uint8_t* data, std::size_t size,
                                                       std::uint64_t requestTransmit, std::string* problem = nullptr);
};

}  // namespace Vesk
