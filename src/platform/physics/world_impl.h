#pragma once
// The physics world's private state, shared by the physics sources only.
// Bullet types are only named here; the sources include Bullet themselves.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btConstraintSolver;
class btDispatcher;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleIndexVertexArray;

namespace vexa {
class Component;
class Engine;
class GameObject;
class Rigidbody;
class Transform;
} // namespace vexa

namespace vexa::physics_detail {

struct BodyRecord;
struct ColliderRecord;
class RayScene;

// Sizes below these are small objects' margins: the cars are ~0.3 units long.
inline constexpr float kBoxMargin = 0.004f;     // units, never more than a fifth of the smallest half-extent
inline constexpr float kMeshMargin = 0.002f;    // units
inline constexpr float kTouchDistance = 0.001f; // units: contact points this close count as touching

// The user pointer of every Bullet object we add.
struct ObjectTag {
    BodyRecord* body = nullptr;         // the body the object is or follows
    ColliderRecord* collider = nullptr; // the object's one collider; null for a body's compound
    uint32_t layerBits = 0;             // layers of the colliders in the object
    bool trigger = false;
};

// One collider in the world.
struct ColliderRecord {
    Collider* collider = nullptr;
    uint32_t id = 0; // serial: orders events and results the same way every run
    BodyRecord* body = nullptr;
    ColliderShape spec; // what the shape was built from
    Vector3 scale{1, 1, 1};
    Vector3 center;
    int layer = 0;
    bool trigger = false;

    btCollisionShape* shape = nullptr; // null for an empty mesh
    btTriangleIndexVertexArray* meshArrays = nullptr;
    std::vector<float> meshVertices; // scaled copy Bullet reads
    std::vector<int> meshIndices;
    btCollisionObject* object = nullptr; // own object: static colliders and triggers
    ObjectTag tag;
    int childIndex = -1; // place in the body's compound

    // Last synced pose of the object: world for a static collider, body frame for a body's.
    Vector3 position;
    Quaternion rotation;
    // What that pose was read from: the transform's pose serial for a static collider, the
    // newest local serial between the collider and its body for a body's.
    uint64_t poseSerial = 0;
};

// One rigid body in the world.
struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint32_t id = 0;
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    ObjectTag tag;
    std::vector<ColliderRecord*> shapes;   // compound children, by child index
    std::vector<ColliderRecord*> triggers; // trigger colliders that follow the body

    Vector3 com;                                       // applied centre of mass, body frame
    Vector3 autoCom;                                   // centre of the colliders' volume, body frame
    Vector3 unitInertia{1.0f / 6, 1.0f / 6, 1.0f / 6}; // principal inertia per kg about autoCom
    float appliedMass = 0;
    bool appliedNeverSleep = true;

    // Accumulated until the next step.
    Vector3 force, acceleration, impulse, velocityChange;
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;

    // Transform pose last written or read, to notice moves made through the transform.
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 lastScale{1, 1, 1};
    bool hasMoveTarget = false;
    Vector3 targetPosition;
    Quaternion targetRotation;

    Vector3 preStepVelocity; // entering the solver: collisions report it
};

struct PairKey {
    uint32_t a = 0, b = 0; // collider ids, a < b
    auto operator<=>(const PairKey&) const = default;
};

struct TriggerPair {
    PairKey key;
    Collider* first = nullptr;  // id a
    Collider* second = nullptr; // id b
};

struct ContactPair {
    PairKey key;
    Collider* first = nullptr;
    Collider* second = nullptr;
    Vector3 firstVelocity, secondVelocity; // before the step
    std::vector<ContactPoint> contacts;    // as seen by first
    Vector3 impulseOnFirst;
};

} // namespace vexa::physics_detail

namespace vexa {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    Engine* engine = nullptr;
    std::function<void(const PhysicsQueryRecord&)> observer;
    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btBroadphaseInterface* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    btOverlapFilterCallback* filter = nullptr;
    std::unique_ptr<physics_detail::RayScene> rays; // what ray casts walk instead of the broadphase

    uint32_t nextId = 1;
    uint64_t staticPlacements = 0;
    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders; // by id
    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;        // by id
    std::array<uint32_t, kLayerCount> collideMask{}; // bit j of entry i: layer i touches layer j

    // Events.
    std::vector<physics_detail::TriggerPair> triggerPairs; // overlapping now, sorted
    std::vector<physics_detail::PairKey> contactKeys;      // touching now, sorted
    std::vector<physics_detail::TriggerPair> pendingTriggerEnters, pendingTriggerExits;
    std::vector<physics_detail::ContactPair> pendingCollisions;
    std::vector<physics_detail::TriggerPair> pendingRemovalExits;
    bool flushingExits = false;

