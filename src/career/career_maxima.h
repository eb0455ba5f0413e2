#pragma once
// The career modes' numbers of tracks, class-wide: the career loader picks a track past the last
// one at random. Kept settable so that tests and tools can stand in other counts.
namespace vexa_game {

struct GameManager {
    static inline int CareerMaxLvl = 19;
    static inline int RoyalMaxLvl = 17;
    static inline int SpecialMaxLvl = 16;
    static inline int Mod_1 = 0;
    static inline int Mod_2 = 0;
    static inline int Mod_3 = 0;
};

} // namespace vexa_game
