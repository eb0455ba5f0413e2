#pragma once
// The car-selection panels: every roster slot shows one car turning on its display stand, and
// the players step through their slot's cars with keys, pad buttons, sticks or on-screen
// arrows. Each change is stored at once under the slot's selection key, which is all the race
// reads.
#include <memory>
#include <string>
#include <vector>

#include "car/car_table.h"
#include "game_base.h"
#include "platform/input/key_code.h"

namespace vexa {
class EventSystem;
class Text;
} // namespace vexa

namespace vexa_game {

class InventoryCar;
class objRef_MainMenu;

// One roster slot: the index into its car list and the stand that shows the car. The labels
// under the stand are optional.
struct _ListOfCars {
    static void reflect(vexa::Fields<_ListOfCars>& f);
    int currentCarSelection = 0;
    GameObject* pivotToSpawnCar = nullptr;
    vexa::Text* txt_CarName = nullptr;   // the car's display name
    vexa::Text* txt_CarSpeed = nullptr;  // "Speed 4.2", from the car table
};

class CarSelection : public Component {
public:
    static void reflect(vexa::Fields<CarSelection>& f);

    std::vector<_ListOfCars> ListOfCars;  // one per roster slot, slot 0 first
    vexa::Ref<vexa::EventSystem> eventSystem;
    std::vector<bool> l_gamepadActivateJoystick;  // per joystick: its stick must come back to centre
    GameObject* parentMenu = nullptr;             // input counts only while this page is shown
    std::shared_ptr<InventoryCar> inventoryItemCar;
    objRef_MainMenu* objectsReference = nullptr;
    bool b_DisplayCarName = false;  // names under the combined panel's pictures

    void start() override;
    void update() override;

    void initCarSelection(int NumberOfPlayer);
    void initCarSelectionFromTrackSelection();
    void lastCar(int playerNumber);
    void NextCar(int playerNumber);
    void LoadNewCar(int playerNumber);
    vexa::KeyCode FindTheKeyCodeUpdate() const;
    void updateInputs();

    // Roster slot s's count of cars (0 when the inventory has no such slot).
    int carCount(int slot) const;

private:
    void findReferences();
    void restoreStored(int slot);
    void showLabels(int slot, const std::string& objectName);
    void writeJ4PlusName(int slot, const std::string& name);
    void readSticks();
    void readKeys();
    std::string binding(int player, std::string_view action) const;

    CarTable table_;
};

} // namespace vexa_game
