#pragma once
#include "platform/core/component.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {

class PhysicsWorld;
template <class T> class Fields;

namespace physics_detail {
struct BodyRecord;
}

// A simulated body. Its colliders are those on its object and below it (up
// to the next Rigidbody). Forces accumulate until the next physics step and
// are cleared after it. Positions are of the object's origin; the centre of
// mass is given in the body's frame.
class Rigidbody : public Component {
public:
    static void reflect(Fields<Rigidbody>& f);  // "isKinematic" included
    float mass = 1;            // kg
    float drag = 0;            // 1/s: velocity *= max(0, 1 - dt * drag) each step
    float angularDrag = 0.05f; // 1/s: the same for angular velocity
    bool useGravity = true;
    float maxAngularVelocity = 7; // rad/s
    bool neverSleep = true;       // a body left still stays awake (cars never sleep)

    enum class ForceMode {
        Force,          // N, over the step
        Acceleration,   // units/s², over the step, whatever the mass
        Impulse,        // N·s, at once
        VelocityChange, // units/s, at once, whatever the mass
    };

    // A kinematic body follows its transform and movePosition/moveRotation,
    // pushes dynamic bodies and is pushed by nothing. Switching keeps the pose;
    // back to dynamic it moves with the last velocity given.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vector3 velocity() const; // units/s, world
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const; // rad/s, world axis
    void setAngularVelocity(Vector3 w);

    Vector3 position() const;    // of the object's origin, world
    void setPosition(Vector3 p); // teleport, at once
    Quaternion rotation() const;
    void setRotation(Quaternion q); // teleport, at once
    void movePosition(Vector3 p);   // kinematic: moved there during the next step; dynamic: teleport
    void moveRotation(Quaternion q);

    Vector3 centerOfMass() const; // body frame, units
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass(); // back to the centre of the colliders' bounds
    Vector3 worldCenterOfMass() const;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force); // force in the body's frame
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force); // N·m (or its mode's unit), world
    void addRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    Vector3 getPointVelocity(Vector3 worldPoint) const;         // units/s
    Vector3 getRelativePointVelocity(Vector3 localPoint) const; // point in the body's frame

    void wakeUp();
    void sleep(); // rests until touched, pushed or woken
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyRecord* record_ = nullptr;
    bool kinematic_ = false;
    // Kept while the body is out of the world (or before it enters).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    bool customCenterOfMass_ = false;
};

} // namespace vexa
