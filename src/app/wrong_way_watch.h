#pragma once
// How long each roster car spends facing or driving against the route, in episodes: the sweep
// reports the longest and how many ran past a few seconds.
#include <cstddef>
#include <vector>

namespace vexa_game {

class CarController;

class WrongWayWatch {
public:
    static constexpr float kLongEpisode = 3;  // s; longer episodes are the ones a player notices

    // One frame of `dt` seconds for the roster `cars` (entries may be missing).
    void watch(const std::vector<CarController*>& cars, float dt);

    float longest(size_t slot) const { return slot < longest_.size() ? longest_[slot] : 0; }
    // Episodes longer than kLongEpisode, the one still under way included.
    int longEpisodes(size_t slot) const;

    // Facing more than a right angle away from the route at its progress point, or moving back
    // along it; never while respawning, held by the countdown or after the finish.
    static bool against(const CarController& car);

private:
    std::vector<float> running_;  // s of the episode under way, 0 when none
    std::vector<float> longest_;
    std::vector<int> long_;
};

} // namespace vexa_game
