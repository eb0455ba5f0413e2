/*
 * Writes a track's picture, name and place into the preview's widgets. Both public methods pass a
 * zero-based index to show, which looks up the current championship and fills the widgets that are
 * set.
 */
#include "race/update_sprite_scale.h"

#include <string>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/championship_link.h"

namespace vexa_game {

void UpdateSpriteScale::reflect(vexa::Fields<UpdateSpriteScale>& f) {
    f("trackSprite", &UpdateSpriteScale::trackSprite)("trackName", &UpdateSpriteScale::trackName)(
        "trackPositionInList", &UpdateSpriteScale::trackPositionInList);
}

void UpdateSpriteScale::Vexa_UpdateNextTrackSprite() {
    if (const championshipM* m = findChampionshipManager(engine())) show(m->currentTrackInTheList);
}

void UpdateSpriteScale::Vexa_UpdateTrackSprite() { show(0); }

void UpdateSpriteScale::show(int track) {
    const championshipM* m = findChampionshipManager(engine());
    const _Championship* c = m ? m->currentChampionship() : nullptr;
    if (!c) return;
    const _Championship& champ = *c;
    const auto k = static_cast<size_t>(track);
    // Tested before any write, so a refused track leaves all three widgets alone. An index equal
    // to the number of pictures, one past the last track, stops here too.
    if (track < 0 || k >= champ.scenesSprite.size() || champ.scenesSprite[k].empty()) return;
    if (trackSprite) trackSprite->sprite = champ.scenesSprite[k];
    if (trackName && k < champ.TracksName.size()) trackName->text = champ.TracksName[k];
    // Index 2 with five names gives "Track 3/5"; the total counts names, not pictures.
    if (trackPositionInList)
        trackPositionInList->text = "Track " + std::to_string(track + 1) + "/" + std::to_string(champ.TracksName.size());
}

} // namespace vexa_game
