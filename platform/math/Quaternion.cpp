/*
 * Builds rotations from angles, axes and directions, reads them back, and blends or compares them.
 * Nothing is shared between calls: each static function works on its arguments alone. The builders
 * that take directions normalise them first and fall back to identity when a needed one has no
 * length. Each blend ends in Normalize, since a weighted sum of two unit quaternions is in general
 * not of unit length. Slerp and RotateTowards only work out a blend factor and leave the rest to
 * SlerpUnclamped.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"

namespace Engine {
namespace {

// Into [0, 360): the read-back range of every Euler angle.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270;
    // 725 becomes 5.
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    float f = static_cast<float>(a);
    // A tiny negative such as -1e-9 becomes just under 360 in double and rounds up to 360.0f when
    // narrowed, so the top of the range is folded to 0 after the cast.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

// The rotation whose matrix has the given orthonormal columns (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace is 4w² - 1. The four branches pick a component that is well
    // away from zero to divide by. Half a turn about y has diagonal (-1, 1, -1) and trace -1, so
    // the third branch runs with s = 4 and gives (0, 1, 0, 0).
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index!");
    }
}

// The cast lets the const form share the switch and its range check; the element is only read.
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // A quaternion holds the sine and cosine of half the turn. Euler(90, 0, 0) has sx = cx =
    // 0.7071 and gives (0.7071, 0, 0, 0.7071).
    const double hx = ex * Mathf::Deg2Rad * 0.5;
    const double hy = ey * Mathf::Deg2Rad * 0.5;
    const double hz = ez * Mathf::Deg2Rad * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // Ry * Rx * Rz expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below hold only for unit length.
    const Quaternion q = Normalize(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Elements of the rotation matrix R = Ry * Rx * Rz that identify the three angles.
    const double m12 = 2.0 * (qy * qz - qw * qx);  // -sin(x)
    double sinX = -m12;
    // Rounding can push the sine just past 1, where asin would return NaN.
    if (sinX > 1.0) sinX = 1.0;
    if (sinX < -1.0) sinX = -1.0;
    double ax, ay, az;
    // The four elements used here all shrink with cos(x), so close to a pole atan2 would see
    // mostly rounding noise. The limit is reached about 0.06 degrees from straight up or down.
    if (std::fabs(sinX) < 0.9999995) {
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        const double m10 = 2.0 * (qx * qy + qw * qz);
        const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        // asin gives only -90 to 90, so a steeper x comes back as an equal rotation in other
        // angles: Euler(120, 0, 0) reads as (60, 180, 180).
        ax = std::asin(sinX);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z is taken as 0.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        ax = sinX > 0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        // At x = 90 only y - z can be recovered, at x = -90 only y + z: Euler(90, 30, 10) reads
        // back as (90, 20, 0).
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    const double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ax * toDeg), WrapDegrees(ay * toDeg), WrapDegrees(az * toDeg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // Without a direction the result below would hold only the cosine and not be a unit
    // quaternion.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = *this;
    // acos needs w within [-1, 1]; a quaternion with a smaller w is used as it is, without
    // normalising.
    if (std::fabs(q.w) > 1.0f) q = Normalize(q);
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float den = std::sqrt(1.0f - q.w * q.w);
    // den is the sine of half the angle. Near 0 or 360 degrees it vanishes and the axis is
    // undefined, so x is reported.
    if (den > 0.0001f) axis = Vector3(q.x / den, q.y / den, q.z / den);
    else axis = Vector3::right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // The cross product vanishes when up is parallel to forward or has no length, which leaves no
    // right vector to build on.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    // The up vector is rebuilt at right angles to forward, so the up passed in only sets the roll
    // while forward is met exactly. f and r are perpendicular unit vectors, so this needs no
    // normalising.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 a = fromDirection.normalized();
    const Vector3 b = toDirection.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions both the cross product and 1 + d below go to zero, leaving nothing
    // to normalise.
    if (d <= -1.0f + 1e-6f) {
        // Half a turn about any axis at right angles to the start.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The x axis fails when the start itself lies along x; y is then at right angles to it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which are in the ratio
    // of the half angle's sine and cosine, so no trigonometry is needed. From +x to +y this is (0,
    // 0, 1, 1), normalised to a quarter turn about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosTheta = Dot(a, b);
    // Take the short way round.
    if (cosTheta < 0.0f) {
        // Negating all four numbers keeps the same rotation but flips the sign of the dot product,
        // which holds theta to 90 degrees or less.
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float s0, s1;
    // sin(theta) nears zero for almost equal rotations and the division would blow up, so plain
    // linear weights take over.
    if (cosTheta > 0.9995f) {
        s0 = 1.0f - t;
        s1 = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        s0 = std::sin((1.0f - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * s0 + end.x * s1, a.y * s0 + end.y * s1, a.z * s0 + end.z * s1,
                      a.w * s0 + end.w * s1});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The sign is folded into b's weight, which takes the short way round as in SlerpUnclamped.
    // With linear weights the turn does not run at an even speed over t.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s0 = 1.0f - t;
    const float s1 = t * sign;
    return Normalize({a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this also keeps the division below
    // from dividing by zero.
    if (angle == 0.0f) return to;
    // The cap at 1 prevents overshooting: 90 degrees apart with a delta of 30 gives t = 1/3, a
    // delta of 120 gives t = 1.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value puts q and -q zero degrees apart and limits the result to 180; the cap
    // keeps rounding from handing acos a number above 1.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > 1.0f - kEpsilon) return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    // A default-constructed quaternion is all zeros and ends up here.
    if (mag < 1e-20f) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

std::string Quaternion::ToString() const { return ToString("F5"); }

std::string Quaternion::ToString(std::string_view format) const {
    return MathText::Tuple({x, y, z, w}, format);
}

}  // namespace Engine
