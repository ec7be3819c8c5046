/*
 * Builds transform tweens out of a getter, a setter and an end value. The lambdas capture a Ref
 * and test it at each call, so once the transform is gone reads give a neutral value and writes do
 * nothing. Where the end depends on the start, a prepare hook on the core rewrites it, and the
 * punch has a tweener of its own that replaces the path between the values.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <numbers>

#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"

namespace Engine::Tween {

namespace {

using TransformRef = Ref<Transform>;

template <class T>
Tween Make(Transform& transform, typename Detail::Tweener<T>::Getter getter, typename Detail::Tweener<T>::Setter setter,
           T end, float duration) {
    Tween tween = Tweens::To<T>(std::move(getter), std::move(setter), end, duration);
    tween.SetTarget(&transform);
    return tween;
}

// Shortest is a quaternion tween; the other two modes tween the Euler angles as plain numbers and
// differ only in the prepare hook.
Tween MakeEuler(Transform& transform, const Vector3& euler, float duration, RotateMode mode, bool local) {
    TransformRef ref(&transform);
    if (mode == RotateMode::Shortest) {
        auto getter = [ref, local] { return ref ? (local ? ref->localRotation() : ref->rotation()) : Quaternion::identity(); };
        auto setter = [ref, local](const Quaternion& q) {
            if (!ref) return;
            if (local) {
                ref->SetLocalRotation(q);
            } else {
                ref->SetRotation(q);
            }
        };
        return Make<Quaternion>(transform, getter, setter, Quaternion::Euler(euler), duration);
    }
    auto getter = [ref, local] { return ref ? (local ? ref->localEulerAngles() : ref->eulerAngles()) : Vector3::zero(); };
    auto setter = [ref, local](const Vector3& e) {
        if (!ref) return;
        if (local) {
            ref->SetLocalEulerAngles(e);
        } else {
            ref->SetEulerAngles(e);
        }
    };
    Tween tween = Make<Vector3>(transform, getter, setter, euler, duration);
    if (mode == RotateMode::Fast) {
        auto* core = static_cast<Detail::Tweener<Vector3>*>(tween.core().get());
        core->prepare = [](Vector3& start, Vector3& end) {
            // Moves the end to the nearest equivalent angle: from 350 to 10, DeltaAngle is 20 and
            // the end becomes 370, so the axis turns 20 degrees forward and not 340 back.
            end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
                   start.z + Mathf::DeltaAngle(start.z, end.z)};
        };
    }
    return tween;
}

// Reuses the getter, setter and start capture of a value tween, but overrides Shape so that the
// result swings around start_ instead of moving toward an end.
class PunchTweener final : public Detail::Tweener<Vector3> {
public:
    PunchTweener(Getter getter, Setter setter, const Vector3& punch, double duration, int vibrato, double elasticity)
        : Tweener<Vector3>(std::move(getter), std::move(setter), Vector3::zero(), duration),
          punch_(punch), vibrato_(vibrato < 1 ? 1 : vibrato), elasticity_(elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity)) {
        // With the default OutQuad the swings would be bunched at the beginning; Linear spaces
        // them evenly.
        ease = Ease::Linear;
    }

    void Startup() override {
        Tweener<Vector3>::Startup();
        // The punch ends where it began, so the captured start is also the end and there is no net
        // change.
        end_ = start_;
        change_ = Vector3::zero();
    }

protected:
    Vector3 Shape(double e, double) const override {
        // With vibrato 10 the sine first reaches 1 at e = 0.025, giving 0.975. At e = 0.075 it is
        // -1, giving -0.925, which elasticity 0.5 halves to -0.4625. A punch of 0.2 on a scale of
        // 1 thus yields 1.195 and then 0.9075.
        double swing = std::sin(2.0 * std::numbers::pi * vibrato_ * e) * (1.0 - e);
        if (swing < 0.0) swing *= elasticity_;
        // Holds the start value exactly at the end, and also when another ease or a curve takes e
        // above 1.
        if (e >= 1.0) swing = 0.0;
        return {static_cast<float>(start_.x + punch_.x * swing), static_cast<float>(start_.y + punch_.y * swing),
                static_cast<float>(start_.z + punch_.z * swing)};
    }

private:
    Vector3 punch_;
    int vibrato_;
    double elasticity_;
};

}  // namespace

Tween Move(Transform& transform, const Vector3& to, float duration) {
    TransformRef ref(&transform);
    return Make<Vector3>(
        transform, [ref] { return ref ? ref->position() : Vector3::zero(); },
        [ref](const Vector3& v) {
            if (ref) ref->SetPosition(v);
        },
        to, duration);
}

Tween LocalMove(Transform& transform, const Vector3& to, float duration) {
    TransformRef ref(&transform);
    return Make<Vector3>(
        transform, [ref] { return ref ? ref->localPosition() : Vector3::zero(); },
        [ref](const Vector3& v) {
            if (ref) ref->SetLocalPosition(v);
        },
        to, duration);
}

Tween MoveBy(Transform& transform, const Vector3& offset, float duration) {
    return Move(transform, offset, duration).SetRelative(true);
}

Tween MoveY(Transform& transform, float y, float duration) {
    TransformRef ref(&transform);
    return Make<float>(
        transform, [ref] { return ref ? ref->position().y : 0.0f; },
        [ref](const float& value) {
            if (!ref) return;
            // Read afresh at each step, so x and z may be moved by others meanwhile.
            Vector3 p = ref->position();
            p.y = value;
            ref->SetPosition(p);
        },
        y, duration);
}

Tween LocalScale(Transform& transform, const Vector3& to, float duration) {
    TransformRef ref(&transform);
    return Make<Vector3>(
        transform, [ref] { return ref ? ref->localScale() : Vector3::one(); },
        [ref](const Vector3& v) {
            if (ref) ref->SetLocalScale(v);
        },
        to, duration);
}

Tween LocalScale(Transform& transform, float uniform, float duration) {
    return LocalScale(transform, Vector3(uniform, uniform, uniform), duration);
}

Tween ScaleFromZero(Transform& transform, float duration) {
    // Zero is handed over as the end value; From turns it into the start and the present scale
    // into the end.
    return LocalScale(transform, Vector3::zero(), duration).From(false);
}

Tween Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode) {
    return MakeEuler(transform, euler, duration, mode, false);
}

Tween LocalRotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode) {
    return MakeEuler(transform, euler, duration, mode, true);
}

Tween LocalRotateBy(Transform& transform, const Vector3& angles, float duration) {
    return MakeEuler(transform, angles, duration, RotateMode::FastBeyond360, true).SetRelative(true);
}

Tween LookAt(Transform& transform, const Vector3& worldPoint, float duration, const Vector3& up) {
    TransformRef ref(&transform);
    Tween tween = Make<Quaternion>(
        transform, [ref] { return ref ? ref->rotation() : Quaternion::identity(); },
        [ref](const Quaternion& q) {
            if (ref) ref->SetRotation(q);
        },
        Quaternion::identity(), duration);
    auto* core = static_cast<Detail::Tweener<Quaternion>*>(tween.core().get());
    core->prepare = [ref, worldPoint, up](Quaternion& start, Quaternion& end) {
        const Vector3 direction = ref ? worldPoint - ref->position() : Vector3::zero();
        // A point at the transform's own position gives no direction to look in, so the end is set
        // to the start and the rotation stays put.
        end = direction == Vector3::zero() ? start : Quaternion::LookRotation(direction, up);
    };
    return tween;
}

Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    TransformRef ref(&transform);
    // The punch needs its own tweener class, so the core is built and registered here without
    // Tweens::To, and the target is set as Make would do it.
    auto core = Detail::MakeCore<PunchTweener>(
        [ref] { return ref ? ref->localScale() : Vector3::one(); },
        [ref](const Vector3& v) {
            if (ref) ref->SetLocalScale(v);
        },
        punch, duration, vibrato, elasticity);
    Tween tween = Tweens::Register(core);
    tween.SetTarget(&transform);
    return tween;
}

}  // namespace Engine::Tween
