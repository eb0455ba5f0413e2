// The game's sound effects and engine/skid loops, made from oscillators and noise.
#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"

#include <algorithm>
#include <array>

namespace vexa::synth {
namespace {

constexpr float kRate = static_cast<float>(kSynthSampleRate);

// Rounds to the nearest frame: 0.85 s is 18742.5 frames and becomes 18743, the count kRecipes
// holds for countdown_go.
std::size_t frames(float seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5f);
}

// Small exhaust resonances give the harmonic series its engine colour.
float exhaustColour(float hz) {
    // At 270 Hz, the engine's third harmonic, the lower bump is near its top and the result is
    // about 2.0; far from both bumps it falls back to 0.6.
    const float low = (hz - 280.0f) / 140.0f;
    const float high = (hz - 900.0f) / 260.0f;
    return 0.6f + 1.4f * std::exp(-low * low) + 0.7f * std::exp(-high * high);
}

// A few feedback combs: enough room for a boom to ring in.
void addRoom(std::vector<float>& x, float mix) {
    constexpr std::array<float, 3> delays = {0.0297f, 0.0371f, 0.0411f};
    std::vector<float> wet(x.size(), 0.0f);
    for (float d : delays) {
        // The three delays come to 655, 818 and 906 frames. Their different lengths keep the
        // echoes from piling up on the same frames.
        const std::size_t n = frames(d);
        std::vector<float> line(n, 0.0f);
        std::size_t at = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Read before write: the slot still holds what went in n frames ago. Feeding 0.72 of
            // it back makes repeats at 1, 0.72, 0.52 and so on; a factor of 1 or more would never
            // die away.
            const float out = line[at];
            line[at] = x[i] + out * 0.72f;
            at = (at + 1) % n;
            wet[i] += out / static_cast<float>(delays.size());
        }
    }
    // The buffer doesn't grow, so ringing past its end is cut off and the caller has to leave room
    // and fade it.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += wet[i] * mix;
}

} // namespace

std::vector<float> engineLoop() {
    // One second: the firing frequency, its half (uneven firing) and the
    // wobble rates are whole numbers of hertz, so every partial closes on itself.
    const std::size_t loop = frames(1.0f);
    // The noise burst doesn't repeat after a second as the partials do, so extra frames are
    // rendered for foldLoop to blend into the head.
    const std::size_t overlap = frames(0.05f);
    constexpr int kHarmonics = 22;
    Rng rng(0xE1u);
    std::array<float, kHarmonics + 1> amp{}, phase{};
    for (int k = 1; k <= kHarmonics; ++k) {
        amp[k] = std::pow(static_cast<float>(k), -0.85f) * exhaustColour(kEngineFiringHz * k);
        phase[k] = rng.uniform() * kTau;
    }
    Biquad combustion = Biquad::bandpass(700.0f, 0.8f, kRate);
    std::vector<float> x(loop + overlap);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float wobble = 0.9f * std::sin(kTau * 3.0f * t); // rad of firing phase
        const float theta = kTau * kEngineFiringHz * t + wobble;
        float v = 0.45f * std::sin(0.5f * theta + 0.3f);
        for (int k = 1; k <= kHarmonics; ++k)
            v += amp[k] * std::sin(static_cast<float>(k) * theta + phase[k]);
        // Position within the current firing, from 0 to 1. The noise is loudest at its start and
        // falls to exp(-6), about 0.0025, by its end, which gives one puff per firing.
        const float cycle = theta / kTau - std::floor(theta / kTau);
        const float burst = combustion.process(rng.bipolar()) * std::exp(-cycle * 6.0f);
        const float am = 1.0f + 0.06f * std::sin(kTau * 4.0f * t) + 0.03f * std::sin(kTau * 7.0f * t);
        x[i] = (0.22f * v + 0.9f * burst) * am;
    }
    softClip(x, 1.5f);
    foldLoop(x, loop);
    rotateToZeroCrossing(x, frames(0.02f));
    // Normalising comes last because the cross-fade can change the peak.
    normalise(x, 0.8f);
    return x;
}

