/*
 * Prints a summary of one car's drive at a set interval, plus a line when its lap counter rises.
 * Start keeps a car that is already set and otherwise looks one up by tag; without a car, update
 * does nothing. Report builds its text from the car's state at that moment and changes no timer,
 * so extra calls do not disturb the timed lines.
 */
#include "car/drive_log.h"

#include <cmath>

#include <fmt/format.h>

#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/route/waypoint_circuit.h"
#include "state/scene_names.h"

namespace vexa_game {

void DriveLog::reflect(vexa::Fields<DriveLog>& f) { f("car", &DriveLog::car)("interval", &DriveLog::interval); }

void DriveLog::start() {
    if (!car)
        if (GameObject* o = engine().findWithTag(kTag_Car)) car = o->getComponent<CarController>();
    if (!car) warn("DriveLog: no car to follow (nothing tagged \"Car\" with a CarController)");
}

void DriveLog::update() {
    if (!car) return;
    elapsed_ += time().deltaTime;
    clock_ += time().deltaTime;
    if (const auto* follow = car->getComponent<CarPathFollow>()) {
        // Zero means no lap seen yet: the counter's present value becomes the baseline, so the
        // first look reports no lap as done.
        if (lap_ == 0) lap_ = follow->iLapCounter;
        if (follow->iLapCounter > lap_) {
            print(fmt::format("lap {} done t={:.2f}", lap_, elapsed_));
            lap_ = follow->iLapCounter;
        }
    }
    // The small margin keeps float rounding from putting a line off by a frame when the sum ends
    // just short of the interval.
    if (clock_ + 1e-4f < interval) return;
    // The excess is dropped, not carried over: with an interval of 1 and frames of 0.3 s, a line
    // comes every 1.2 s.
    clock_ = 0;
    print(report());
}

std::string DriveLog::report() const {
    if (!car) return "drive: no car";
    const Vector3 p = car->transform().position();
    const float speed = car->rb ? car->rb->velocity().magnitude() : 0.f;

    int lap = 0;
    float fraction = 0, offset = 0, heading = 0;
    int passed = 0, checkpoints = static_cast<int>(engine().findGameObjectsWithTag(kTag_Checkpoint).size());
    if (const auto* follow = car->getComponent<CarPathFollow>(); follow && follow->Track) {
        const vexa::WaypointCircuit& route = *follow->Track;
        lap = follow->iLapCounter;
        // A route of zero length leaves the fraction at 0. With 19 checkpoints, a fraction of
        // 0.347 gives floor(6.593 + 0.5) = 7 passed.
        if (route.length() > 0) fraction = follow->progressDistance / route.length();
        // The track builder spaces its checkpoints evenly, half a gap from the line.
        passed = static_cast<int>(std::floor(fraction * static_cast<float>(checkpoints) + 0.5f));
        const vexa::RoutePoint nearest = route.getRoutePoint(route.closestDistance(p));
        // For a route running along +z this gives +x, so a car to the right of the line gets a
        // positive offset.
        const Vector3 right = vexa::cross(Vector3::up(), nearest.direction).normalized();
        offset = vexa::dot(p - nearest.position, right);
        const Vector3 f = car->transform().forward();
        // Both directions are flattened to the ground plane, so a slope does not count as a
        // heading error.
        heading = vexa::signedAngle({nearest.direction.x, 0, nearest.direction.z}, {f.x, 0, f.z}, Vector3::up());
    }

    std::string surface = "none";
    if (const auto* world = engine().findModule<vexa::PhysicsWorld>()) {
        vexa::RaycastHit hit;
        // The ground probe looks through cars.
        if (world->raycast(p + Vector3::up() * 0.05f, Vector3::down(), hit, 2, ~(1 << kLayer_Car)))
            surface = hit.gameObject() ? hit.gameObject()->tag : "none";
    }
    return fmt::format(
        "drive t={:.2f} lap={} fraction={:.3f} checkpoint={}/{} speed={:.2f} offset={:+.2f} heading={:+.1f} surface={}",
        elapsed_, lap, fraction, passed, checkpoints, speed, offset, heading, surface);
}

} // namespace vexa_game
