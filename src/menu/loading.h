#pragma once
// The career menus' loader: the next track scene of a career mode, or the lobby, loaded in the
// background behind a loading panel with a bar and a percentage.
#include <string>

#include "game_base.h"

namespace vexa {
class Slider;
class Text;
} // namespace vexa

namespace vexa_game {

class Loading : public Component {
public:
    static void reflect(vexa::Fields<Loading>& f);

    GameObject* loadingPanel = nullptr;
    GameObject* Canvas_Panel = nullptr;
    GameObject* Canvas_Panel_Popup_1 = nullptr;
    vexa::Slider* loadingBar = nullptr;  // 0..1
    vexa::Text* loadingText = nullptr;

    // Mode 0 the lobby, 1 Career, 2 Royal, 3 Special, 4-6 Mod1-Mod3; anything else loads nothing.
    void LoadLevel(int Mod);
    vexa::Routine LoadSceneAsync(std::string levelName);

    // The scene LoadLevel picks for a mode ("" for none): the track at the player's level, or a
    // random one once every track of the mode is done.
    std::string sceneFor(int Mod);
    // "Loading 42.5%": the language's word, then the share with up to 7 significant digits.
    static std::string percentText(const std::string& word, float share);
};

} // namespace vexa_game
