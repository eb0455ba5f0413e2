#include "menu/track_selection.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/text.h"

namespace vexa_game {

void TrackSelection::reflect(vexa::Fields<TrackSelection>& f) {
    f("J2", &TrackSelection::J2)("J3", &TrackSelection::J3)("J4", &TrackSelection::J4)(
        "button_Trial", &TrackSelection::button_Trial)("TextPlayer2", &TrackSelection::TextPlayer2)(
        "Buttons_Choose_Car", &TrackSelection::Buttons_Choose_Car);
}

} // namespace vexa_game
