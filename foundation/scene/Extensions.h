#pragma once
// Extensions: the text form of vectors shared by the preferences and the localised data values,
// the numeric-type test of the data conversion, and small frame-timed callbacks on a behaviour.
//
// Vector texts:
// - ToSerializeString(v) writes the components in their shortest round-trip text (reading it back
//   gives the identical float), joined by "|": "1|2.5|-0.1".
// - ToVector2/3/4(s) split s at every "|". With fewer parts than components the result is the
//   zero vector; otherwise the first parts are read as invariant floats in order x, y, z, w, a
//   part that does not read leaving its component 0; further parts are ignored. Never fails.
//
// Timed callbacks (each starts a routine on `host` and returns its handle; the routine ends with
// its host as every routine does, and then the action never runs; an absent action is skipped):
// - WaitForFrames(host, frames, action): frames <= 0 runs the action at once, inside the call
//   (no routine, empty handle); otherwise on the routine phase of the frames-th frame after the call.
// - WaitForNextFrame(host, action): on the next frame.
// - WaitForEndOfFrame(host, action): at the end of the current frame, after rendering.
// - Delay(host, delay, action, realtime = false): after delay seconds of game time (real time).
//
// Small conversions:
// - GetResponseBody(request): the answer of a finished web request as UTF-8 text; none while it
//   runs, after it failed, or when it brought no bytes.
// - AverageNormal(collision): the normalised sum of the contact normals (zero without contacts
//   or when they cancel out).
// - Multiply(a, b): the component-wise product. AssetPath(asset): the empty text (asset paths
//   exist only in the editor).
// The bare routines (IWaitForFrames, IWaitForNextFrame, IWaitForEndOfFrame, IDaylay) do the same
// for callers that start them themselves.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/net/HttpRequest.h"
#include "platform/physics/Physics.h"
#include "platform/time/Routine.h"

class Extensions {
public:
    Extensions() = delete;

    static std::string ToSerializeString(const Engine::Vector2& v);
    static std::string ToSerializeString(const Engine::Vector3& v);
    static std::string ToSerializeString(const Engine::Vector4& v);
    static Engine::Vector2 ToVector2(std::string_view s);
    static Engine::Vector3 ToVector3(std::string_view s);
    static Engine::Vector4 ToVector4(std::string_view s);

    // The signed and unsigned 8- to 64-bit integers, float, double and Decimal.
    static bool IsNumericType(std::type_index type);

    static std::optional<std::string> GetResponseBody(const Engine::Net::HttpRequest& request);
    static Engine::Vector3 AverageNormal(const Engine::Physics::Collision& collison);
    static Engine::Vector3 Multiply(const Engine::Vector3& a, const Engine::Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static std::string AssetPath(const Engine::Object*) { return {}; }

    static Engine::RoutineHandle WaitForFrames(Engine::Behaviour* host, int frames, std::function<void()> action);
    static Engine::RoutineHandle WaitForNextFrame(Engine::Behaviour* host, std::function<void()> action);
    static Engine::RoutineHandle WaitForEndOfFrame(Engine::Behaviour* host, std::function<void()> action);
    static Engine::RoutineHandle Delay(Engine::Behaviour* host, float delay, std::function<void()> action,
                                       bool realtime = false);

    static Engine::Routine IWaitForFrames(int frames, std::function<void()> action);
    static Engine::Routine IWaitForNextFrame(std::function<void()> action);
    static Engine::Routine IWaitForEndOfFrame(std::function<void()> action);
    static Engine::Routine IDaylay(float delay, std::function<void()> action, bool realtime = false);
};
