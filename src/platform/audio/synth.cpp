/*
 * Serves a fixed table of generated sounds by name. One lookup scans the table and returns a row
 * or null; the loop query and the clip builder both go through it. Building a clip hands over the
 * row's function and frame count without running that function, and the whole set is built by
 * asking for the table's names in turn.
 */
#include "platform/audio/synth.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace vexa {
namespace {

struct Recipe {
    std::string_view name;
    std::vector<float> (*make)();
    bool loop;
    std::size_t frames; // what make() gives: a clip has its length before anything is synthesised
};

std::vector<float> impactSmall() {
    return synth::impact(false);
}
std::vector<float> impactBig() {
    return synth::impact(true);
}

// Each frame count must equal the size of the vector its function returns, so a change of length
// there needs a change here. For example, wrong() renders 0.42 s at 22050 Hz, which is 9261
// frames.
constexpr std::array<Recipe, 11> kRecipes = {{
    {"engine", synth::engineLoop, true, 22050},
    {"skid", synth::skidLoop, true, 26460},
    {"impact_small", impactSmall, false, 8820},
    {"impact_big", impactBig, false, 22050},
    {"countdown_beep", synth::countdownBeep, false, 6174},
    {"countdown_go", synth::countdownGo, false, 18743},
    {"click", synth::click, false, 1323},
    {"wrong", synth::wrong, false, 9261},
    {"stamp", synth::stamp, false, 30870},
    {"music_menu", synth::menuMusic, true, 211680},
    {"music_race", synth::raceMusic, true, 313600},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (std::size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace

std::span<const std::string_view> synthesisedClipNames() {
    return kNames;
}

bool isLoopClip(std::string_view name) {
    const Recipe* r = findRecipe(name);
    // An unknown name gives false here, while synthesiseClip throws.
    return r && r->loop;
}

AudioClip synthesiseClip(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (!r) throw std::invalid_argument(fmt::format("no synthesised sound named '{}'", name));
    return AudioClip::deferred(std::string(name), kSynthSampleRate, 1, r->frames, r->make);
}

std::vector<AudioClip> synthesiseSoundSet() {
    std::vector<AudioClip> clips;
    clips.reserve(kRecipes.size());
    for (const Recipe& r : kRecipes) clips.push_back(synthesiseClip(r.name));
    return clips;
}

} // namespace vexa
