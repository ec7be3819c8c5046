/*
 * Implements box queries and edits on a centre and half-size representation. Edits that move a
 * face go through SetMinMax, which rebuilds both fields from two corners, while the queries derive
 * the corners again through min() and max().
 */
#include "platform/math/Bounds.h"

namespace Engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The existing box always counts, even with zero size: a default box at the origin that takes in
// (4, 4, 4) gets centre 2 and extents 2 per axis.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

// A negative amount shrinks the box. Size 2 with amount -4 leaves extents of -1, so min exceeds
// max and Contains is false everywhere.
void Bounds::Expand(float amount) {
    amount *= 0.5f;
    extents += Vector3(amount, amount, amount);
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    return Vector3::Min(Vector3::Max(p, min()), max());
}

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

Vector3 BoundsInt::center() const {
    return {static_cast<float>(position.x) + static_cast<float>(size.x) / 2.0f,
            static_cast<float>(position.y) + static_cast<float>(size.y) / 2.0f,
            static_cast<float>(position.z) + static_cast<float>(size.z) / 2.0f};
}

std::string BoundsInt::ToString() const {
    return "Position: " + position.ToString() + ", Size: " + size.ToString();
}

}  // namespace Engine
