// The two music loops: a chord progression with pad, bass, drums made from
// noise, an arpeggio and (in the menu) a bell melody. Notes are written into
// the loop modulo its length, so tails ring over the loop point into its start.
#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace vexa::synth {
namespace {

constexpr float kRate = static_cast<float>(kSynthSampleRate);

// A fixed-length loop that voices add into. The size is set once and must be above 0, because
// positions wrap with a modulo.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames) : x_(frames, 0.0f) {}

    // Calls f(t) for count frames from frame start, t in seconds from start.
    template <class F> void render(double start, float seconds, F&& f) {
        // A note that runs past the end carries on at the start: in a loop of 211680 frames, 6615
        // frames from 211000 put 680 at the end and 5935 at the head.
        const std::size_t n = x_.size();
        // Starts come as doubles and are rounded one by one, so error doesn't build up: the menu's
        // 3307.5-frame steps land on 3308, 6615 and so on. Starts must not be negative.
        const auto first = static_cast<std::size_t>(start + 0.5);
        const auto count = static_cast<std::size_t>(seconds * kRate);
        // f runs once per frame and in order, which the voices' phases, filters and generators
        // rely on.
        for (std::size_t i = 0; i < count; ++i) x_[(first + i) % n] += f(static_cast<float>(i) / kRate);
    }
    std::vector<float>& samples() { return x_; }
    std::size_t size() const { return x_.size(); }

private:
    std::vector<float> x_;
};

// ---- drums ----

void kick(LoopBuffer& out, double at, float gain) {
    Phase p;
    Rng rng(0x41u);
    out.render(at, 0.4f, [&](float t) {
        const float hz = 45.0f + 120.0f * std::exp(-t / 0.03f);
        return gain * (std::sin(p.advance(hz / kRate) * kTau) * attackDecay(t, 0.001f, 0.13f) +
                       0.3f * rng.bipolar() * std::exp(-t / 0.002f));
    });
}

void snare(LoopBuffer& out, double at, float gain, std::uint32_t seed) {
    Rng rng(seed);
    Biquad body = Biquad::bandpass(3000.0f, 0.7f, kRate);
    out.render(at, 0.3f, [&](float t) {
        return gain * (0.5f * std::sin(kTau * 185.0f * t) * std::exp(-t / 0.04f) +
                       1.6f * body.process(rng.bipolar()) * attackDecay(t, 0.001f, 0.07f));
    });
}

void hat(LoopBuffer& out, double at, float gain, bool open, std::uint32_t seed) {
    Rng rng(seed);
    Biquad metal = Biquad::highpass(7000.0f, 0.8f, kRate);
    const float tau = open ? 0.12f : 0.02f;
    out.render(at, open ? 0.45f : 0.1f,
               [&](float t) { return gain * metal.process(rng.bipolar()) * attackDecay(t, 0.0005f, tau); });
}

void crash(LoopBuffer& out, double at, float gain) {
    Rng rng(0xC4A5u);
    Biquad wash = Biquad::highpass(5000.0f, 0.6f, kRate);
    Biquad shimmer = Biquad::bandpass(8000.0f, 2.0f, kRate);
    out.render(at, 2.0f, [&](float t) {
        const float n = rng.bipolar();
        return gain * (wash.process(n) + 0.8f * shimmer.process(n)) * attackDecay(t, 0.001f, 0.6f);
    });
}

// ---- pitched ----

// Three detuned saws, softened: sustained chords.
void pad(LoopBuffer& out, std::initializer_list<int> notes, double at, float seconds, float gain) {
    static constexpr std::array<float, 3> detune = {-0.07f, 0.0f, 0.07f}; // semitones
    const float soft = OnePole::coefficient(1400.0f, kRate);
    for (int note : notes) {
        std::array<Phase, 3> ph;
        std::array<float, 3> dt{};
        for (std::size_t i = 0; i < ph.size(); ++i) {
            // Note 57 gives 57 % 5 = 2, so its saws start at 0.62, 0.93 and 0.24 of a cycle.
            // Starting them together would line up their jumps at the attack.
            const float start = 0.31f * static_cast<float>(i + static_cast<std::size_t>(note % 5));
            ph[i].value = start - std::floor(start); // spread the saws' phases
            dt[i] = midiToHz(static_cast<float>(note) + detune[i]) / kRate;
        }
        OnePole a, b;
        // The extra 0.8 s holds the release, which has fallen to about 0.005 by then. Held for a
        // whole bar, a chord therefore fades out under the next one.
        out.render(at, seconds + 0.8f, [&](float t) {
            float v = 0;
            for (std::size_t i = 0; i < ph.size(); ++i) v += saw(ph[i].advance(dt[i]), dt[i]);
            const float env =
                std::min(t / 0.25f, 1.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.15f));
            return gain * env * b.step(a.step(v, soft), soft);
        });
    }
}

