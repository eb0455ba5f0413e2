#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Small building blocks for the sound synthesiser. Everything is seeded and
// stateful per voice, so a sound comes out the same on every run.
namespace vexa::synth {

inline constexpr float kTau = 6.28318530717959f;

// xorshift32: fast, and the same sequence everywhere (unlike std distributions).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); } // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }                                // [-1, 1)

private:
    std::uint32_t state_;
};

inline float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// One-pole low-pass; cutoff may change per sample.
struct OnePole {
    float z = 0;
    static float coefficient(float cutoffHz, float sampleRate) {
        return 1.0f - std::exp(-kTau * cutoffHz / sampleRate);
    }
    float step(float x, float a) {
        z += a * (x - z);
        return z;
    }
    float lowpass(float x, float cutoffHz, float sampleRate) {
        return step(x, coefficient(cutoffHz, sampleRate));
    }
    float highpass(float x, float cutoffHz, float sampleRate) { return x - lowpass(x, cutoffHz, sampleRate); }
};

// RBJ biquad, transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(float hz, float q, float sampleRate);
    static Biquad highpass(float hz, float q, float sampleRate);
    static Biquad bandpass(float hz, float q, float sampleRate); // 0 dB peak
    float process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Band-limited saw and pulse (polyBLEP). phase in [0, 1), dt = frequency / rate.
float polyBlep(float phase, float dt);
inline float saw(float phase, float dt) {
    return 2.0f * phase - 1.0f - polyBlep(phase, dt);
}
float pulse(float phase, float dt, float width);

// Phase accumulator.
struct Phase {
    float value = 0;
    float advance(float dt) {
        const float p = value;
        value += dt;
        value -= std::floor(value);
        return p;
    }
};

// Linear attack, then exponential decay with time constant tau (s).
inline float attackDecay(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Buffer helpers.
void normalise(std::vector<float>& x, float peak);
void softClip(std::vector<float>& x, float drive); // tanh, keeps |x| < 1
void fadeIn(std::vector<float>& x, std::size_t frames);
void fadeOut(std::vector<float>& x, std::size_t frames);
// x holds loopFrames + overlap frames rendered straight on; folds the overlap
// into the head with an equal-power cross-fade so the loop has no seam, and
// cuts x to loopFrames.
void foldLoop(std::vector<float>& x, std::size_t loopFrames);
// Rotates a seamless loop so it starts on the quietest rising zero crossing
// within searchFrames of its start: start and end both sit near zero.
void rotateToZeroCrossing(std::vector<float>& x, std::size_t searchFrames);

} // namespace vexa::synth