std::vector<float> skidLoop() {
    const std::size_t loop = frames(1.2f);
    const std::size_t overlap = frames(0.1f);
    Rng rng(0x5C1Du);
    Biquad squealNoise = Biquad::bandpass(1600.0f, 2.5f, kRate);
    Biquad hiss = Biquad::highpass(3000.0f, 0.7f, kRate);
    OnePole wander, flutter;
    float wanderTarget = 0, flutterTarget = 0;
    Phase tone;
    std::vector<float> x(loop + overlap);
    const std::size_t step = frames(0.08f);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // New random targets come every 1764 frames, the first at frame 0; the two one-pole
        // filters turn these steps into glides.
        if (i % step == 0) {
            wanderTarget = rng.bipolar();
            flutterTarget = rng.uniform();
        }
        const float t = static_cast<float>(i) / kRate;
        const float w = wander.lowpass(wanderTarget, 6.0f, kRate);
        const float a = 0.7f + 0.3f * flutter.lowpass(flutterTarget, 9.0f, kRate);
        // Stays between 935 and 1165 Hz. The 7.3 Hz part makes 8.76 turns in 1.2 s and the wander
        // is random, so this loop depends on foldLoop to close.
        const float hz = 1050.0f + 90.0f * w + 25.0f * std::sin(kTau * 7.3f * t);
        // The phase is accumulated because hz moves; computing it as hz times t would make the
        // phase jump with each change of pitch.
        const float p = tone.advance(hz / kRate) * kTau;
        const float squeal = std::sin(p) + 0.35f * std::sin(2 * p + 0.4f) + 0.15f * std::sin(3 * p + 1.1f);
        const float n = rng.bipolar();
        x[i] = 0.45f * squeal * a + 1.2f * squealNoise.process(n) + 0.12f * hiss.process(n);
    }
    softClip(x, 1.2f);
    foldLoop(x, loop);
    rotateToZeroCrossing(x, frames(0.02f));
    normalise(x, 0.7f);
    return x;
}

std::vector<float> impact(bool big) {
    struct Partial {
        float hz, tau, amp;
    };
    // Inharmonic partials: a plastic knock for the small hit, sheet metal for the big one.
    static constexpr std::array<Partial, 3> knock = {
        {{420, 0.05f, 0.25f}, {730, 0.04f, 0.18f}, {1150, 0.03f, 0.1f}}};
    static constexpr std::array<Partial, 5> metal = {{{310, 0.18f, 0.2f},
                                                      {523, 0.25f, 0.16f},
                                                      {797, 0.2f, 0.14f},
                                                      {1231, 0.15f, 0.1f},
                                                      {1760, 0.1f, 0.08f}}};

    const float length = big ? 1.0f : 0.4f;
    const float base = big ? 38.0f : 55.0f, sweep = big ? 80.0f : 90.0f;
    const float sweepTau = big ? 0.06f : 0.04f, bodyTau = big ? 0.25f : 0.09f;
    const float noiseTau = big ? 0.06f : 0.025f, noiseAmp = big ? 0.9f : 0.6f;
    Rng rng(big ? 0xB16u : 0x5A11u);
    Biquad dirt = Biquad::lowpass(big ? 2500.0f : 1800.0f, 0.7f, kRate);
    Phase body;
    std::vector<float> x(frames(length));
    float rattle = 0; // envelope of the current debris tick
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = base + sweep * std::exp(-t / sweepTau);
        float v = std::sin(body.advance(hz / kRate) * kTau) * attackDecay(t, 0.002f, bodyTau);
        const float n = dirt.process(rng.bipolar());
        v += noiseAmp * n * attackDecay(t, 0.001f, noiseTau);
        auto addPartials = [&](const auto& list) {
            for (const Partial& p : list) v += p.amp * std::sin(kTau * p.hz * t) * std::exp(-t / p.tau);
        };
        if (big) {
            addPartials(metal);
            // Debris settling: sparse short ticks, thinning out.
            if (t > 0.08f && t < 0.55f && rng.uniform() < 0.0012f) rattle = 0.35f * (0.6f - t);
            // A tick starts at 0.35 * (0.6 - t), so 0.18 at 0.08 s and 0.02 at 0.55 s, and halves
            // about every 46 frames. The draw that starts it happens only inside that time window
            // and shares the generator with the noise, so moving the window changes the noise too.
            rattle *= 0.985f;
            v += rattle * n * 3.0f;
        } else {
            addPartials(knock);
        }
        x[i] = v;
    }
    softClip(x, 1.3f);
    normalise(x, 0.9f);
    fadeOut(x, frames(0.02f));
    return x;
}

