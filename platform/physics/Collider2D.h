#pragma once
// 2D colliders in the x-y plane of the world, for contacts only (no 2D ray casts).
//
// Collider2D: enabled, isTrigger, offset; world shapes from the transform's position and the x-y
// of its lossy scale (rotation is not applied). BoxCollider2D (size), CircleCollider2D (radius,
// scaled by the larger of x and y). Rigidbody2D marks moving colliders as Rigidbody does in 3D.
// The contact rules are those of Physics.h, with ITriggerHandler2D and ICollisionHandler2D.
#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace Engine::Physics {

class Collider2D;

struct Collision2D {
    Ref<Collider2D> collider;
};

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};

class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
};

class Rigidbody2D : public Component {
public:
    bool isKinematic = true;
};

class Collider2D : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    Vector2 offset{0.0f, 0.0f};

    bool IsLive() const;
    Rigidbody2D* attachedRigidbody() const;
    Vector2 worldCenter() const;
    virtual Rect worldRect() const = 0;
    virtual bool Overlaps(const Collider2D& other) const;

protected:
    Collider2D();
    Collider2D(const Collider2D& other);

private:
    bool enabled_ = true;
    bool isTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};
    Rect worldRect() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    float worldRadius() const;
    Rect worldRect() const override;
    bool Overlaps(const Collider2D& other) const override;
};

}  // namespace Engine::Physics
