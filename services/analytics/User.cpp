/*
 * Builds one user on first request and derives the rest from its id: the hash of the id picks both
 * the segment and any random choice. No derived value is stored, so the same id gives the same
 * answers in every run.
 */
#include "services/analytics/User.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/runtime/Format.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"

User& User::Current() {
    if (!current) {
        current.reset(new User());
        Engine::Log::Info(Engine::Format("Current User: {0}, Segment = {1}", current->id, current->Segment()));
    }
    return *current;
}

User::User() : id(FallbackUserID()) {}

std::string User::FallbackUserID() {
    std::string stored = Engine::PlayerPrefs::GetString(FallbackUserIDKey);
    if (stored.empty()) {
        stored = Engine::Guid::New().ToString();
        Engine::PlayerPrefs::SetString(FallbackUserIDKey, stored);
    }
    return stored;
}

std::int32_t User::Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // Unsigned char keeps bytes above 127 from being sign-extended, and the unsigned product wraps
    // by definition.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

// Widened first: the absolute value of the smallest 32-bit number does not fit 32 bits.
std::int64_t User::AbsoluteHash() const { return std::llabs(static_cast<std::int64_t>(Hash(id))); }

std::int32_t User::Segment() const { return static_cast<std::int32_t>(AbsoluteHash() & 1); }

const std::string& User::SegmentName() const { return SegmentNames[static_cast<std::size_t>(Segment())]; }

std::int32_t User::RandomChoice(std::int32_t choices) const {
    if (choices <= 0) throw std::invalid_argument("RandomChoice needs at least one choice");
    // A hash of -7 with three choices gives 7 % 3 = 1; the signed remainder would be -1.
    return static_cast<std::int32_t>(AbsoluteHash() % choices);
}

Engine::OrderedMap<std::string, std::string> User::Properties() const {
    Engine::OrderedMap<std::string, std::string> properties;
    properties["segment"] = SegmentName();
    return properties;
}

// After a reset the next Current() builds a new user, and references taken earlier are no longer
// valid.
const Engine::StaticState User::staticState{"User", [] { current.reset(); }};
