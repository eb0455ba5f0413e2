/*
 * Turns Bullet's contact manifolds into trigger and collision callbacks. collectEvents reduces
 * contact points to one entry per collider pair, compares them with the pairs of the previous call
 * and queues the differences; dispatchEvents later sends them. Pair lists are kept sorted by key,
 * which the set differences and binary searches depend on. Callbacks may remove colliders, so
 * queues are emptied before sending and pairs are looked up again before an enter. Removing a
 * collider takes a separate route: dropPairs queues its trigger exits and flushRemovalExits sends
 * them.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

namespace physics_detail {

// Calls the components on the collider's own object, then those on its body's object if that is a
// different one, so a body with the collider on the same object hears the event once. Activity is
// tested per object just before its turn, because the first object's callbacks may have switched
// off the second.
void sendToCollider(Collider& target, const std::function<void(Component&)>& call) {
    GameObject* objects[2] = {&target.gameObject(), nullptr};
    if (Rigidbody* rb = target.attachedRigidbody())
        if (&rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy() || o->isDestroyed()) continue;
        // Callbacks may add components: call the ones there now. Switched off
        // components hear contacts too, so they can switch themselves on.
        std::vector<Component*> list;
        list.reserve(o->components().size());
        for (const auto& c : o->components()) list.push_back(c.get());
        // The destroyed flag is read right before the call, since an earlier component in the list
        // may have destroyed this one.
        for (Component* c : list)
            if (!c->isDestroyed()) call(*c);
    }
}

// Triggers and static colliders have their own tag that names them; a body's tag covers all its
// solid colliders, so the contact's index has to pick one. An index that fits no child, such as
// triangle 57 on a body with 3 shapes, falls back to the first collider. Returns null for a body
// without colliders.
ColliderRecord* resolveCollider(const ObjectTag& tag, int index) {
    if (tag.collider) return tag.collider;
    if (!tag.body || tag.body->shapes.empty()) return nullptr;
    // A compound child reports its index; a mesh child reports a triangle instead.
    const auto& shapes = tag.body->shapes;
    if (shapes.size() == 1) return shapes[0];
    if (index >= 0 && static_cast<size_t>(index) < shapes.size() &&
        shapes[static_cast<size_t>(index)]->childIndex == index)
        return shapes[static_cast<size_t>(index)];
    return shapes[0];
}

} // namespace physics_detail

namespace {

// Smaller id first, so ids 7 and 3 give {3, 7} whichever way round Bullet reports them.
PairKey keyOf(const ColliderRecord& a, const ColliderRecord& b) {
    return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

// Both sides are told, whichever of them is the trigger, and each receives the other's collider.
void sendTrigger(const TriggerPair& p, bool enter) {
    Collider& a = *p.first;
    Collider& b = *p.second;
    if (enter) {
        sendToCollider(a, [&](Component& c) { c.onTriggerEnter(b); });
        sendToCollider(b, [&](Component& c) { c.onTriggerEnter(a); });
    } else {
        sendToCollider(a, [&](Component& c) { c.onTriggerExit(b); });
        sendToCollider(b, [&](Component& c) { c.onTriggerExit(a); });
    }
}

// Pairs are stored from the first collider's side; for the second, normals, impulse and relative
// velocity change sign. Relative velocity is the other's minus one's own: with 5 and 2 along x,
// the first sees -3 and the second +3.
Collision collisionFor(const ContactPair& p, bool first) {
    Collision out;
    Collider* self = first ? p.first : p.second;
    Collider* other = first ? p.second : p.first;
    out.collider = other;
    out.rigidbody = other->attachedRigidbody();
    out.gameObject = &other->gameObject();
    out.relativeVelocity = first ? p.secondVelocity - p.firstVelocity : p.firstVelocity - p.secondVelocity;
    out.impulse = first ? p.impulseOnFirst : -p.impulseOnFirst;
    out.contacts.reserve(p.contacts.size());
    // Taken by value, so flipping the normal leaves the stored pair intact for the other side.
    for (ContactPoint cp : p.contacts) {
        if (!first) cp.normal = -cp.normal;
        cp.thisCollider = self;
        cp.otherCollider = other;
        out.contacts.push_back(cp);
    }
    return out;
}

} // namespace

// Builds the current set of touching pairs and queues what changed. Queues are appended to, so the
// results of several calls can wait for one dispatch.
void PhysicsWorld::Impl::collectEvents() {
    std::vector<TriggerPair> triggersNow;
    std::vector<ContactPair> contactsNow;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two bounds overlap, even if the shapes have no contact
        // point.
        if (points == 0) continue;
        const auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (!t0 || !t1) continue;
        const bool trigger = t0->trigger || t1->trigger;
        for (int j = 0; j < points; ++j) {
            // Distance is negative when shapes overlap and positive across a gap. Triggers need
            // actual contact; solid pairs also count within kTouchDistance, or at a greater gap if
            // the solver has applied an impulse there.
            const btManifoldPoint& pt = m->getContactPoint(j);
            const bool touching = trigger ? pt.getDistance() <= 0
                                          : pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0;
            if (!touching) continue;
            ColliderRecord* r0 = resolveCollider(*t0, pt.m_index0);
            ColliderRecord* r1 = resolveCollider(*t1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const PairKey key = keyOf(*r0, *r1);
            const bool zeroFirst = r0->id == key.a;
            ColliderRecord* first = zeroFirst ? r0 : r1;
            ColliderRecord* second = zeroFirst ? r1 : r0;
            if (trigger) {
                triggersNow.push_back({key, first->collider, second->collider});
                continue;
            }
            ContactPair pair;
            pair.key = key;
            pair.first = first->collider;
            pair.second = second->collider;
            // Colliders without a body count as standing still.
            pair.firstVelocity = first->body ? first->body->preStepVelocity : Vector3{};
            pair.secondVelocity = second->body ? second->body->preStepVelocity : Vector3{};
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 n = fromBt(pt.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
            ContactPoint cp;
            // Midway between the two surfaces, so the point is the same from both sides.
            cp.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = n;
            cp.separation = pt.getDistance();
            pair.contacts.push_back(cp);
            // The normal now points towards the first collider, so this is the push on the first;
            // the second gets its negative.
            pair.impulseOnFirst = n * pt.getAppliedImpulse();
            contactsNow.push_back(std::move(pair));
        }
    }

    auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
    // Sorting puts equal keys side by side, which unique and the merge below need; the stable sort
    // keeps a pair's contact points in manifold order.
    std::stable_sort(triggersNow.begin(), triggersNow.end(), byKey);
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(),
                                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                      triggersNow.end());
    std::stable_sort(contactsNow.begin(), contactsNow.end(), byKey);
    std::vector<ContactPair> merged;
    for (ContactPair& p : contactsNow) {
        // Several points or manifolds of one pair become one event: contacts are joined and
        // impulses summed, so 2 and 3 along the same normal count as 5.
        if (!merged.empty() && merged.back().key == p.key) {
            ContactPair& into = merged.back();
            into.contacts.insert(into.contacts.end(), p.contacts.begin(), p.contacts.end());
            into.impulseOnFirst += p.impulseOnFirst;
        } else {
            merged.push_back(std::move(p));
        }
    }

    // Enters are pairs new in this step; exits are pairs gone since the last.
    std::set_difference(triggersNow.begin(), triggersNow.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(pendingTriggerEnters), byKey);
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), triggersNow.begin(), triggersNow.end(),
                        std::back_inserter(pendingTriggerExits), byKey);
    triggerPairs = std::move(triggersNow);
    std::vector<PairKey> keysNow;
    keysNow.reserve(merged.size());
    for (ContactPair& p : merged) {
        // The key is read before the pair may be moved into the queue. As merged is sorted,
        // keysNow is sorted too and can serve the next binary search.
        keysNow.push_back(p.key);
        if (!std::binary_search(contactKeys.begin(), contactKeys.end(), p.key))
            pendingCollisions.push_back(std::move(p));
    }
    contactKeys = std::move(keysNow);
}

// Sends trigger exits, then trigger enters, then collisions.
void PhysicsWorld::Impl::dispatchEvents() {
    // Taken into locals first: a callback that leads to new events then adds to the emptied
    // members, not to the lists being walked.
    const auto exits = std::move(pendingTriggerExits);
    const auto enters = std::move(pendingTriggerEnters);
    const auto collisions = std::move(pendingCollisions);
    pendingTriggerExits.clear();
    pendingTriggerEnters.clear();
    pendingCollisions.clear();
    for (const TriggerPair& p : exits) sendTrigger(p, false);
    for (const TriggerPair& p : enters) {
        // A callback before this one may have switched a collider off (and so sent its exit).
        const auto it =
            std::lower_bound(triggerPairs.begin(), triggerPairs.end(), p,
                             [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
        if (it == triggerPairs.end() || it->key != p.key) continue;
        sendTrigger(p, true);
    }
    for (const ContactPair& p : collisions) {
        // Pairs may wait while other callbacks run. The id check also turns away a collider that
        // was removed and added again, as it has a new id by then.
        if (!isRegistered(p.first, p.key.a) || !isRegistered(p.second, p.key.b)) continue;
        const Collision forFirst = collisionFor(p, true);
        // Both views are built before the first callback, which could remove either collider;
        // hence the second check before telling the other side.
        const Collision forSecond = collisionFor(p, false);
        sendToCollider(*p.first, [&](Component& c) { c.onCollisionEnter(forFirst); });
        if (!isRegistered(p.first, p.key.a) || !isRegistered(p.second, p.key.b)) continue;
        sendToCollider(*p.second, [&](Component& c) { c.onCollisionEnter(forSecond); });
    }
}

// Forgets the collider's pairs. Trigger exits are queued, not sent, because the caller is still in
// the middle of removing the collider; solid contacts end without an event. Erasing keeps both
// lists sorted.
void PhysicsWorld::Impl::dropPairs(ColliderRecord& rec) {
    const uint32_t id = rec.id;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->key.a == id || it->key.b == id) {
            pendingRemovalExits.push_back(*it);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(contactKeys, [&](const PairKey& k) { return k.a == id || k.b == id; });
}

void PhysicsWorld::Impl::flushRemovalExits() {
    if (flushingExits) return; // the outer flush takes the ones queued meanwhile
    flushingExits = true;
    while (!pendingRemovalExits.empty()) {
        // Copied and taken off the queue before sending, since a callback may queue more exits and
        // move the vector's storage.
        const TriggerPair p = pendingRemovalExits.front();
        pendingRemovalExits.erase(pendingRemovalExits.begin());
        sendTrigger(p, false);
    }
    flushingExits = false;
}

} // namespace vexa
