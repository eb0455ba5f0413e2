#pragma once
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

// Conversions between engine and Bullet maths, for the physics sources only.
// Templates so this header needs no Bullet include: toBt<btVector3>(v),
// toBt<btQuaternion>(q), fromBt(btVector3), fromBtQuat(btQuaternion). Both sides
// use the same component formulas, so values map one to one.
namespace vexa::physics_detail {

template <class BtVector> BtVector toBt(Vector3 v) {
    return BtVector(v.x, v.y, v.z);
}
template <class BtQuaternion> BtQuaternion toBt(Quaternion q) {
    return BtQuaternion(q.x, q.y, q.z, q.w);
}
template <class BtVector> Vector3 fromBt(const BtVector& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
template <class BtQuaternion> Quaternion fromBtQuat(const BtQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

} // namespace vexa::physics_detail
