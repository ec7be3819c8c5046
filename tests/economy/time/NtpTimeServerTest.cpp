/*
 * Checks how a 48-byte time server reply is turned into a UTC time or refused, and how a whole
 * request over UDP behaves. The decoding tests build a packet in memory, vary or spoil it and hand
 * it to DecodeReply, with no socket involved. The exchange tests start a LocalNtpServer on a free
 * loopback port, point the client at it with SetServer and then call GetTime. Host, port and
 * timeouts are static settings of the client, so the fixture puts the defaults back after each
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "economy/time/NtpTimeServer.h"
#include "tests/economy/time/LocalNtpServer.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using TimeTests::NtpTimestamp;
using TimeTests::Reply;
using Vesk::NtpTimeServer;

// Plays the transmit timestamp of the request. A reply has to carry it back in bytes 24 to 31,
// highest byte first, so byte 31 holds 0xEF and flipping its lowest bit gives 0xEE, which no
// longer matches.
constexpr std::uint64_t kRequest = 0x0123456789ABCDEFull;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

// Each refused case starts from an acceptable packet and spoils one thing, so the reported problem
// must name that very check. The first byte packs leap, version and mode: (3 << 6) | (4 << 3) | 4
// is 0xE4, a version 4 server whose clock is unsynchronised.
TEST(NtpReplyDecoding, AcceptsOnlyAWellFormedServerAnswerToThisRequest) {
    struct Case {
        const char* what;
        void (*damage)(std::array<std::uint8_t, 48>&);
        // Given to DecodeReply as the received length. The array itself stays 48 bytes long, so
        // the case with 47 exercises the length check alone.
        std::size_t size;
        const char* problem;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"good version 4", [](auto&) {}, 48, nullptr},
        {"good version 3", [](auto& p) { p[0] = (3 << 3) | 4; }, 48, nullptr},
        {"leap warning is still a time", [](auto& p) { p[0] = (1 << 6) | (4 << 3) | 4; }, 48, nullptr},
        {"short", [](auto&) {}, 47, "shorter than 48 bytes"},
        {"client mode", [](auto& p) { p[0] = (4 << 3) | 3; }, 48, "mode"},
        {"broadcast mode", [](auto& p) { p[0] = (4 << 3) | 5; }, 48, "mode"},
        {"version 2", [](auto& p) { p[0] = (2 << 3) | 4; }, 48, "version"},
        {"unsynchronised clock", [](auto& p) { p[0] = (3 << 6) | (4 << 3) | 4; }, 48, "leap indicator"},
        {"kiss of death", [](auto& p) { p[1] = 0; }, 48, "stratum"},
        {"stratum 16", [](auto& p) { p[1] = 16; }, 48, "stratum"},
        {"zero transmit", [](auto& p) { std::fill(p.begin() + 40, p.end(), 0); }, 48, "transmit timestamp is zero"},
        {"not our request", [](auto& p) { p[31] ^= 1; }, 48, "originate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that no damage carries over into the next one.
        auto packet = TimeTests::ServerPacket(kRequest, NtpTimestamp(Utc(2024, 5, 6, 7, 8, 9)));
        c.damage(packet);
        std::string problem;
        auto time = NtpTimeServer::DecodeReply(packet.data(), c.size, kRequest, &problem);
        if (c.problem) {
            EXPECT_FALSE(time.has_value());
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else {
            ASSERT_TRUE(time.has_value()) << problem;
            EXPECT_EQ(*time, Utc(2024, 5, 6, 7, 8, 9));
        }
    }
}

// A fraction counts units of 1/2^32 s, so 0x80000000 is half a second and must read as 500 ms. The
// seconds field does not tell its era: 2036-02-07 06:28:17 is sent as 1, and the decoder must
// place it in 2036 and not in 1900.
TEST(NtpReplyDecoding, ReadsTheFractionToTheMillisecondAndBothEras) {
    struct Case {
        DateTime instant;
        std::uint32_t fraction;
        DateTime expected;
    };
    const std::vector<Case> cases = {
        {Utc(2024, 1, 1), 0x80000000u, Utc(2024, 1, 1, 0, 0, 0, 500)},
        // 0.9999 s truncates to 999 ms, never rounds up into the next second.
        {Utc(2030, 6, 1, 12), 0xFFFFFFFFu, Utc(2030, 6, 1, 12, 0, 0, 999)},
        {Utc(2036, 2, 7, 6, 28, 15), 0, Utc(2036, 2, 7, 6, 28, 15)},  // last second of era 0
        // The seconds field wraps to 0 at 06:28:16, whose all-zero timestamp means "no time".
        {Utc(2036, 2, 7, 6, 28, 17), 0, Utc(2036, 2, 7, 6, 28, 17)},
        {Utc(2040, 3, 4, 5, 6, 7), 0, Utc(2040, 3, 4, 5, 6, 7)},
        {Utc(2104, 2, 26, 9, 42, 23), 0, Utc(2104, 2, 26, 9, 42, 23)},  // the last second read
        {Utc(2050, 1, 1), 1, Utc(2050, 1, 1)},  // a non-zero fraction alone is a valid timestamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant.ToString("o"));
        auto packet = TimeTests::ServerPacket(kRequest, NtpTimestamp(c.instant, c.fraction));
        // The problem argument is left out here, so this also covers callers that do not want the
        // reason.
        auto time = NtpTimeServer::DecodeReply(packet.data(), packet.size(), kRequest);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(*time, c.expected) << time->ToString("o");
    }
}

// 2104-02-26 09:42:23 is sent as 0x7FFFFFFF. One second later the field is 0x80000000, which is
// equally 1968-01-20 03:14:08, and that reading lies before the earliest time allowed.
TEST(NtpReplyDecoding, TimesOutsideTheEraWindowAreRefused) {
    struct Case {
        DateTime instant;  // what the server's clock says; the wire keeps its seconds modulo 2^32
        bool accepted;
    };
    const std::vector<Case> cases = {
        {Utc(2110, 1, 1), false},                // arrives as 1973
        {Utc(2104, 2, 26, 9, 42, 24), false},    // arrives as 1968-01-20, the first second of the wrap
        {Utc(2023, 12, 31, 23, 59, 59), false},  // a server clock set back before this client
        {Utc(1973, 12, 24), false},
        {Utc(2024, 1, 1), true},
        {Utc(2104, 2, 26, 9, 42, 23), true},
    };
    EXPECT_EQ(NtpTimeServer::EarliestTime(), Utc(2024, 1, 1));
    // The bound includes the last millisecond of its second, because a reply may carry a fraction
    // on top of the last valid seconds value.
    EXPECT_EQ(NtpTimeServer::LatestTime(), Utc(2104, 2, 26, 9, 42, 23, 999));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant.ToString("o"));
        auto packet = TimeTests::ServerPacket(kRequest, NtpTimestamp(c.instant));
        std::string problem;
        auto time = NtpTimeServer::DecodeReply(packet.data(), packet.size(), kRequest, &problem);
        if (c.accepted) {
            ASSERT_TRUE(time.has_value()) << problem;
            EXPECT_EQ(*time, c.instant);
        } else {
            // Shows the time that was accepted by mistake; testing the optional first avoids
            // reading an empty one when the reply was refused.
            EXPECT_FALSE(time.has_value()) << (time ? time->ToString("o") : std::string());
            EXPECT_NE(problem.find("era window"), std::string::npos) << problem;
        }
    }
}

class NtpExchange : public ::testing::Test {
protected:
    // The settings are shared by the whole process. Left alone, a dead loopback port or a 150 ms
    // wait would leak into whichever test runs next.
    void TearDown() override {
        NtpTimeServer::SetServer(NtpTimeServer::NtpServer, NtpTimeServer::DefaultPort);
        NtpTimeServer::SetTimeouts(NtpTimeServer::Timeout, NtpTimeServer::AttemptLimit);
    }
    TestSupport::LogCapture logs;
};

TEST_F(NtpExchange, GetsTheTimeFromALocalServer) {
    TimeTests::LocalNtpServer server(Reply::Good, Utc(2031, 7, 8, 9, 10, 11));
    NtpTimeServer::SetServer("127.0.0.1", server.port());
    EXPECT_EQ(NtpTimeServer().GetTime(), Utc(2031, 7, 8, 9, 10, 11));
    // LocalNtpServer counts the request before it sends its reply, so the count is already up to
    // date once GetTime has returned the answer.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(server.requestHeader(), 0x1B) << "version 3, client mode";
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}

// GetTime reports failure by its return value, a default DateTime, and by a single error line that
// names the cause and the host and port asked.
TEST_F(NtpExchange, EveryBadOrMissingAnswerIsOneErrorLineAndNoTime) {
    struct Case {
        Reply reply;
        DateTime answer;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {Reply::Short, Utc(2031, 1, 1), "shorter than 48 bytes"},
        {Reply::ZeroTransmit, Utc(2031, 1, 1), "transmit timestamp is zero"},
        {Reply::WrongMode, Utc(2031, 1, 1), "mode"},
        {Reply::Stratum0, Utc(2031, 1, 1), "stratum"},
        {Reply::WrongOriginate, Utc(2031, 1, 1), "originate"},
        {Reply::Good, Utc(2110, 6, 1), "era window"},
        {Reply::Silence, Utc(2031, 1, 1), "did not answer in time"},
    };
    // A server on this machine answers at once or never: a short wait is enough.
    NtpTimeServer::SetTimeouts(150, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        TestSupport::LogCapture capture;
        // A server answers one request only, so each case needs its own, and SetServer must follow
        // with the new port. For Silence the socket stays open until the destructor runs, so the
        // client meets a timeout and not a refused port.
        TimeTests::LocalNtpServer server(c.reply, c.answer);
        NtpTimeServer::SetServer("127.0.0.1", server.port());
        DateTime time = NtpTimeServer().GetTime();
        EXPECT_EQ(time, DateTime());
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[Vesk.NtpTimeServer] "));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, c.problem));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "127.0.0.1:" + std::to_string(server.port())));
    }
}

TEST_F(NtpExchange, TimeOutsMayBeShortenedButNotLengthenedPastTheGamesBound) {
    EXPECT_EQ(NtpTimeServer::ReceiveTimeout(), 3000);
    EXPECT_EQ(NtpTimeServer::AttemptTimeLimit(), 5000);
    // 3001 and 5001 are each one past their bound while the other argument is valid, so either
    // limit has to be checked by itself. Zero is refused for both as well.
    EXPECT_THROW(NtpTimeServer::SetTimeouts(3001, 5000), std::invalid_argument);
    EXPECT_THROW(NtpTimeServer::SetTimeouts(3000, 5001), std::invalid_argument);
    EXPECT_THROW(NtpTimeServer::SetTimeouts(0, 5000), std::invalid_argument);
    EXPECT_THROW(NtpTimeServer::SetTimeouts(3000, 0), std::invalid_argument);
    EXPECT_EQ(NtpTimeServer::ReceiveTimeout(), 3000) << "a refused setting changes nothing";

    NtpTimeServer::SetTimeouts(100, 400);
    EXPECT_EQ(NtpTimeServer::ReceiveTimeout(), 100);
    EXPECT_EQ(NtpTimeServer::AttemptTimeLimit(), 400);
}

TEST_F(NtpExchange, AnEmptyHostDisablesSyncingWithoutTouchingTheNetwork) {
    NtpTimeServer::SetServer("");
    EXPECT_EQ(NtpTimeServer().GetTime(), DateTime());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "No time server configured"));
}

TEST_F(NtpExchange, ARefusedPortIsAFailedAttempt) {
    // Bind and release a port so that nothing listens on it: the refusal comes back at once.
    std::uint16_t port = 0;
    {
        TimeTests::LocalNtpServer placeholder(Reply::Silence, Utc(2031, 1, 1));
        port = placeholder.port();
    }
    NtpTimeServer::SetServer("127.0.0.1", port);
    // The placeholder's destructor has closed the socket by now, so this request goes to a port
    // without a listener. It must cost one error line, the same as any other failed attempt.
    EXPECT_EQ(NtpTimeServer().GetTime(), DateTime());
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
