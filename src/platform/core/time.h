#pragma once
#include <cstdint>

namespace vexa {

// Frame clock. During fixed steps deltaTime reads the fixed step, as game code expects.
struct Time {
    float deltaTime = 0;            // s, scaled; the fixed step inside fixed callbacks
    float unscaledDeltaTime = 0;    // s
    float smoothDeltaTime = 0;      // s, smoothed scaled frame time
    float fixedDeltaTime = 0.02f;   // s
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // s, longest frame the game will simulate
    double time = 0;                // s of scaled time since start
    double unscaledTime = 0;        // s
    double fixedTime = 0;           // s of scaled time simulated by fixed steps
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace vexa
