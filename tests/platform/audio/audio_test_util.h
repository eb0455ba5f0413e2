#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vexa::test {

// A quiet sine of the given length: enough for the clocks, never silent.
inline AudioClip toneClip(float seconds, std::string name = "tone", int rate = 1000, float hz = 50) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::fromFloat(std::move(name), rate, 1, std::move(s));
}

} // namespace vexa::test
