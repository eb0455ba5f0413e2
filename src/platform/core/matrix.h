#pragma once

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {

// 4x4 matrix, column-major: m[col * 4 + row], the layout glUniformMatrix4fv
// takes without transposing. Points are columns: M * (x, y, z, 1).
//
// Conventions: trs/translate/rotate/scale/inverse work in the engine frame
// (x right, y up, z forward, left-handed). perspective, ortho and lookAt build
// OpenGL matrices for a right-handed eye space looking down -z. A camera posed
// in the engine frame converts by flipping z after the world-to-camera
// transform: view = scale(1, 1, -1) * inverse(trs(pos, rot, one)), which is
// what cameraView() returns.
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    static constexpr Matrix4x4 zero() { return {}; }

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr Vector4 column(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vector4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 translate(Vector3 v);
    static Matrix4x4 rotate(Quaternion q);
    static Matrix4x4 scale(Vector3 v);

    // OpenGL clip space (z in -1..1) for a right-handed eye looking down -z.
    static Matrix4x4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // gluLookAt: right-handed view matrix, eye looking at target. Feed it
    // right-handed coordinates (engine z negated), or use cameraView().
    static Matrix4x4 lookAt(Vector3 eye, Vector3 target, Vector3 up);
    // OpenGL view matrix for a camera at pos with rotation rot in the engine frame
    // (the camera looks along its +z).
    static Matrix4x4 cameraView(Vector3 pos, Quaternion rot);

    // Full transform with the perspective divide by w (skipped when w is 0).
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform, ignores the bottom row.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 multiplyVector(Vector3 v) const;

    // General inverse; the zero matrix when not invertible.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Rotation of an unscaled or uniformly scaled TRS matrix.
    Quaternion rotation() const;
    Vector3 translation() const { return {m[12], m[13], m[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b); // exact
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

// The transposed inverse of the model's 3x3 part (column-major, as glUniformMatrix3fv takes it),
// which keeps normals perpendicular under non-uniform scale; returns that part's determinant
// (negative for a mirroring model).
float normalMatrix(const Matrix4x4& model, float out[9]);

} // namespace vexa