// Saw for bite, sine for weight, a filter that closes after the attack.
void bass(LoopBuffer& out, int note, double at, float seconds, float gain) {
    const float hz = midiToHz(static_cast<float>(note));
    Phase ph;
    OnePole f1, f2;
    out.render(at, seconds + 0.05f, [&](float t) {
        const float p = ph.advance(hz / kRate);
        const float v = 0.7f * saw(p, hz / kRate) + 0.8f * std::sin(p * kTau);
        // Worked out for each frame because the cutoff slides from 1400 towards 200 Hz; both
        // filter stages use the same value.
        const float a = OnePole::coefficient(200.0f + 1200.0f * std::exp(-t / 0.07f), kRate);
        const float env =
            std::min(t / 0.003f, 1.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.012f));
        return gain * env * f2.step(f1.step(v, a), a);
    });
}

// Karplus-Strong plucked string: a noise burst circulating in a tuned, damped delay.
void pluck(LoopBuffer& out, int note, double at, float gain, std::uint32_t seed) {
    // For note 69 the string is 22050 / 440 = 50.11 frames, so period is 49.61 and the burst fills
    // 50 frames. The burst is longer than period, which keeps back above 0 from the first frame
    // after it.
    const float period = kRate / midiToHz(static_cast<float>(note)) - 0.5f; // the averager adds half a frame
    const auto burst = static_cast<std::size_t>(period) + 1;
    const float seconds = 1.2f;
    std::vector<float> y(static_cast<std::size_t>(seconds * kRate), 0.0f);
    Rng rng(seed);
    OnePole soften;
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (i < burst) {
            y[i] = soften.lowpass(rng.bipolar(), 3500.0f, kRate);
            continue;
        }
        // The delay is rarely a whole number, so two neighbours are blended. At i = 50 in that
        // example back is 0.39, so j is 0 and frac is 0.39.
        const float back = static_cast<float>(i) - period;
        const auto j = static_cast<std::size_t>(back);
        const float frac = back - static_cast<float>(j);
        const float d0 = y[j] + (y[j + 1 < i ? j + 1 : j] - y[j]) * frac;
        // d1 is the same blend one frame earlier; at j = 0 there is nothing earlier, so d0 stands
        // in.
        const float d1 = j > 0 ? y[j - 1] + (y[j] - y[j - 1]) * frac : d0;
        // Averaging neighbours dulls the tone a little on each trip, and the weights add up to
        // 0.997, so the string dies away instead of ringing on.
        y[i] = 0.4985f * (d0 + d1);
    }
    // y and render both take seconds * kRate frames, so i stays within y.
    std::size_t i = 0;
    out.render(at, seconds, [&](float t) {
        const float tail = std::min(1.0f, (seconds - t) / 0.1f);
        return gain * y[i++] * tail;
    });
}

// Saw and narrow pulse through a plucky filter: the race arpeggio.
void synthPluck(LoopBuffer& out, int note, double at, float seconds, float gain) {
    const float dt = midiToHz(static_cast<float>(note)) / kRate;
    Phase a, b;
    OnePole f1, f2;
    out.render(at, seconds + 0.25f, [&](float t) {
        // The second oscillator runs 0.3 percent fast, so the two drift against each other and the
        // tone moves.
        const float v = saw(a.advance(dt), dt) + 0.6f * pulse(b.advance(dt * 1.003f), dt, 0.3f);
        const float c = OnePole::coefficient(500.0f + 4000.0f * std::exp(-t / 0.12f), kRate);
        const float env =
            attackDecay(t, 0.002f, 0.22f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.05f));
        return gain * env * f2.step(f1.step(v, c), c);
    });
}

// Two-operator FM bell / electric piano.
void bell(LoopBuffer& out, int note, double at, float gain) {
    const float hz = midiToHz(static_cast<float>(note));
    out.render(at, 1.6f, [&](float t) {
        const float index = 2.5f * std::exp(-t / 0.25f);
        // The modulator at twice the note keeps the overtones on whole multiples of it. As index
        // falls from 2.5, the bright attack settles to nearly a plain sine.
        const float v = std::sin(kTau * hz * t + index * std::sin(kTau * 2.0f * hz * t));
        return gain * v * attackDecay(t, 0.003f, 0.6f) * std::min(1.0f, (1.6f - t) / 0.1f);
    });
}

// ---- mixing ----

