/*
 * Gives the fuzz targets one-time process setup and a way to get mutated save files past their
 * self-checks. The setup helpers keep a function-local static, so the first call does the work and
 * later inputs reuse it. A target prepares the process, writes its input below the scratch folder,
 * and reports a broken property by aborting.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "content/scenes/GameRegistration.h"
#include "economy/storage/BinarySerializer.h"
#include "platform/runtime/Log.h"

namespace Fuzz {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        // The process id keeps fuzzers that run side by side out of each other's files.
        auto path = std::filesystem::temp_directory_path() / ("idle-life-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return path;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Prepare() {
    static const bool once = [] {
        GameRegistration::RegisterAll();
        Engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

std::string WithValidChecks(std::string_view bytes) {
    std::string fixed(bytes);
    constexpr std::size_t header = BinarySerializer::HeaderBytes;
    constexpr std::size_t trailer = BinarySerializer::TrailerBytes;
    // Below this size the subtractions further down would wrap around, as they are unsigned.
    if (fixed.size() < header + trailer) return fixed;
    const auto put = [&](std::size_t at, std::uint32_t value) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) fixed[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The length goes in before the checksum, because the CRC covers everything ahead of the
    // trailer, this field included.
    put(8, static_cast<std::uint32_t>(fixed.size() - header - trailer));
    put(fixed.size() - trailer, BinarySerializer::Crc32(std::string_view(fixed).substr(0, fixed.size() - trailer)));
    return fixed;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace Fuzz
