/*
 * Keeps the queue of cars waiting to be put back at checkpoints. Adding a car appends one entry to
 * three parallel lists and decides whether it may move at once; listNumber holds the checkpoints
 * already given to a car. Waiting cars ask whether they may go and whether another car blocks the
 * spot, and releasing a car passes its checkpoint to the next in line. The three lists must change
 * together, since an index means the same car in each.
 */
#include "car/respawn_order.h"

#include <algorithm>
#include <charconv>

#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "state/scene_names.h"

namespace vexa_game {

// The queue is run-time state only: it starts empty in every race scene.
void respawnOrder::reflect(vexa::Fields<respawnOrder>&) {}

int respawnOrder::checkpointNumber(const GameObject* checkpoint) {
    if (!checkpoint) return -1;
    const std::string& name = checkpoint->name;
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be the number: "12" gives 12, while "12a", an empty name or a value
    // too large for int gives -1.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return -1;
    return n;
}

bool respawnOrder::contains(int number) const {
    return std::find(listNumber.begin(), listNumber.end(), number) != listNumber.end();
}

void respawnOrder::Vexa_AddCarToRespawnList(CarController* newCar, GameObject* checkpoint) {
    if (checkpoint && checkpointNumber(checkpoint) < 0)
        warn("Checkpoint '" + checkpoint->name + "' is not named by its number; its cars queue together");
    carList.push_back(newCar);
    checkPointNumber.push_back(checkpoint);
    canMove.push_back(true);
    // The entry must exist before this call, which writes its canMove. With listNumber holding 3,
    // another car for 3 has to wait, while a car for 5 may go and adds 5.
    returnCarCanMove(newCar, checkpoint, static_cast<int>(carList.size()) - 1);
    const int n = checkpointNumber(checkpoint);
    if (!contains(n)) listNumber.push_back(n);
}

void respawnOrder::returnCarCanMove(CarController*, GameObject* checkpoint, int posNumber) {
    if (posNumber < 0 || static_cast<size_t>(posNumber) >= canMove.size()) return;
    // Runs before the checkpoint joins listNumber: the first car for a checkpoint moves at once.
    if (listNumber.empty()) canMove[static_cast<size_t>(posNumber)] = true;
    if (contains(checkpointNumber(checkpoint))) canMove[static_cast<size_t>(posNumber)] = false;
}

// A car that is not in the queue gets false, the same answer as one still waiting its turn.
bool respawnOrder::carCanGoToRespawnPosition(const CarController* newCar) const {
    for (size_t i = 0; i < carList.size(); ++i)
        if (carList[i] == newCar && canMove[i]) return true;
    return false;
}

bool respawnOrder::carCanRespawn(const CarController* newCar) const {
    if (!newCar) return false;
    auto* world = physics_.find(*this);
    // Without a physics world nothing can be tested, and the spot is reported as not blocked.
    if (!world) return false;
    world->syncTransforms();  // the car was moved by its routine in this pass
    const Transform& spot = newCar->transform();
    const GameObject& self = newCar->gameObject();
    int count = 0;
    for (vexa::Collider* c : world->overlapBox(spot.position(), {0.1f, 0.5f, 0.5f}, spot.rotation())) {
        // A car's colliders sit below its body; the body's object carries the tag.
        GameObject& own = c->gameObject();
        vexa::Rigidbody* body = c->attachedRigidbody();
        GameObject& owner = body ? body->gameObject() : own;
        // The car's own colliders overlap the box as well, so they are skipped, whether matched
        // through their body or by sitting below the car.
        if (&owner == &self || own.transform().isChildOf(self.transform())) continue;
        // This counts colliders, not cars; only zero or more than zero matters to the result.
        if (owner.compareTag(kTag_Car) || own.compareTag(kTag_Car)) ++count;
    }
    return count != 0;
}

bool respawnOrder::UpdateCarToRespawn(const CarController* newCar) {
    int n = 0;
    // The index advances only past entries that stay, because erasing moves the next entry into
    // the same place.
    for (size_t i = 0; i < carList.size();) {
        if (carList[i] != newCar) {
            ++i;
            continue;
        }
        // Read before the entry is erased, as the number is needed to free the checkpoint.
        const int number = checkpointNumber(checkPointNumber[i]);
        for (size_t j = 0; j < listNumber.size();) {
            if (listNumber[j] == number) {
                n = number;
                listNumber.erase(listNumber.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
        carList.erase(carList.begin() + static_cast<std::ptrdiff_t>(i));
        checkPointNumber.erase(checkPointNumber.begin() + static_cast<std::ptrdiff_t>(i));
        canMove.erase(canMove.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The checkpoint passes to the next car that waits for it, in order of request.
    for (size_t k = 0; k < carList.size(); ++k)
        if (checkpointNumber(checkPointNumber[k]) == n) {
            // With A and C waiting for 3 and B for 5, releasing A lets C go and leaves B alone.
            // The number returns to listNumber so that later cars for 3 queue behind C.
            canMove[k] = true;
            listNumber.push_back(n);
            break;
        }
    return true;
}

} // namespace vexa_game
