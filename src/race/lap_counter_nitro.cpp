// Lap counter: player 1's purchased nitro, spent from the market stock.
#include <algorithm>
#include <cmath>

#include "car/car_controller.h"
#include "race/lap_counter.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

constexpr float kNitroGain = 1.2f;      // units/s added to MaxSpeed
constexpr float kNitroSpeedCap = 6.f;   // units/s, no purchased boost goes past it

GameObject* nitroButton(LapCounter& lc, int n) {
    return n == 1 ? lc.Btn_Nitro1 : n == 2 ? lc.Btn_Nitro2 : n == 3 ? lc.Btn_Nitro3 : nullptr;
}

} // namespace

CarController* LapCounter::player1Car() const {
    if (!carController.empty() && carController[0]) return carController[0];
    // Before the roster is tracked, look the car up directly.
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car))
        if (auto* c = o->getComponent<CarController>(); c && c->playerNumber == 1) return c;
    return nullptr;
}

void LapCounter::Nitro_Database() {
    PrefStore& prefs = prefsOf(*this);
    for (int n = 1; n <= 3; ++n) {
        const std::string key = nitroStockKey(n);
        GameObject* button = nitroButton(*this, n);
        if (prefs.getInt(key, kMarket_My_Nitro_Default) <= 0) {
            if (button) button->setActive(false);
            prefs.setInt(key, 0);
        } else if (button) {
            button->setActive(true);
        }
    }
}

void LapCounter::Nitro_Click(int x) {
    if (x < 1 || x > 3 || Nitro) return;
    PrefStore& prefs = prefsOf(*this);
    const std::string key = nitroStockKey(x);
    const int stock = prefs.getInt(key, kMarket_My_Nitro_Default) - 1;
    prefs.setInt(key, stock);

    Nitro = true;
    if (CarController* c = player1Car()) {
        c->Nitro = true;
        c->Nitro_UiOrPrefab = true;
        nitroSpeedBefore_ = c->MaxSpeed;
        c->MaxSpeed = std::max(c->MaxSpeed, std::min(c->MaxSpeed + kNitroGain, kNitroSpeedCap));
        nitroSpeedAfter_ = c->MaxSpeed;
    }
    Game_Timer_Past = Game_Timer + (x == 1 ? 3 : x == 2 ? 5 : 7);
    if (stock <= 0)
        if (GameObject* button = nitroButton(*this, x)) button->setActive(false);
}

void LapCounter::Car_Last() {
    Game_Timer = static_cast<int>(std::floor(Timer));
    if (!Nitro || Game_Timer < Game_Timer_Past) return;
    Game_Timer_Past = 0;
    Nitro = false;
    if (CarController* c = player1Car()) {
        c->Nitro = false;
        c->Nitro_UiOrPrefab = false;
        // Take back exactly what the boost added, even if rounding would leave a trace.
        if (c->MaxSpeed == nitroSpeedAfter_)
            c->MaxSpeed = nitroSpeedBefore_;
        else
            c->MaxSpeed -= nitroSpeedAfter_ - nitroSpeedBefore_;
    }
    nitroSpeedBefore_ = nitroSpeedAfter_ = 0;
}

} // namespace vexa_game
