#pragma once
// One on-screen touch button: a finger down presses the car's virtual buttons it stands for, the
// finger up releases them. Each finger is its own pointer, so two buttons can be held at once.
#include "game_base.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa_game {

class CarController;
class InitMobileInputs;

class MobileButtons : public Component, public vexa::UiEventHandler {
public:
    static void reflect(vexa::Fields<MobileButtons>& f);

    InitMobileInputs* grpInputs = nullptr;
    CarController* carController = nullptr;  // looked up at the first touch
    bool btn_Left = false;
    bool btn_Right = false;
    bool btn_Accelerate = false;
    bool btn_Break = false;
    bool btn_Respawn = false;

    void OnPointerDownDelegate(const vexa::PointerEventData& data);
    void OnPointerUpDelegate(const vexa::PointerEventData& data);

    void onPointerDown(const vexa::PointerEventData& e) override { OnPointerDownDelegate(e); }
    void onPointerUp(const vexa::PointerEventData& e) override { OnPointerUpDelegate(e); }

private:
    void findCar();
};

} // namespace vexa_game
