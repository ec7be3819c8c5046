/*
 * Writes random values through the secured preference functions, reads them back and logs an error
 * for each difference, and separately times two cryptors on one random buffer. The outcome appears
 * only in the log; neither method returns a result or stops at a mismatch. The round trips use
 * fixed keys such as "a_int" and do not remove them, so the last values stay in the preferences.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "economy/settings/Cryptor.h"
#include "economy/settings/Settings.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/storage/PlayerPrefs.h"

namespace Vesk {

namespace {

constexpr int kRounds = 10000;

template <class T, class Set, class Get>
void RoundTrip(const char* key, T value, Set set, Get get) {
    set(key, value);
    // T{} is the default handed to the getter, so a getter that falls back to it is noticed unless
    // the random value happens to be zero.
    const T back = get(key, T{});
    if (back != value) Engine::Log::Error(Engine::Format("{0} {1} vs {2}", key, value, back));
}

}  // namespace

void Settings::TestSecuredPrefs() {
    std::mt19937_64 random(std::random_device{}());
    SecuredPrefsSetBool("a_bool", true);
    // The default is the opposite of the stored value, so falling back to it counts as a failure.
    if (!SecuredPrefsGetBool("a_bool", false)) Engine::Log::Error("a_bool");

    std::uniform_int_distribution<std::int32_t> ints(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<std::int64_t> longs(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    // The whole range as a fraction of the largest value, so that the span itself never overflows.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> million(-1000000.0, 1000000.0);
    for (int i = 0; i < kRounds; ++i) {
        RoundTrip("a_int", ints(random), &SecuredPrefsSetInt, &SecuredPrefsGetInt);
        // A factor between -1 and 1 times the largest float stays finite. A NaN would compare as
        // different even after a correct round trip.
        RoundTrip("a_float", static_cast<float>(unit(random)) * std::numeric_limits<float>::max(), &SecuredPrefsSetFloat, &SecuredPrefsGetFloat);
        RoundTrip("a_long", longs(random), &SecuredPrefsSetLong, &SecuredPrefsGetLong);
        RoundTrip("a_double", unit(random) * std::numeric_limits<double>::max(), &SecuredPrefsSetDouble, &SecuredPrefsGetDouble);
        const std::string text = Engine::FormatNumber(million(random), "0.00000000");
        SecuredPrefsSetString("a_string", text);
        const std::string back = SecuredPrefsGetString("a_string", std::string()).value_or(std::string());
        if (back != text) Engine::Log::Error(Engine::Format("{0} {1} vs {2}", "a_string", text, back));
    }
    Engine::PlayerPrefs::Flush();
    // Logged after mismatches too: it marks the end of the run, not its success.
    Engine::Log::Info("Finish Testing");
}

void Settings::PerformanceTests() {
    constexpr const char* kTestKey = "Perf0Test1Key2AB";
    std::mt19937 random(std::random_device{}());
    // The standard does not define uniform_int_distribution for 8-bit types, so the bytes are
    // drawn as int and narrowed.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> data(100);
    for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(byte(random));
    const StandardCryptor standard(kTestKey);
    const SimpleCryptor simple(kTestKey);
    const std::pair<const char*, const AbstractCryptor*> cryptors[] = {{"Standard", &standard}, {"Simple", &simple}};
    for (const auto& [name, cryptor] : cryptors) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t sink = 0;
        for (int i = 0; i < kRounds; ++i) sink += cryptor->Encrypt(data).size();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Counts units of 100 nanoseconds: 2 ms is 2,000,000 ns and gives 20,000.
        const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
        const double seconds = std::chrono::duration<double>(elapsed).count();
        static_cast<void>(sink);
        Engine::Log::Info(Engine::Format("{0}: {1}/{2}", name, static_cast<std::int64_t>(ticks), seconds));
    }
}

}  // namespace Vesk
