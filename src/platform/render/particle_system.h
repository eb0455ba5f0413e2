#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

struct Particle {
    Vector3 position;   // world
    Vector3 velocity;   // units/s, world
    float age = 0;      // s
    float lifetime = 1; // s
};

// Small effects (respawn cloud, nitro flames, dust): particles simulated on
// the CPU in world space with the game's scaled frame time and drawn as
// camera-facing quads. Paused, every particle holds still until play().
class ParticleSystem : public Component {
public:
    static void reflect(Fields<ParticleSystem>& f);
    float emissionRate = 20; // particles per second while emitting
    int burst = 0;           // particles released at once when play starts
    float lifetime = 1;      // s a particle lives
    float startSize = 0.1f;  // units across when born
    float endSize = 0.2f;    // units across when it dies
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};   // colour at the end of life (alpha 0 fades out)
    Vector3 velocity{0, 0.5f, 0}; // units/s at birth, in the object's frame
    float velocitySpread = 0.2f;  // units/s of random velocity added in any direction
    float shapeRadius = 0;        // units: born anywhere within this sphere around the object
    float gravity = 0;            // units/s² pulling down (negative lifts)
    float drag = 0;               // fraction of velocity lost per second
    int maxParticles = 200;
    bool looping = true;
    float duration = 1; // s of emission per play when not looping
    bool playOnAwake = true;
    bool additive = false; // glows (flames) instead of covering (smoke)
    int randomSeed = 0;    // 0: from the object's name

    void awake() override;
    void update() override;

    // Starts emitting, or resumes after pause() without restarting.
    void play();
    // Freezes emission and every particle where it is.
    void pause();
    // Ends emission and removes the particles.
    void stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isEmitting() const;
    void emit(int count);
    void clear() { particles_.clear(); }
    std::span<const Particle> particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Steps the simulation by dt seconds (update() does this every frame).
    void simulate(float dt);

private:
    enum class State { Stopped, Playing, Paused };
    void seed();
    void spawn();

    State state_ = State::Stopped;
    std::vector<Particle> particles_;
    float elapsed_ = 0; // s of emission since play
    float toEmit_ = 0;  // fraction of a particle carried to the next step
    Random random_;
    bool seeded_ = false;
};

} // namespace vexa
