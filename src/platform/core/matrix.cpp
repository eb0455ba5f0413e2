/*
 * Builds and combines 4x4 matrices that act on column vectors: in a * b, b is applied first.
 * Storage is column-major, so the translation in r(0..2, 3) sits in m[12] to m[14]. Chained as
 * projection * view * model, the matrices take a point to clip space, and multiplyPoint() adds the
 * divide by w. The inverse and the normal matrix both come from cofactors divided by the
 * determinant, with a determinant of 0 handled apart.
 */
#include "platform/core/matrix.h"

#include <cmath>

namespace vexa {

// Expects a unit quaternion; another length would not give a pure rotation. A quarter turn about
// z, q = (0, 0, 0.7071, 0.7071), has zz = wz = 1, so r(0, 0) = 0 and r(1, 0) = 1: the x axis turns
// onto y.
Matrix4x4 Matrix4x4::rotate(Quaternion q) {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r = identity();
    r(0, 0) = 1 - (yy + zz), r(0, 1) = xy - wz, r(0, 2) = xz + wy;
    r(1, 0) = xy + wz, r(1, 1) = 1 - (xx + zz), r(1, 2) = yz - wx;
    r(2, 0) = xz - wy, r(2, 1) = yz + wx, r(2, 2) = 1 - (xx + yy);
    return r;
}

// Scaling the columns of the rotation equals translate * rotate * scale without two full products,
// so a point is scaled first, then rotated, then moved.
Matrix4x4 Matrix4x4::trs(Vector3 pos, Quaternion rot, Vector3 s) {
    Matrix4x4 r = rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r.m[12] = pos.x, r.m[13] = pos.y, r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x, r.m[13] = v.y, r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[0] = v.x, r.m[5] = v.y, r.m[10] = v.z;
    return r;
}

// fovYDeg is the full vertical angle. Depth maps z = -zNear to -1 and z = -zFar to 1 after the
// divide. With planes 1 and 3 the z row is (-2, -3): z = -1 gives -1 / 1, z = -3 gives 3 / 3. The
// planes must differ and aspect must not be 0.
Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * mathf::kDeg2Rad * 0.5f);
    // Not identity(): r(3, 3) must not be 1, as w has to be -z alone.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box linearly to -1..1 on each axis and leaves w at 1. With left 0 and right 800, x =
// 400 becomes 400 * 0.0025 - 1 = 0. Each pair of bounds must differ, or the division is by 0.
Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// The rows are the camera's side, up and backward axes, and the dot products move eye to the
// origin, so target ends up on the negative z axis. up need not be perpendicular to the view
// direction, since u is recomputed, but it must not be parallel to it: the cross product would
// then be zero.
Matrix4x4 Matrix4x4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Vector3 f = (target - eye).normalized();
    const Vector3 s = cross(f, up).normalized();
    const Vector3 u = cross(s, f);
    Matrix4x4 r = identity();
    r(0, 0) = s.x, r(0, 1) = s.y, r(0, 2) = s.z;
    r(1, 0) = u.x, r(1, 1) = u.y, r(1, 2) = u.z;
    r(2, 0) = -f.x, r(2, 1) = -f.y, r(2, 2) = -f.z;
    r(0, 3) = -dot(s, eye);
    r(1, 3) = -dot(u, eye);
    r(2, 3) = dot(f, eye);
    return r;
}

// Here the pose looks along its own +z, hence the flip of row 2, translation included. A camera at
// (0, 0, -10) without rotation has t = (0, 0, 10), so the world origin gets eye z = -10, in front
// of the camera.
Matrix4x4 Matrix4x4::cameraView(Vector3 pos, Quaternion rot) {
    // Inverse of a rigid pose: transpose the rotation, rotate the negated position.
    const Quaternion inv = rot.normalized().inverse();
    Matrix4x4 r = rotate(inv);
    const Vector3 t = inv * -pos;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    for (int col = 0; col < 4; ++col) r(2, col) = -r(2, col); // into OpenGL's -z-forward eye space
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4(p, 1.0f);
    // Under a perspective matrix w is 0 for points level with the eye; they come back undivided
    // instead of infinite.
    if (v.w == 0.0f) return v.xyz();
    return v.xyz() / v.w;
}

// Ignores the bottom row and skips the divide, so it matches multiplyPoint only for affine
// matrices.
Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation, as suits directions. Surface normals under uneven scale need
// normalMatrix instead.
Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// Cofactor expansion of a column-major 4x4 (the classic MESA layout): fills
// inv with the adjugate and returns the determinant.
float adjugate(const float* m, float* inv) {
    // The cofactors are stored already transposed, so scaling by 1 / det is all that inverse() has
    // left to do. inv must not overlap m, because later entries still read the inputs.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // First column of m times the first row of the adjugate.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

} // namespace

float Matrix4x4::determinant() const {
    float inv[16];
    return adjugate(m, inv);
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    const float det = adjugate(m, r.m);
    // A matrix without a usable inverse yields all zeros. The test is exact, so a nearly singular
    // one still gets inverted, with huge entries. Very small scales can fail too: 1e-16 on each
    // axis has determinant 1e-48, which underflows to 0 in a float.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    const float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

// Normalizing the x and z columns removes scale. The y column is never read; cross(bz, bx) stands
// in for it, so a negative y scale leaves no trace in the result.
Quaternion Matrix4x4::rotation() const {
    const Vector3 bx = Vector3(m[0], m[1], m[2]).normalized();
    const Vector3 bz = Vector3(m[8], m[9], m[10]).normalized();
    return Quaternion::lookRotation(bz, cross(bz, bx));
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

// Compares exactly, without tolerance: 0 equals -0, and a matrix holding a NaN is not even equal
// to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Writes the inverse transpose of the upper 3x3 part, column by column, which keeps normals
// perpendicular to surfaces under uneven scale. Scale (2, 1, 1) has c00 = 1 and det = 2, so out[0]
// = 0.5. The returned determinant is negative when the model mirrors.
float normalMatrix(const Matrix4x4& model, float out[9]) {
    const auto m = [&](int r, int c) { return model(r, c); };
    // Cofactors of the 3x3 part; the inverse transpose is cofactors / det.
    const float c00 = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), c01 = m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2),
                c02 = m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0);
    const float c10 = m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2), c11 = m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0),
                c12 = m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1);
    const float c20 = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1), c21 = m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2),
                c22 = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    const float det = m(0, 0) * c00 + m(0, 1) * c01 + m(0, 2) * c02;
    // A flattened model has det 0 and gets an all-zero result rather than infinities.
    const float inv = det != 0 ? 1 / det : 0;
    const float cof[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = cof[r][c] * inv;
    return det;
}

} // namespace vexa
