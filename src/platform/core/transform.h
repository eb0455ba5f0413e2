#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/matrix.h"
#include "platform/core/quaternion.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace vexa {

class GameObject;

enum class Space { World, Self };

// Local pose, parent and children; the world pose is derived and cached.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 p) const;
    Vector3 inverseTransformPoint(Vector3 p) const;
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    Vector3 transformVector(Vector3 v) const;
    Vector3 inverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void translate(Vector3 delta, Space relativeTo = Space::Self);
    void rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<size_t>(index)); }
    Transform& root();
    bool isChildOf(const Transform& other) const;  // true for itself too
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Finds a descendant by "a/b/c" path of names (direct children first, active or not).
    Transform* find(std::string_view path) const;

    // Serials let a reader skip transforms that did not change since it last looked. Each
    // change takes a fresh value from one counter shared by all transforms, so the newest
    // serial along a chain of parents also tells whether anything in the chain changed.
    // The world pose or scale may have changed (this or a parent moved):
    uint64_t poseSerial() const { return poseSerial_; }
    // The local pose, local scale or parent changed:
    uint64_t localSerial() const { return localSerial_; }

private:
    friend class GameObject;
    friend class Engine;
    void markDirty();
    void localChanged();
    void updateWorld() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};

    uint64_t poseSerial_ = 0;
    uint64_t localSerial_ = 0;
    mutable bool worldDirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};
};

// A transform lives as long as its object.
std::shared_ptr<const RefLife> refLifeOf(const Transform& t);

} // namespace vexa