namespace {

// A soft organ-like tone: fundamental with two quiet harmonics.
float organ(float p) {
    return std::sin(p) + 0.3f * std::sin(2 * p) + 0.12f * std::sin(3 * p);
}

std::vector<float> beepTone(float hz, float length, float decayTau, float release, bool vibrato, bool fifth) {
    std::vector<float> x(frames(length));
    Phase main, upper;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Vibrato waits 0.15 s, then bends the pitch by up to 0.4 percent, about 5 Hz at 1318.5
        // Hz. Both oscillators get the same factor, so the fifth stays in tune.
        const float vib = vibrato && t > 0.15f ? 1.0f + 0.004f * std::sin(kTau * 5.5f * t) : 1.0f;
        float v = organ(main.advance(hz * vib / kRate) * kTau);
        if (fifth) v += 0.35f * std::sin(upper.advance(hz * 1.5f * vib / kRate) * kTau);
        // Holds at 1 until release seconds before the end. For 0.28 s with a 0.06 s release, the
        // fall starts at 0.22 s.
        const float tail = std::min(1.0f, (length - t) / release);
        x[i] = v * attackDecay(t, 0.004f, decayTau) * tail;
    }
    normalise(x, 0.8f);
    return x;
}

} // namespace

std::vector<float> countdownBeep() {
    return beepTone(659.26f, 0.28f, 0.5f, 0.06f, false, false);
}
std::vector<float> countdownGo() {
    return beepTone(1318.5f, 0.85f, 0.6f, 0.15f, true, true);
}

std::vector<float> click() {
    Rng rng(0xC11Cu);
    Biquad air = Biquad::highpass(4000.0f, 0.7f, kRate);
    std::vector<float> x(frames(0.06f));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        x[i] = std::sin(kTau * 2200.0f * t) * std::exp(-t / 0.006f) +
               0.5f * std::sin(kTau * 1100.0f * t) * std::exp(-t / 0.012f) +
               0.4f * air.process(rng.bipolar()) * std::exp(-t / 0.002f);
    }
    normalise(x, 0.8f);
    // The highpassed noise is at full strength on the first frame, so a 22-frame ramp starts the
    // clip from 0. It runs after normalising, so the finished peak can be under 0.8.
    fadeIn(x, frames(0.001f));
    fadeOut(x, frames(0.005f));
    return x;
}

std::vector<float> wrong() {
    // Two short low buzzes, detuned against each other so they beat.
    struct Burst {
        float start, end;
    };
    // The bursts must not overlap, since the loop below overwrites env. The last one ends at 0.40
    // s, so the clip's final 0.02 s is silent and needs no fade.
    static constexpr std::array<Burst, 2> bursts = {{{0.0f, 0.16f}, {0.22f, 0.40f}}};
    Biquad tone = Biquad::lowpass(1400.0f, 0.9f, kRate);
    Phase a, b, c;
    std::vector<float> x(frames(0.42f));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The smallest of the three terms wins: 0.002 s into a burst it is 0.002 / 0.005 = 0.4,
        // and 0.015 s before the end it is 0.5. Between bursts env stays 0 while the oscillators
        // and the filter keep running.
        float env = 0;
        for (const Burst& s : bursts)
            if (t >= s.start && t < s.end)
                env = std::min({1.0f, (t - s.start) / 0.005f, (s.end - t) / 0.03f});
        const float v = saw(a.advance(130.0f / kRate), 130.0f / kRate) +
                        saw(b.advance(137.0f / kRate), 137.0f / kRate) +
                        0.6f * pulse(c.advance(65.0f / kRate), 65.0f / kRate, 0.5f);
        x[i] = tone.process(v) * env;
    }
    softClip(x, 1.6f);
    normalise(x, 0.75f);
    return x;
}

std::vector<float> stamp() {
    Rng rng(0x57A3u);
    Biquad thump = Biquad::lowpass(900.0f, 0.7f, kRate);
    Biquad slap = Biquad::highpass(2000.0f, 0.7f, kRate);
    Phase body;
    std::vector<float> x(frames(1.4f));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 48.0f + 110.0f * std::exp(-t / 0.045f);
        const float n = rng.bipolar();
        x[i] = std::sin(body.advance(hz / kRate) * kTau) * attackDecay(t, 0.002f, 0.32f) +
               0.35f * std::sin(kTau * 95.0f * t) * attackDecay(t, 0.002f, 0.15f) +
               0.8f * thump.process(n) * attackDecay(t, 0.001f, 0.05f) +
               0.5f * slap.process(n) * std::exp(-t / 0.006f);
    }
    // The room goes in before clipping and normalising, so the energy it adds is held by both.
    addRoom(x, 0.25f);
    softClip(x, 1.4f);
    normalise(x, 0.95f);
    fadeIn(x, frames(0.001f));
    fadeOut(x, frames(0.05f));
    return x;
}

} // namespace vexa::synth
