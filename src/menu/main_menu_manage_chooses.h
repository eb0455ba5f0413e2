#pragma once
// The mode page: one or two players, the game mode, and the car panels that fit them; the online
// button and the loader that shows the loading page before a scene loads.
#include <memory>
#include <string>

#include "game_base.h"
#include "input/vexa_change_button_navigation.h"

namespace vexa {
class Button;
}

namespace vexa_game {

class MainMenuManageChooses : public Component {
public:
    static void reflect(vexa::Fields<MainMenuManageChooses>& f);

    std::string b_ModeSoloMulti = "Solo";  // "Solo" or "Multi"
    std::string b_GameMode = "Arcade";     // the last mode chosen
    std::unique_ptr<Vexa_ChangeButtonNavigation> changeBtnNavigation;  // made before the first frame
    vexa::Button* btn_BackSelectMode = nullptr;
    vexa::Button* btn_ValidateChampionship = nullptr;
    vexa::Button* btn_ValidateArcadeTrial = nullptr;

    void start() override;

    void Choose_Solo_Or_Multi(const std::string& newMode);
    void Choose_GameMode(const std::string& newMode);
    void Vexa_PressButtonChampionship();
    void Vexa_PressButtonArcadeTrial();
    void Vexa_PressButtonBackFromChampionship();
    void Vexa_PressButtonBackFromArcadeTrial();
    void Vexa_PressButtonOnlineMultiplayer();
    // Shows the loading page (when the scene has "Canvas_MainMenu") and loads the scene `value`.
    vexa::Routine E_Load_LCD(std::string value);
    void loadScene(const std::string& value);  // starts E_Load_LCD; for buttons

private:
    void downFromBackLeadsTo(vexa::Button* target);
    void showCarPanels(const std::string& mode);
};

} // namespace vexa_game