    // Query syncing: at most once per engine pass.
    uint64_t stepCount = 0;
    struct PassKey {
        int64_t frame = -1;
        uint64_t step = 0;
        bool fixed = false;
        bool operator==(const PassKey&) const = default;
    };
    PassKey lastSync;
    PassKey currentPass() const;
    std::vector<physics_detail::ColliderRecord*> unsettled; // added since the last step
    std::vector<physics_detail::BodyRecord*> unsettledBodies;

    // world_impl.cpp: registration
    void attachEngine(Engine& e);
    void clear();
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void dropCollider(Collider& c); // removeCollider without telling anyone yet
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void setKinematic(Rigidbody& rb, bool kinematic);
    void applyActivation(physics_detail::BodyRecord& body);
    physics_detail::BodyRecord* findBodyFor(const Collider& c, const Rigidbody* exclude) const;
    void placeCollider(physics_detail::ColliderRecord& rec, physics_detail::BodyRecord* body, bool rebuild);
    void unplaceCollider(physics_detail::ColliderRecord& rec, bool rebuild);
    void readdObject(btCollisionObject* object);
    void refreshMatrix();
    static bool isRegistered(const Collider* c, uint32_t id);

    // world_shapes.cpp
    void buildShape(physics_detail::ColliderRecord& rec);
    void freeShape(physics_detail::ColliderRecord& rec);

    // world_body.cpp: compound shapes, mass and poses
    void rebuildBody(physics_detail::BodyRecord& body);
    void applyMassProperties(physics_detail::BodyRecord& body);
    void applyCenterOfMass(physics_detail::BodyRecord& body, Vector3 com);
    void placeFollowers(physics_detail::BodyRecord& body);
    void placeStatic(physics_detail::ColliderRecord& rec);
    void teleportBody(physics_detail::BodyRecord& body, Vector3 position, Quaternion rotation);
    void writeBodyPose(physics_detail::BodyRecord& body, Vector3 position, Quaternion rotation);
    void bodyPose(const physics_detail::BodyRecord& body, Vector3& position, Quaternion& rotation) const;

    // world_sync.cpp
    std::vector<physics_detail::ColliderRecord*> memberScratch; // syncBody's list, kept to spare allocations
    void syncAll();
    void syncBodies();
    void syncForStep();
    void syncForQuery();
    void syncBody(physics_detail::BodyRecord& body);
    bool syncCollider(physics_detail::ColliderRecord& rec);
    void refreshCollider(Collider& c);

    // world_step.cpp
    void step(float dt);
    void integrateForces(physics_detail::BodyRecord& body, float dt);
    void writeBack();
    uint64_t hash() const;

    // world_events.cpp
    void collectEvents();
    void dispatchEvents();
    void dropPairs(physics_detail::ColliderRecord& rec);
    void flushRemovalExits();

    // world_queries.cpp
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* closest,
                 std::vector<RaycastHit>* all);
    std::vector<Collider*> overlap(const btCollisionShape& shape, Vector3 center, Quaternion orientation,
                                   int layerMask, bool includeTriggers);
};

namespace physics_detail {
// Body frame pose of an object below (or at) the body's object, from local values only.
void poseInBody(const Transform& body, const Transform& t, Vector3& position, Quaternion& rotation);
// The collider's pose in its body's frame into the record, with the serial it was read at.
void readPoseInBody(ColliderRecord& rec, const BodyRecord& body);
// The newest local serial of the transforms whose local values poseInBody uses.
uint64_t chainSerial(const Transform& body, const Transform& t);
// The collider's own fields (trigger flag, centre, layer, shape) are what the record holds.
bool fieldsUnchanged(const ColliderRecord& rec);
// The collider's pose in its object's frame: the scaled centre, no turn.
Vector3 scaledCenter(const ColliderRecord& rec);
// A Bullet world that also sweeps compound bodies ahead of each step, and invalidates the ray
// scene as objects come and go.
btDiscreteDynamicsWorld* makeDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                           btConstraintSolver* solver,
                                           btCollisionConfiguration* configuration, RayScene& rays);
// The collider of a Bullet object, given the child or triangle index Bullet reports.
ColliderRecord* resolveCollider(const ObjectTag& tag, int index);
// Contacts and triggers go to every component of the collider's object and of its body's object.
void sendToCollider(Collider& target, const std::function<void(Component&)>& call);
} // namespace physics_detail

} // namespace vexa
