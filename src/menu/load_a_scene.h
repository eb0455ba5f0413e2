#pragma once
// The menu buttons' scene loaders: by name, by build index, the scene again, and back to "Menu"
// with a loading page shown. Each load runs in the background and activates once done.
#include <string>

#include "game_base.h"

namespace vexa_game {

class LoadAScene : public Component {
public:
    static void reflect(vexa::Fields<LoadAScene>& f);

    void Vexa_LoadAScene(const std::string& scenName);
    void LoadASceneWithThisNumber(int value);
    void ReloadAScene();
    void Vexa_LoadMenuScene(int loadingScreen);

    vexa::Routine E_Load_LCD(std::string value);
    vexa::Routine E_Load_LCD_With_Int(int value);
};

} // namespace vexa_game
