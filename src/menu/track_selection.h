#pragma once
// The track page's car panels and second-player widgets ("TrackSelection"). The mode page shows
// and hides the panels that fit the players and the mode; going back from the track page shows
// the car panels again with the cars they held.
#include "game_base.h"

namespace vexa {
class Text;
}

namespace vexa_game {

class CarSelection;

class TrackSelection : public Component {
public:
    static void reflect(vexa::Fields<TrackSelection>& f);

    GameObject* J2 = nullptr;  // car panels of roster slots 1, 2 and 3
    GameObject* J3 = nullptr;
    GameObject* J4 = nullptr;
    CarSelection* carSelection = nullptr;
    GameObject* button_Trial = nullptr;
    vexa::Text* TextPlayer2 = nullptr;         // label of the second car
    GameObject* Buttons_Choose_Car = nullptr;  // the second player's car buttons

    void BackFromTrackSelection();
    void Vexa_ActivateMoreThan4Cars();
};

} // namespace vexa_game
