#pragma once
// The scene's respawn queue ("RespawnOrderList"): cars heading for the same
// checkpoint take turns; cars for different checkpoints do not wait.
#include <vector>

#include "car/module_cache.h"
#include "game_base.h"

namespace vexa {
class PhysicsWorld;
} // namespace vexa

namespace vexa_game {

class CarController;

class respawnOrder : public Component {
public:
    static void reflect(vexa::Fields<respawnOrder>& f);

    // Entry i of the first three lists describes the i-th waiting car.
    std::vector<CarController*> carList;
    std::vector<GameObject*> checkPointNumber;  // the checkpoint each car goes to
    std::vector<bool> canMove;                  // the car may go to its checkpoint now
    std::vector<int> listNumber;  // checkpoints that have a car allowed to move there, each once

    void Vexa_AddCarToRespawnList(CarController* newCar, GameObject* checkpoint);
    void returnCarCanMove(CarController* newCar, GameObject* checkpoint, int posNumber);
    bool carCanGoToRespawnPosition(const CarController* newCar) const;
    // True while another car overlaps the spot where newCar stands.
    bool carCanRespawn(const CarController* newCar) const;
    // Releases newCar from the queue and hands its checkpoint on; always true.
    bool UpdateCarToRespawn(const CarController* newCar);

    // A checkpoint's number is its object's name; -1 for a missing one or a name that is no number.
    static int checkpointNumber(const GameObject* checkpoint);

private:
    ModuleCache<vexa::PhysicsWorld> physics_;  // asked every frame while a car waits to respawn

    bool contains(int number) const;
};

} // namespace vexa_game
