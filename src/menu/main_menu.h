#pragma once
// The track list of the main menu ("ScrollMenu_Manager"): parallel lists, one entry per track, the
// carousel position, and the first start's default best-times tables and unlocks.
#include <string>
#include <vector>

#include "game_base.h"
#include "platform/core/vector.h"

namespace vexa {
class Text;
}

namespace vexa_game {

// Default best times of one track: one name and one time (ms) per record.
struct _LeadName {
    static void reflect(vexa::Fields<_LeadName>& f);
    std::vector<std::string> Names;
    std::vector<int> Score;
};

class MainMenu : public Component {
public:
    static void reflect(vexa::Fields<MainMenu>& f);

    std::vector<std::string> TableName;   // displayed names
    std::vector<std::string> SceneName;   // scene names; their count is the number of tracks
    std::vector<bool> UnlockOrLock;       // unlocked from the start
    std::vector<std::string> TableSpriteList;            // track pictures (sprite names)
    std::vector<std::string> TableBackgroundSpriteList;  // background per track
    std::vector<vexa::Vector2> TableVector2SpriteList;   // background scale per track
    std::vector<_LeadName> LeadName;
    int CurrentScene = 0;
    GameObject* ButtonLock = nullptr;  // the padlock; optional
    GameObject* S_LastScene = nullptr;
    GameObject* S_CurrentScene = nullptr;
    GameObject* S_NextScene = nullptr;
    GameObject* S_CurrentBackground = nullptr;
    vexa::Text* TextTableName = nullptr;

    void awake() override;
    // The set-up runs once, whichever of the list and its buttons wakes first.
    void ensureSetUp();

    int trackCount() const { return static_cast<int>(SceneName.size()); }
    // The current track's lock key reads "Unlocked" (and the padlock exists).
    bool currentUnlocked() const;
    // Padlock shown or hidden for the current track; returns whether it counts as locked.
    bool applyLock() const;
    // The background picture and scale of track i on `background`.
    void showBackground(GameObject* background, int i) const;
    // Track i's picture on `picture`; skipped when either is missing.
    void showPicture(GameObject* picture, int i) const;
    // The default best-times string of track t: Names[k],Score[k],,Score[k], per record.
    std::string defaultLead(size_t t) const;

private:
    bool setUp_ = false;
};

} // namespace vexa_game
