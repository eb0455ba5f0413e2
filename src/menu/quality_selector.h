#pragma once
// The screen-resolution and graphics-quality picker: steps through the display's resolutions,
// switches full screen to the one chosen, and marks the quality level in use.
#include <vector>

#include "game_base.h"

namespace vexa {
class Text;
struct Resolution;
}

namespace vexa_game {

class QualitySelector : public Component {
public:
    static void reflect(vexa::Fields<QualitySelector>& f);

    int currentResolution = 0;
    vexa::Text* txt_Resolution = nullptr;
    std::vector<GameObject*> l_QualityButtons;    // the quality buttons' objects
    std::vector<GameObject*> l_QualityCheckmarks; // one per quality level, by level number
    int LastHeightResolution = 0;
    int LastWidthResolution = 0;

    void start() override;
    void ChooseQualitySettings(int quality);
    void ChooseResolution(int value);  // +1 or -1
    void ValidateResolution();
    void InitQualitySettingsOnScreen();

private:
    std::vector<vexa::Resolution> resolutions() const;
    void show(const vexa::Resolution& r);
};

} // namespace vexa_game
