#include "platform/storage/DamagedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <system_error>
#include <vector>

#include <fmt/core.h>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/DeviceClock.h"

namespace Engine {

namespace {

// "20240101T120000Z": sorts as it runs.
std::string UtcStamp() {
    const DateTime now = DeviceClock::UtcNow();
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

// Oldest first: by stamp, then by the number of a copy made in the same second (none is 1; as
// text "-10" would sort before "-2").
std::pair<std::string, unsigned long> Order(const std::string& prefix, const std::filesystem::path& copy) {
    const std::string rest = copy.filename().string().substr(prefix.size());
    const std::size_t dash = rest.find('-');
    unsigned long number = 1;
    if (dash != std::string::npos) number = std::strtoul(rest.c_str() + dash + 1, nullptr, 10);
    return {rest.substr(0, dash), number};
}

std::vector<std::filesystem::path> Copies(const std::filesystem::path& file, const std::string& prefix) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end(),
              [&prefix](const auto& a, const auto& b) { return Order(prefix, a) < Order(prefix, b); });
    return copies;
}

void KeepNewestCopies(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".damaged-";
    const std::vector<std::filesystem::path> copies = Copies(file, prefix);
    std::error_code ec;
    for (std::size_t i = 0; i + DamagedFile::KeptCopies < copies.size(); ++i) std::filesystem::remove(copies[i], ec);
}

}  // namespace

std::filesystem::path DamagedFile::SetAside(const std::filesystem::path& file) {
    const std::string stamp = UtcStamp();
    const std::string base = file.string() + ".damaged-" + stamp;
    // Numbered past the highest copy of the same second still there: the number of a copy
    // already dropped, reused, would sort as older than the copies it joins and be dropped at once.
    const std::string prefix = file.filename().string() + ".damaged-";
    unsigned long last = 0;
    for (const auto& copy : Copies(file, prefix)) {
        if (const auto [copyStamp, number] = Order(prefix, copy); copyStamp == stamp) last = std::max(last, number);
    }
    std::string aside = last == 0 ? base : base + "-" + std::to_string(last + 1);
    std::error_code ec;
    for (unsigned long n = last + 2; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        throw std::system_error(error, std::generic_category(),
                                fmt::format("{}: damaged, and it cannot be set aside as {}", file.string(), aside));
    }
    KeepNewestCopies(file);
    return aside;
}

}  // namespace Engine
