/*
 * Does element access, construction, point transforms and products directly on the column-major
 * array, and copies to glm and back for inverse and transpose. Accessors that take an index
 * validate it with CheckIndex before touching storage, while the arithmetic uses fixed or
 * loop-bounded indices. TRS builds on Rotate instead of multiplying three matrices.
 */
#include "platform/math/Matrix4x4.h"

#include <stdexcept>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/math/NumberText.h"

namespace Engine {
namespace {

// glm is column-major too, so the element arrays map one to one.
glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m.data()); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    const float* p = glm::value_ptr(g);
    for (int i = 0; i < 16; ++i) r.m[i] = p[i];
    return r;
}

void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit) throw std::out_of_range("Invalid matrix index!");
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    // Diagonal elements lie 5 apart, one column plus one row.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

float& Matrix4x4::operator()(int row, int column) {
    // Each is checked by itself because row 5, column 0 would compute index 5 and silently reach
    // element (1, 1).
    CheckIndex(row, 4);
    CheckIndex(column, 4);
    return m[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const {
    // The cast only reuses the checked accessor; the element is read, not written.
    return const_cast<Matrix4x4&>(*this)(row, column);
}

float& Matrix4x4::operator[](int index) {
    CheckIndex(index, 16);
    return m[index];
}

float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

Vector4 Matrix4x4::GetColumn(int i) const {
    CheckIndex(i, 4);
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int i) const {
    CheckIndex(i, 4);
    // Neighbours in a row are 4 apart in storage, so row 1 is elements 1, 5, 9 and 13.
    return {m[i], m[i + 4], m[i + 8], m[i + 12]};
}

void Matrix4x4::SetColumn(int i, const Vector4& c) {
    CheckIndex(i, 4);
    m[i * 4] = c.x;
    m[i * 4 + 1] = c.y;
    m[i * 4 + 2] = c.z;
    m[i * 4 + 3] = c.w;
}

void Matrix4x4::SetRow(int i, const Vector4& r) {
    CheckIndex(i, 4);
    m[i] = r.x;
    m[i + 4] = r.y;
    m[i + 8] = r.z;
    m[i + 12] = r.w;
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    // Only an exactly zero or non-finite determinant is refused; a tiny one is still inverted and
    // can give very large elements.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

// The comparison is exact, so a product that is the identity only up to rounding gives false.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // An affine matrix has the bottom row 0, 0, 0, 1, which makes w 1 and the division neutral.
    // Callers need a nonzero w, otherwise the components become infinite or NaN.
    w = 1.0f / w;
    return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Elements 12 to 14 are left out, so moving the matrix does not affect directions. Scale still
// applies, so length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Expects a unit quaternion, since nothing here normalises it. For 90 degrees about z, z and w are
// about 0.7071, so zz and wz are about 1: element 0 becomes 0 and element 1 becomes 1, turning the
// x axis into y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Starts as all zeros, so the translation and the rest of the bottom row need no writes.
    Matrix4x4 r;
    r.m[0] = 1.0f - (yy + zz);
    r.m[1] = xy + wz;
    r.m[2] = xz - wy;
    r.m[4] = xy - wz;
    r.m[5] = 1.0f - (xx + zz);
    r.m[6] = yz + wx;
    r.m[8] = xz + wy;
    r.m[9] = yz - wx;
    r.m[10] = 1.0f - (xx + yy);
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the rotation's columns equals multiplying by Scale on the right: s.x 2 doubles
    // elements 0 to 2. The translation is written afterwards and stays unscaled.
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

std::string Matrix4x4::ToString() const {
    std::string out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (col > 0) out += '\t';
            // Walks by rows although storage runs by columns, so the text reads like a written
            // matrix.
            out += MathText::Number(m[row + col * 4], "F5");
        }
        out += '\n';
    }
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b. The sums go into a separate result, so a and b may be
            // the same matrix.
            for (int k = 0; k < 4; ++k) sum += a.m[row + k * 4] * b.m[k + col * 4];
            r.m[row + col * 4] = sum;
        }
    return r;
}

// A w of 1 applies the translation and a w of 0 drops it; the resulting w is returned without
// dividing by it.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Float comparison per element: 0 equals -0, and a matrix holding NaN is not equal to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }

}  // namespace Engine
