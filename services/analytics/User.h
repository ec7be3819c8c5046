#pragma once
// User: the anonymous identity of this installation, one per process (Current()).
// - ID: FallbackUserID(), the preference "__FallbackUserID__"; when missing or empty a new random
//   GUID (36 lower-case characters with hyphens) is stored there (not flushed: the next flush of
//   the preference store keeps it, so the id is the same at every later launch).
// - Segment: the lowest bit of the absolute 32-bit FNV-1a hash of the id (0 or 1), SegmentName
//   its name in SegmentNames; RandomChoice(choices) is that absolute hash modulo choices.
// - Properties: {"segment": SegmentName}.
// Creation logs "Current User: {0}, Segment = {1}". Only the attribution client reads the id.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/GlobalState.h"
#include "platform/runtime/OrderedMap.h"

class User {
public:
    static constexpr std::string_view FallbackUserIDKey = "__FallbackUserID__";
    static inline const std::array<std::string, 4> SegmentNames{"Crown", "Stars", "Easy", "Very Hard"};
    static constexpr std::int32_t SegmentCount = 2;

    static User& Current();
    static std::string FallbackUserID();
    // FNV-1a over the text's bytes, as a signed 32-bit value.
    static std::int32_t Hash(std::string_view text);

    const std::string& ID() const { return id; }
    std::int32_t Segment() const;
    const std::string& SegmentName() const;
    std::int32_t RandomChoice(std::int32_t choices) const;
    Engine::OrderedMap<std::string, std::string> Properties() const;

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    User();
    std::int64_t AbsoluteHash() const;

    std::string id;
    static inline std::unique_ptr<User> current;
};