// Feedback echo on a loop: two passes make the echoes wrap round the loop point.
void echo(std::vector<float>& x, std::size_t delay, float feedback) {
    const std::vector<float> dry = x;
    const std::size_t n = x.size();
    // A frame reads x one delay back, already echoed in this pass, so with a feedback of 0.35 the
    // repeats come at 0.35, 0.12 and so on. In the first pass the opening frames read an end that
    // has no echoes yet; the second pass gives them the echoed one. delay must not exceed the loop
    // length, or the unsigned index would wrap.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) x[i] = dry[i] + feedback * x[(i + n - delay) % n];
    for (std::size_t i = 0; i < n; ++i) x[i] -= dry[i]; // keep the wet part only
}

void addInto(std::vector<float>& to, const std::vector<float>& from, float gain) {
    // from must be at least as long as to; the callers' buffers share one size.
    for (std::size_t i = 0; i < to.size(); ++i) to[i] += gain * from[i];
}

std::vector<float> master(LoopBuffer& mix) {
    // Takes the samples out of mix, which must not be used afterwards.
    std::vector<float> x = std::move(mix.samples());
    // Bringing the peak to 1 first makes the clip act the same however loud the layers add up;
    // tanh(1.1) then holds it near 0.80.
    normalise(x, 1.0f);
    softClip(x, 1.1f);
    rotateToZeroCrossing(x, static_cast<std::size_t>(0.02f * kRate));
    normalise(x, 0.85f);
    return x;
}

struct Chord {
    std::array<int, 4> pad;
    int root;
};

} // namespace

std::vector<float> menuMusic() {
    // 100 BPM, four bars: Am9 - Fmaj7 - Cadd9 - G.
    constexpr double beat = 60.0 * kSynthSampleRate / 100.0;
    constexpr double step = beat / 4; // sixteenth
    static constexpr std::array<Chord, 4> chords = {
        {{{57, 60, 64, 71}, 45}, {{53, 57, 60, 64}, 41}, {{55, 60, 62, 64}, 48}, {{55, 59, 62, 67}, 43}}};
    struct Note {
        int bar;
        float beat;
        int note;
    };
    // Bars and beats count from 0. The last note starts at 15.5 * 13230 = 205065 and lasts 35280
    // frames, so 28665 of them ring into the opening of the loop.
    static constexpr std::array<Note, 11> melody = {{{0, 0, 76},
                                                     {0, 2.5f, 72},
                                                     {1, 0, 81},
                                                     {1, 2, 79},
                                                     {1, 3, 77},
                                                     {2, 0, 76},
                                                     {2, 1.5f, 74},
                                                     {2, 2, 72},
                                                     {3, 0, 74},
                                                     {3, 3, 71},
                                                     {3, 3.5f, 72}}};
    static constexpr std::array<bool, 16> arpSteps = {1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1};
    static constexpr std::array<int, 8> arpOrder = {0, 1, 2, 3, 4, 3, 2, 1};
    const auto bars = static_cast<int>(chords.size());
    // 13230 * 4 * 4 = 211680 frames, the length kRecipes states for music_menu.
    LoopBuffer mix(static_cast<std::size_t>(beat * 4 * bars));
    LoopBuffer arp(mix.size());

    // Counts sounding steps only and runs on over the bar lines: ten notes fall in a bar, so the
    // second bar begins at arpOrder[2].
    int arpIndex = 0;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar)];
        const double b0 = bar * 4 * beat;
        const float barSeconds = static_cast<float>(4 * beat / kRate);
        pad(mix, {c.pad[0], c.pad[1], c.pad[2], c.pad[3]}, b0, barSeconds, 0.035f);
        for (int s = 0; s < 16; s += 2) {
            const bool push = s == 6 || s == 14; // a syncopated octave
            bass(mix, c.root + (push ? 12 : 0), b0 + s * step, static_cast<float>(1.6 * step / kRate), 0.4f);
        }
        for (int s = 0; s < 16; ++s) {
            if (!arpSteps[static_cast<std::size_t>(s)]) continue;
            const int k = arpOrder[static_cast<std::size_t>(arpIndex++ % 8)];
            // Index 4 means the lowest pad note an octave up; the whole arpeggio then goes up
            // another octave. In the first bar, k = 0 gives 69 and k = 4 gives 81.
            const int note = (k < 4 ? c.pad[static_cast<std::size_t>(k)] : c.pad[0] + 12) + 12;
            pluck(arp, note, b0 + s * step, s % 4 == 0 ? 0.3f : 0.22f,
                  0x1000u + static_cast<std::uint32_t>(bar * 16 + s));
        }
        for (int s : {0, 8, 10}) kick(mix, b0 + s * step, 0.8f);
        for (int s : {4, 12})
            snare(mix, b0 + s * step, 0.35f, 0x2000u + static_cast<std::uint32_t>(bar * 16 + s));
        for (int s = 0; s < 16; s += 2)
            hat(mix, b0 + s * step, s % 4 == 2 ? 0.16f : 0.09f, s == 14,
                0x3000u + static_cast<std::uint32_t>(bar * 16 + s));
    }
    for (const Note& m : melody) bell(mix, m.note, (m.bar * 4 + m.beat) * beat, 0.14f);

    // The arpeggio has its own buffer so that only it is echoed. echo leaves just the repeats in
    // wet, so the dry notes are added separately.
    std::vector<float> wet = arp.samples();
    echo(wet, static_cast<std::size_t>(3 * step), 0.35f);
    addInto(mix.samples(), arp.samples(), 1.0f);
    addInto(mix.samples(), wet, 0.4f);
    return master(mix);
}

