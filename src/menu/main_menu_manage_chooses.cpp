/*
 * Turns the choices on the mode page into stored preferences and into the set of car panels that
 * is active. The player choice is kept in a field that the game mode choice reads when it sets the
 * panels, so the player choice has to come first. The remaining buttons redirect navigation from
 * the back button or start a scene load behind the loading page.
 */
#include "menu/main_menu_manage_chooses.h"

#include "menu/main_menu_pages.h"
#include "menu/menu_manager.h"
#include "menu/obj_ref_main_menu.h"
#include "menu/track_selection.h"
#include "platform/assets/field_traits.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void MainMenuManageChooses::reflect(vexa::Fields<MainMenuManageChooses>& f) {
    f("b_ModeSoloMulti", &MainMenuManageChooses::b_ModeSoloMulti)("b_GameMode", &MainMenuManageChooses::b_GameMode)(
        "btn_BackSelectMode", &MainMenuManageChooses::btn_BackSelectMode)(
        "btn_ValidateChampionship", &MainMenuManageChooses::btn_ValidateChampionship)(
        "btn_ValidateArcadeTrial", &MainMenuManageChooses::btn_ValidateArcadeTrial);
}

// Until this has run, downFromBackLeadsTo does nothing.
void MainMenuManageChooses::start() { changeBtnNavigation = std::make_unique<Vexa_ChangeButtonNavigation>(); }

// The field takes whatever text is given, but the stored player count changes only for the two
// known words. The panels are not updated here; that waits for the next Choose_GameMode.
void MainMenuManageChooses::Choose_Solo_Or_Multi(const std::string& newMode) {
    b_ModeSoloMulti = newMode;
    if (newMode == "Solo") prefsOf(*this).setInt(std::string(kHowManyPlayers), 1);
    else if (newMode == "Multi") prefsOf(*this).setInt(std::string(kHowManyPlayers), 2);
}

void MainMenuManageChooses::Choose_GameMode(const std::string& newMode) {
    b_GameMode = newMode;
    // An unknown mode is kept in b_GameMode, while the stored preference keeps its former value
    // and no panel changes.
    if (newMode == kGameMode_Arcade || newMode == kGameMode_TimeTrial || newMode == kGameMode_Championship)
        prefsOf(*this).setString(std::string(kWhich_GameMode), newMode);
    showCarPanels(newMode);
}

// Both holders are looked up by name on each call. A missing one leaves its panel pointers null,
// which setActive skips.
void MainMenuManageChooses::showCarPanels(const std::string& mode) {
    TrackSelection* track = nullptr;
    if (GameObject* o = engine().find(kObject_TrackSelection)) track = o->getComponent<TrackSelection>();
    objRef_MainMenu* refs = nullptr;
    if (GameObject* o = engine().find(kObject_ObjectsReference)) refs = o->getComponent<objRef_MainMenu>();
    GameObject* j2 = track ? track->J2 : nullptr;
    GameObject* j3 = track ? track->J3 : nullptr;
    GameObject* j4 = track ? track->J4 : nullptr;
    GameObject* combined = refs ? refs->carSelection_J4Plus : nullptr;
    const bool combinedPanel = refs && refs->showMoreThan4Cars;
    // The test of combinedPanel comes first because it is true only when refs exists; this also
    // covers the uses of refs below.
    const bool wholeCombined = combinedPanel && !refs->showOnlyP1andP2;

    if (mode == kGameMode_Arcade || mode == kGameMode_Championship) {
        // Without a TrackSelection the last branch runs instead, and the combined panel is hidden.
        if (combinedPanel && track) {
            if (b_ModeSoloMulti == "Solo") {
                setActive(j2, false);
                setActive(j3, false);
                setActive(j4, false);
                setActive(combined, wholeCombined);
                if (wholeCombined) setActive(refs->J4Plus_J2_Camera3D, true);
            } else if (b_ModeSoloMulti == "Multi") {
                // J2 is left as it is here, since the second player uses it. In Solo it is hidden,
                // and its view inside the combined panel is turned on instead.
                setActive(j3, false);
                setActive(j4, false);
                setActive(combined, wholeCombined);
                if (wholeCombined) setActive(refs->J4Plus_J2_Camera3D, false);
            }
        } else if (b_ModeSoloMulti == "Solo" || b_ModeSoloMulti == "Multi") {
            setActive(j2, true);
            setActive(j3, true);
            setActive(j4, true);
            setActive(combined, false);
        }
    } else if (mode == kGameMode_TimeTrial) {
        setActive(j2, false);
        setActive(j3, false);
        setActive(j4, false);
        setActive(combined, false);
    }
}

void MainMenuManageChooses::downFromBackLeadsTo(vexa::Button* target) {
    if (changeBtnNavigation) changeBtnNavigation->Vexa_NewButtonNavigation(btn_BackSelectMode, target, "Down");
}

void MainMenuManageChooses::Vexa_PressButtonChampionship() { downFromBackLeadsTo(btn_ValidateChampionship); }
void MainMenuManageChooses::Vexa_PressButtonBackFromChampionship() { downFromBackLeadsTo(btn_ValidateChampionship); }
void MainMenuManageChooses::Vexa_PressButtonArcadeTrial() { downFromBackLeadsTo(btn_ValidateArcadeTrial); }
void MainMenuManageChooses::Vexa_PressButtonBackFromArcadeTrial() { downFromBackLeadsTo(btn_ValidateArcadeTrial); }

void MainMenuManageChooses::Vexa_PressButtonOnlineMultiplayer() { loadScene(std::string(kScene_Vexa_Lobby)); }

void MainMenuManageChooses::loadScene(const std::string& value) { startRoutine("E_Load_LCD", E_Load_LCD(value)); }

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
vexa::Routine MainMenuManageChooses::E_Load_LCD(std::string value) {
    if (GameObject* canvas = engine().find(kObject_Canvas_MainMenu))
        if (auto* pages = canvas->getComponent<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(kMainMenuPage_Loading);
    // Two frame ends pass before the load begins, giving the loading page time to be drawn.
    co_await vexa::endOfFrame();
    co_await vexa::endOfFrame();
    if (!engine().scenes().loadSceneAsync(value)) warn("E_Load_LCD: no scene '" + value + "' in the build list");
}

} // namespace vexa_game
