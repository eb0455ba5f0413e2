/*
 * Restores the car panels when the player leaves the track page, from the game mode and player
 * count kept in the preferences. The mode decides which panels are visible, the player count then
 * sets the second player's widgets, and the car selection is initialised last, once the panels are
 * in their final state. The reference object found by name supplies the switches for fields of
 * more than four cars.
 */
#include "menu/track_selection.h"

#include "menu/car_selection.h"
#include "menu/obj_ref_main_menu.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/text.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
// Accepts null, so an unassigned panel is simply skipped.
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

void TrackSelection::reflect(vexa::Fields<TrackSelection>& f) {
    f("J2", &TrackSelection::J2)("J3", &TrackSelection::J3)("J4", &TrackSelection::J4)(
        "carSelection", &TrackSelection::carSelection)("button_Trial", &TrackSelection::button_Trial)(
        "TextPlayer2", &TrackSelection::TextPlayer2)("Buttons_Choose_Car", &TrackSelection::Buttons_Choose_Car);
}

void TrackSelection::Vexa_ActivateMoreThan4Cars() {
    GameObject* o = engine().find(kObject_ObjectsReference);
    auto* refs = o ? o->getComponent<objRef_MainMenu>() : nullptr;
    if (!refs) return;
    // The extra panel needs more than four cars enabled and must not be limited to the first two
    // players; otherwise it is hidden.
    show(refs->carSelection_J4Plus, refs->showMoreThan4Cars && !refs->showOnlyP1andP2);
}

void TrackSelection::BackFromTrackSelection() {
    auto& prefs = prefsOf(*this);
    const std::string mode = prefs.getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    const int players = prefs.getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    GameObject* o = engine().find(kObject_ObjectsReference);
    auto* refs = o ? o->getComponent<objRef_MainMenu>() : nullptr;
    if (o) print(o->name);
    if (mode == kGameMode_Arcade || mode == kGameMode_Championship) {
        // With a larger field, only the human players' own panels are shown here, and the extra
        // panel is handled below. A missing reference object counts as a field of four.
        if (refs && refs->showMoreThan4Cars) {
            if (players == 1) {
                show(J2, false);
                show(J3, false);
                show(J4, false);
            } else if (players == 2) {
                show(J2, true);
                show(J3, false);
                show(J4, false);
                show(refs->J4Plus_J2_Camera3D, false);
            }
            Vexa_ActivateMoreThan4Cars();
        } else {
            show(J2, true);
            show(J3, true);
            show(J4, true);
        }
    } else if (mode == kGameMode_TimeTrial) {
        show(J2, false);
        show(J3, false);
        show(J4, false);
        if (refs) show(refs->carSelection_J4Plus, false);
    }
    // Applies in each mode. A count other than 1 or 2 leaves the label and the buttons as they
    // were.
    if (players == 1) {
        show(button_Trial, true);
        if (TextPlayer2) TextPlayer2->text = "CPU";
        show(Buttons_Choose_Car, false);
    } else if (players == 2) {
        show(button_Trial, false);
        if (TextPlayer2) TextPlayer2->text = "P2";
        show(Buttons_Choose_Car, true);
        Vexa_ActivateMoreThan4Cars();
    }
    if (carSelection) carSelection->initCarSelectionFromTrackSelection();
}

} // namespace vexa_game
