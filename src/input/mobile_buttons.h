#pragma once
// One on-screen touch button: a finger down presses the car's virtual buttons it stands for, the
// finger up releases them. Each finger is its own pointer, so two buttons can be held at once.
// The presses arrive through the event trigger of the button's own object.
#include "game_base.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa_game {

class CarController;
class InitMobileInputs;

class MobileButtons : public Component {
public:
    static void reflect(vexa::Fields<MobileButtons>& f);

    InitMobileInputs* grpInputs = nullptr;
    CarController* carController = nullptr;  // looked up at the first touch
    bool btn_Left = false;
    bool btn_Right = false;
    bool btn_Accelerate = false;
    bool btn_Break = false;
    bool btn_Respawn = false;

    // Adds the pointer-down and pointer-up handlers to the object's event trigger (one is added
    // when the object has none); the trigger's own entries stay.
    void start() override;
    void OnPointerDownDelegate(const vexa::PointerEventData& data);
    void OnPointerUpDelegate(const vexa::PointerEventData& data);

private:
    void findCar();
};

} // namespace vexa_game
