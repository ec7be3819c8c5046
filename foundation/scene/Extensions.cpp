/*
 * Converts vectors to and from bar-separated text, tests types for being numeric, and runs
 * callbacks after a wait counted in frames or seconds. The vector readers share ReadComponents,
 * which fills a float array, and fall back to a default vector when it reports too few parts. The
 * timed calls wrap the bare routines and start them on the host; both forms end in Run, which
 * skips an empty callback.
 */
#include "foundation/scene/Extensions.h"

#include <cstdint>
#include <vector>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

namespace {

// The components of a vector text, or none when it has fewer than `count` parts.
bool ReadComponents(std::string_view s, int count, float* out) {
    // "1|2.5|-0.1" gives parts starting at 0, 2 and 6. Empty text still yields one empty part,
    // which falls short of the two or more components the callers ask for.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = s.find('|', start);
        parts.push_back(s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (static_cast<int>(parts.size()) < count) return false;
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        out[i] = Engine::TryParseFloat(parts[static_cast<std::size_t>(i)], value) ? value : 0.0f;
    }
    return true;
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

std::string Extensions::ToSerializeString(const Engine::Vector2& v) { return Engine::Format("{0}|{1}", v.x, v.y); }

std::string Extensions::ToSerializeString(const Engine::Vector3& v) {
    return Engine::Format("{0}|{1}|{2}", v.x, v.y, v.z);
}

std::string Extensions::ToSerializeString(const Engine::Vector4& v) {
    return Engine::Format("{0}|{1}|{2}|{3}", v.x, v.y, v.z, v.w);
}

Engine::Vector2 Extensions::ToVector2(std::string_view s) {
    float c[2] = {};
    if (!ReadComponents(s, 2, c)) return {};
    return {c[0], c[1]};
}

Engine::Vector3 Extensions::ToVector3(std::string_view s) {
    float c[3] = {};
    if (!ReadComponents(s, 3, c)) return {};
    return {c[0], c[1], c[2]};
}

Engine::Vector4 Extensions::ToVector4(std::string_view s) {
    float c[4] = {};
    if (!ReadComponents(s, 4, c)) return {};
    return {c[0], c[1], c[2], c[3]};
}

bool Extensions::IsNumericType(std::type_index type) {
    // std::int64_t is long on some platforms, and long long is then a distinct type, so both are
    // listed. bool and plain char match no entry.
    static const std::type_index numeric[] = {
        typeid(std::int8_t),  typeid(std::uint8_t),  typeid(std::int16_t), typeid(std::uint16_t),
        typeid(std::int32_t), typeid(std::uint32_t), typeid(std::int64_t), typeid(std::uint64_t),
        typeid(long long),    typeid(unsigned long long), typeid(float),   typeid(double),
        typeid(Engine::Decimal),
    };
    for (const auto& candidate : numeric) {
        if (candidate == type) return true;
    }
    return false;
}

// The action is held by value, because the routine outlives the call that created it and a
// reference could dangle.
Engine::Routine Extensions::IWaitForFrames(int frames, std::function<void()> action) {
    // A count of 3 waits three times before the action; 0 or less does not wait at all.
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
    Run(action);
}

Engine::Routine Extensions::IWaitForNextFrame(std::function<void()> action) {
    co_await Engine::NextFrame{};
    Run(action);
}

Engine::Routine Extensions::IWaitForEndOfFrame(std::function<void()> action) {
    co_await Engine::WaitForEndOfFrame{};
    Run(action);
}

Engine::Routine Extensions::IDaylay(float delay, std::function<void()> action, bool realtime) {
    if (realtime) {
        co_await Engine::WaitForSecondsRealtime(delay);
    } else {
        co_await Engine::WaitForSeconds(delay);
    }
    Run(action);
}

Engine::RoutineHandle Extensions::WaitForFrames(Engine::Behaviour* host, int frames, std::function<void()> action) {
    if (frames <= 0) {
        // host is not touched on this path; it is needed only when a routine has to be started.
        Run(action);
        return {};
    }
    return host->StartCoroutine(IWaitForFrames(frames, std::move(action)));
}

Engine::RoutineHandle Extensions::WaitForNextFrame(Engine::Behaviour* host, std::function<void()> action) {
    return host->StartCoroutine(IWaitForNextFrame(std::move(action)));
}

Engine::RoutineHandle Extensions::WaitForEndOfFrame(Engine::Behaviour* host, std::function<void()> action) {
    return host->StartCoroutine(IWaitForEndOfFrame(std::move(action)));
}

Engine::RoutineHandle Extensions::Delay(Engine::Behaviour* host, float delay, std::function<void()> action,
                                        bool realtime) {
    return host->StartCoroutine(IDaylay(delay, std::move(action), realtime));
}

std::optional<std::string> Extensions::GetResponseBody(const Engine::Net::HttpRequest& request) {
    if (!request.isDone()) return std::nullopt;
    std::string body = request.body();
    // An empty answer and an unfinished request both come back as none, so a caller that must tell
    // them apart has to ask isDone itself.
    if (body.empty()) return std::nullopt;
    return body;
}

Engine::Vector3 Extensions::AverageNormal(const Engine::Physics::Collision& collison) {
    // Normalising makes dividing by the contact count needless: (1, 0, 0) and (0, 1, 0) sum to (1,
    // 1, 0) and give about (0.71, 0.71, 0).
    Engine::Vector3 sum = Engine::Vector3::zero();
    for (const Engine::Physics::ContactPoint& contact : collison.contacts) sum = sum + contact.normal;
    return sum.normalized();
}
