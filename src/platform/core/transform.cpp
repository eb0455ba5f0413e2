/*
 * Local position, rotation and scale are the stored truth, and the world pose is a cache worked
 * out on demand. Every setter ends in localChanged(), which takes a new serial and marks the
 * subtree dirty; world readers call updateWorld(), which refreshes the parents first. World
 * setters convert their input into the parent's space and store it as local values. A clean node
 * therefore has only clean ancestors, which lets markDirty() stop early.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/core/game_object.h"

namespace vexa {

namespace {

uint64_t nextSerial() {
    // The first serial is 1, so the initial 0 means never changed. Relaxed order is enough, since
    // the values only need to be unique and rising and publish no other data.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

void Transform::markDirty() {
    if (worldDirty_) {
        // Children of a dirty node are dirty already, except those added since.
        for (Transform* c : children_)
            if (!c->worldDirty_) c->markDirty();
        return;
    }
    // A clean pose is one somebody read: only then can a reader hold an older serial.
    worldDirty_ = true;
    // Two moves with no world read between them take two local serials but only one pose serial.
    poseSerial_ = nextSerial();
    for (Transform* c : children_) c->markDirty();
}

void Transform::localChanged() {
    localSerial_ = nextSerial();
    markDirty();
}

void Transform::updateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        parent_->updateWorld();
        const Vector3 scaled = scale(parent_->worldScale_, localPosition_);
        // A parent at (10, 0, 0) with scale 2 and no rotation puts local (1, 0, 0) at world (12,
        // 0, 0).
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * scaled;
        // Normalizing at each level keeps rounding errors from building up along deep chains.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    localChanged();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    localChanged();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    localChanged();
}

Vector3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

static Vector3 divideSafe(Vector3 v, Vector3 s) {
    // A zero scale has no inverse, so that axis becomes 0 instead of infinity or NaN. Under a
    // parent flattened on x, a world x cannot be reached.
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

void Transform::setPosition(Vector3 p) {
    if (parent_) {
        parent_->updateWorld();
        // Undo updateWorld() in reverse order: offset, rotation, then scale. Under a parent at
        // (10, 0, 0) with scale 2, world x 14 becomes local x 2.
        const Vector3 local = parent_->worldRotation_.inverse() * (p - parent_->worldPosition_);
        localPosition_ = divideSafe(local, parent_->worldScale_);
    } else {
        localPosition_ = p;
    }
    localChanged();
}

void Transform::setRotation(Quaternion q) {
    if (parent_) localRotation_ = (parent_->rotation().inverse() * q).normalized();
    else localRotation_ = q.normalized();
    localChanged();
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::transformPoint(Vector3 p) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * scale(worldScale_, p);
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    updateWorld();
    return divideSafe(worldRotation_.inverse() * (p - worldPosition_), worldScale_);
}

Vector3 Transform::transformVector(Vector3 v) const {
    updateWorld();
    return worldRotation_ * scale(worldScale_, v);
}

Vector3 Transform::inverseTransformVector(Vector3 v) const {
    updateWorld();
    return divideSafe(worldRotation_.inverse() * v, worldScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    updateWorld();
    return Matrix4x4::trs(worldPosition_, worldRotation_, worldScale_);
}

void Transform::translate(Vector3 delta, Space relativeTo) {
    // The delta is turned by the rotation but not scaled, so its length stays in world units.
    if (relativeTo == Space::Self) setPosition(position() + transformDirection(delta));
    else setPosition(position() + delta);
}

void Transform::rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion r = Quaternion::euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 dir = worldTarget - position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    assert(!parent || !parent->isChildOf(*this));
    // Read the world pose while the old parent is still linked; afterwards it could not be
    // recovered.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Also read before relinking, as hierarchyChanged() needs the active state from under the old
    // parent.
    const bool wasActive = gameObject_->activeInHierarchy();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    worldDirty_ = false;  // force the walk below
    localChanged();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // World scale 4 under a parent of scale 2 becomes local scale 2. With a zero parent scale
        // the old world scale cannot be kept.
        if (parent_) localScale_ = divideSafe(ws, parent_->lossyScale());
        else localScale_ = ws;
        localChanged();
    }
    gameObject_->hierarchyChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts places in the list without this transform. Moving a in [a, b, c] to 5
    // clamps to 2 and gives [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes one path segment per round and commits to the first child with that name, without trying
// later namesakes if the rest fails. An empty path returns this transform, and "a/" finds the same
// child as "a".
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Children torn down in this destroy batch are still listed until it ends; never found.
        for (Transform* c : t->children_)
            if (c->gameObject_->name == part && !c->gameObject_->tornDown_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

std::shared_ptr<const RefLife> refLifeOf(const Transform& t) { return t.gameObject().refLife(); }

} // namespace vexa
