#pragma once
// One player's speed, last and best lap and a minimap of the circuit.
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class Image;
class RectTransform;
class Text;
class WaypointCircuit;
} // namespace vexa

namespace vexa_game {

class LapCounter;

// Sits on a HUD panel of one human player. Player 2's panel shows only while a
// second human drives (two players on a split screen).
class RaceHud : public Component {
public:
    static void reflect(vexa::Fields<RaceHud>& f);

    int playerNumber = 1;               // 1 or 2
    vexa::Text* Txt_Speed = nullptr;    // "123"
    vexa::Text* Txt_LastLap = nullptr;  // "38.900", "--" before the first lap is done
    vexa::Text* Txt_BestLap = nullptr;
    GameObject* obj_Minimap = nullptr;  // a panel the map is drawn into
    float trackDotSize = 5;             // reference pixels
    float carDotSize = 10;              // reference pixels; the player's is half as big again
    vexa::Color trackColor{1, 1, 1, 0.75f};
    // Stretches of other road surfaces show in the colour their setting gives them; where it gives
    // none, in these, by the tag of the ground under the route: dirt, packed snow, a sandy road.
    std::vector<std::string> stretchTags{"Dirt", "SnowRoad", "SandRoad"};
    std::vector<vexa::Color> stretchColors{{0.85f, 0.5f, 0.22f, 1}, {0.4f, 0.78f, 1, 1}, {1, 0.84f, 0.3f, 1}};

    void start() override;
    void update() override;

    // "38.900": seconds with milliseconds, minutes in front from one minute on ("1:02.500").
    static std::string formatLapTime(float seconds);
    // The car's colour: its chassis paint, else one of a fixed set by roster slot.
    static vexa::Color carColor(const GameObject& car, int slot);

private:
    bool buildMap();
    void updateMap();
    void updateTexts();
    void showPanel(bool show);
    vexa::Vector2 toMap(vexa::Vector3 world) const;
    vexa::Color roadColorAt(vexa::Vector3 routePoint) const;
    vexa::Image& dot(const std::string& name, float size, vexa::Color color);

    LapCounter* lapCounter_ = nullptr;
    vexa::WaypointCircuit* route_ = nullptr;
    bool mapBuilt_ = false;
    bool shown_ = false;
    vexa::Vector2 mapMin_, mapSize_{1, 1};  // route bounds on the ground, x and z
    vexa::Vector2 panelSize_{1, 1};        // reference pixels
    float scale_ = 1;                      // reference pixels per unit
    std::vector<vexa::RectTransform*> carDots_;  // per roster slot
};

} // namespace vexa_game