std::vector<float> raceMusic() {
    // 135 BPM, eight bars: Em - C - G - D twice, the arpeggio an octave up the second time.
    constexpr double beat = 60.0 * kSynthSampleRate / 135.0;
    constexpr double step = beat / 4;
    static constexpr std::array<Chord, 4> chords = {
        {{{52, 55, 59, 64}, 40}, {{52, 55, 60, 64}, 36}, {{50, 55, 59, 62}, 43}, {{50, 54, 57, 62}, 38}}};
    static constexpr std::array<int, 8> arpOrder = {0, 1, 2, 3, 1, 2, 3, 4};
    constexpr int bars = 8;
    // 9800 * 4 * 8 = 313600 frames, the length kRecipes states for music_race. A whole number of
    // beats also keeps the ducking below in step across the loop point.
    LoopBuffer mix(static_cast<std::size_t>(beat * 4 * bars));
    LoopBuffer pads(mix.size());
    LoopBuffer arp(mix.size());

    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
        const double b0 = bar * 4 * beat;
        const std::uint32_t seed = static_cast<std::uint32_t>(bar * 16);
        pad(pads, {c.pad[0], c.pad[1], c.pad[2], c.pad[3]}, b0, static_cast<float>(4 * beat / kRate), 0.03f);
        for (int s = 0; s < 16; s += 2) {
            const bool octave = s == 6 || s == 14;
            bass(mix, c.root + (octave ? 12 : 0), b0 + s * step, static_cast<float>(1.5 * step / kRate),
                 0.45f);
        }
        const int lift = bar >= 4 ? 24 : 12;
        for (int s = 0; s < 16; ++s) {
            const int k = arpOrder[static_cast<std::size_t>(s % 8)];
            const int note = (k < 4 ? c.pad[static_cast<std::size_t>(k)] : c.pad[0] + 12) + lift;
            synthPluck(arp, note, b0 + s * step, static_cast<float>(0.7 * step / kRate),
                       s % 4 == 0 ? 0.14f : 0.1f);
        }
        for (int s = 0; s < 16; s += 4) kick(mix, b0 + s * step, 0.9f);
        for (int s : {4, 12}) snare(mix, b0 + s * step, 0.5f, 0x5000u + seed + static_cast<std::uint32_t>(s));
        if (bar == bars - 1)
            for (int s : {13, 14, 15})
                snare(mix, b0 + s * step, 0.3f, 0x5100u + static_cast<std::uint32_t>(s));
        for (int s = 0; s < 16; ++s) {
            const bool offbeat = s % 4 == 2;
            hat(mix, b0 + s * step, offbeat ? 0.13f : 0.07f, offbeat,
                0x6000u + seed + static_cast<std::uint32_t>(s));
        }
        if (bar % 4 == 0) crash(mix, b0, 0.12f);
    }

    // The pad ducks under every kick, which gives the loop its push.
    std::vector<float>& p = pads.samples();
    // Runs after all bars are written, because pad tails spill into the next bar and over the loop
    // point.
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The kicks fall on every beat, so the position within a beat gives the time since the
        // last one. The pad's gain is 0.4 on the kick, 0.78 after 0.09 s and about 1 by the next.
        const double sinceBeat = std::fmod(static_cast<double>(i), beat) / kRate;
        p[i] *= 1.0f - 0.6f * std::exp(-static_cast<float>(sinceBeat) / 0.09f);
    }
    std::vector<float> wet = arp.samples();
    echo(wet, static_cast<std::size_t>(3 * step), 0.3f);
    addInto(mix.samples(), p, 1.0f);
    addInto(mix.samples(), arp.samples(), 1.0f);
    addInto(mix.samples(), wet, 0.35f);
    return master(mix);
}

} // namespace vexa::synth
