#pragma once
// Engine-internal: the value tween, a getter/setter pair animated from a start to an end value.
//
// Values are interpolated in double and converted to the value type only for the setter, so that
// long incremental runs and slow eases keep their precision. The start value is read through the
// getter when the tween first runs after its delay (so a tween queued behind others starts from
// where they left the value); From() reads it at once instead. A setter is never called once the
// tween's target is destroyed.
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenCore.h"

namespace Engine::Tween::Detail {

template <class T>
struct ValueOps;

template <>
struct ValueOps<float> {
    static constexpr bool kAdditive = true;
    static float Lerp(float a, float b, double e, float d, double k) {
        const double s = static_cast<double>(a) + static_cast<double>(d) * k;
        return static_cast<float>(s + (static_cast<double>(b) - static_cast<double>(a)) * e);
    }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
};

template <>
struct ValueOps<double> {
    static constexpr bool kAdditive = true;
    static double Lerp(double a, double b, double e, double d, double k) { return a + d * k + (b - a) * e; }
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
};

inline float LerpComponent(float a, float b, double e, float d, double k) {
    return ValueOps<float>::Lerp(a, b, e, d, k);
}

template <>
struct ValueOps<Vector2> {
    static constexpr bool kAdditive = true;
    static Vector2 Lerp(const Vector2& a, const Vector2& b, double e, const Vector2& d, double k) {
        return {LerpComponent(a.x, b.x, e, d.x, k), LerpComponent(a.y, b.y, e, d.y, k)};
    }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
    static Vector2 Sub(const Vector2& a, const Vector2& b) { return a - b; }
};

template <>
struct ValueOps<Vector3> {
    static constexpr bool kAdditive = true;
    static Vector3 Lerp(const Vector3& a, const Vector3& b, double e, const Vector3& d, double k) {
        return {LerpComponent(a.x, b.x, e, d.x, k), LerpComponent(a.y, b.y, e, d.y, k),
                LerpComponent(a.z, b.z, e, d.z, k)};
    }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
};

template <>
struct ValueOps<Color> {
    static constexpr bool kAdditive = true;
    static Color Lerp(const Color& a, const Color& b, double e, const Color& d, double k) {
        return {LerpComponent(a.r, b.r, e, d.r, k), LerpComponent(a.g, b.g, e, d.g, k),
                LerpComponent(a.b, b.b, e, d.b, k), LerpComponent(a.a, b.a, e, d.a, k)};
    }
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static Color Sub(const Color& a, const Color& b) { return a - b; }
};

// Rotations do not add up: incremental cycles of a quaternion tween repeat like Restart, and
// relative means "end applied after start".
template <>
struct ValueOps<Quaternion> {
    static constexpr bool kAdditive = false;
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, double e, const Quaternion&, double) {
        return Quaternion::SlerpUnclamped(a, b, static_cast<float>(e));
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return b * a; }
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) { return a * Quaternion::Inverse(b); }
};

template <class T>
class Tweener : public TweenCore {
public:
    using Getter = InlineFunction<T()>;
    using Setter = InlineFunction<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration < 0.0 ? 0.0 : duration) {}

    double Duration() const override { return duration_; }

    // Hooks for tweens that shape the end points at start (rotation modes, look-at).
    InlineFunction<void(T& start, T& end)> prepare;

    void Startup() override {
        if (!fromDone_) start_ = getter_ ? getter_() : T{};
        if (relative_ && !fromDone_) end_ = ValueOps<T>::Add(start_, end_);
        if (prepare) prepare(start_, end_);
        change_ = ValueOps<T>::Sub(end_, start_);
    }

    void Render(double, double to, bool reversed, bool) override {
        if (TargetLost() || !setter_) return;
        const double d = duration_;
        double t = d > 0.0 ? to / d : 1.0;
        if (reversed) t = 1.0 - t;
        const double units = ValueOps<T>::kAdditive ? IncrementUnits() : 0.0;
        setter_(Shape(EaseAt(t), units));
    }

    void ResetToStart() override {
        if (!startupDone) return;
        if (TargetLost() || !setter_) return;
        setter_(Shape(0.0, ValueOps<T>::kAdditive ? externalRuns * RunUnits() : 0.0));
    }

    void MakeFrom(bool relative) override {
        // The current value becomes the end; the given value (or current + given) the start,
        // shown at once.
        T current = getter_ ? getter_() : T{};
        start_ = relative ? ValueOps<T>::Add(current, end_) : end_;
        end_ = current;
        fromDone_ = true;
        if (setter_ && !TargetLost()) setter_(start_);
    }

    void MakeRelative() override { relative_ = true; }

protected:
    virtual T Shape(double eased, double units) const {
        return ValueOps<T>::Lerp(start_, end_, eased, change_, units);
    }
    double IncrementUnits() const {
        return externalRuns * RunUnits() + (loopType == LoopType::Incremental ? static_cast<double>(completedLoops) : 0.0);
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    T change_{};
    double duration_ = 0.0;
    bool relative_ = false;
    bool fromDone_ = false;
};

// A tween without a value: only its clock and its callbacks (timers).
class TimerCore final : public TweenCore {
public:
    explicit TimerCore(double duration) : duration_(duration < 0.0 ? 0.0 : duration) {}
    double Duration() const override { return duration_; }
    void Render(double, double, bool, bool) override {}

private:
    double duration_;
};

}  // namespace Engine::Tween::Detail
