#pragma once
// A 4x4 float matrix, column-major: element (row, column) is stored at index row + column * 4,
// and column 3 holds the translation of an affine transform.
//
// Contracts:
// - TRS(t, r, s) = Translate(t) * Rotate(r) * Scale(s): points are scaled, then rotated, then moved.
// - a * b applies b first. MultiplyPoint divides by the resulting w (perspective);
//   MultiplyPoint3x4 treats the matrix as affine (no division); MultiplyVector ignores the
//   translation.
// - inverse() of a singular matrix is the zero matrix (no exception, no NaN).
// - operator()(row, column) and operator[](index) throw std::out_of_range outside 0..3 / 0..15.
// - == is exact element-wise equality.
#include <array>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Engine {

struct Matrix4x4 {
    std::array<float, 16> m{};

    constexpr Matrix4x4() = default;
    // From four columns.
    Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    Vector3 MultiplyPoint(const Vector3& point) const;
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    Vector3 MultiplyVector(const Vector3& vector) const;

    static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& translation);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }

    // Rows of five-decimal elements separated by tabs, one line per row.
    std::string ToString() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace Engine
