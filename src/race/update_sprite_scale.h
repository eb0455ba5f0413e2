#pragma once
// The track preview of the championship standings: a championship track's picture, name and
// place in the championship.
#include "game_base.h"

namespace vexa {
class Image;
class Text;
} // namespace vexa

namespace vexa_game {

class UpdateSpriteScale : public Component {
public:
    static void reflect(vexa::Fields<UpdateSpriteScale>& f);

    vexa::Image* trackSprite = nullptr;
    vexa::Text* trackName = nullptr;
    vexa::Text* trackPositionInList = nullptr;

    // The track the championship goes on to (its current track, already advanced).
    void Vexa_UpdateNextTrackSprite();
    // The championship's first track, for a restart.
    void Vexa_UpdateTrackSprite();

private:
    void show(int track);  // a track without a picture leaves the preview as it is
};

} // namespace vexa_game
