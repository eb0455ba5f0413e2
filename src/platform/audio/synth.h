#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vexa {

// The game's sound set is made by code, so the repository holds no recorded
// audio. Every clip is mono float at kSynthSampleRate and comes out
// the same on every run.
inline constexpr int kSynthSampleRate = 22050;

// "engine", "skid", "impact_small", "impact_big", "countdown_beep",
// "countdown_go", "click", "wrong", "stamp", "music_menu", "music_race".
std::span<const std::string_view> synthesisedClipNames();
// Names of the clips meant to play looped ("engine", "skid", the music).
bool isLoopClip(std::string_view name);

// Throws std::invalid_argument for a name not in the set. The clip is
// deferred: its samples are synthesised when something first reads them.
AudioClip synthesiseClip(std::string_view name);
std::vector<AudioClip> synthesiseSoundSet();

namespace synth {
// The engine loop's firing frequency at pitch 1 (Hz); the cars scale it.
inline constexpr float kEngineFiringHz = 90.0f;

std::vector<float> engineLoop();
std::vector<float> skidLoop();
std::vector<float> impact(bool big);
std::vector<float> countdownBeep();
std::vector<float> countdownGo();
std::vector<float> click();
std::vector<float> wrong();
std::vector<float> stamp();
std::vector<float> menuMusic();
std::vector<float> raceMusic();
} // namespace synth

} // namespace vexa
