/*
 * Runs an effect through stopped, playing and paused states while its particles are born, move and
 * die. Playing from a stop resets the emission counters and releases the burst; each frame then
 * moves the living particles, drops the expired ones and only afterwards adds new ones, which
 * frees places under the particle limit within the same step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace vexa {

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    simulate(time().deltaTime);
}

void ParticleSystem::play() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A repeated call must not release the burst again or restart the emission time.
    if (state_ == State::Playing) return;
    seed();
    state_ = State::Playing;
    elapsed_ = 0;
    toEmit_ = 0;
    emit(burst);
}

void ParticleSystem::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::stop() {
    state_ = State::Stopped;
    particles_.clear();
    elapsed_ = 0;
    toEmit_ = 0;
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && (looping || elapsed_ < duration);
}

void ParticleSystem::emit(int count) {
    seed();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i)
        spawn();
}

void ParticleSystem::simulate(float dt) {
    if (state_ != State::Playing || dt <= 0) return;
    // With drag 0.5 and a 0.1 s step, 0.95 of the velocity stays. The clamp keeps a very long step
    // from reversing it.
    const float keep = std::clamp(1 - drag * dt, 0.0f, 1.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (isEmitting()) {
        // Emit for the part of the step that lies inside the emission time.
        const float window = looping ? dt : std::min(dt, duration - elapsed_);
        // At 20 per second and 0.016 s steps this grows by 0.32, so the fourth step reaches 1.28,
        // emits one and carries 0.28 on.
        toEmit_ += std::max(emissionRate, 0.0f) * window;
        const int n = static_cast<int>(toEmit_);
        toEmit_ -= static_cast<float>(n);
        emit(n);
    }
    elapsed_ += dt;
    // A finished one-shot ends once its last particle is gone.
    if (!looping && elapsed_ >= duration && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::seed() {
    // Seeding happens once, so a later play continues the random sequence instead of repeating it.
    if (seeded_) return;
    seeded_ = true;
    uint32_t s = static_cast<uint32_t>(randomSeed);
    if (s == 0) {
        s = 2166136261u; // FNV-1a of the name: the same effect looks the same every run
        for (char ch : gameObject().name) s = (s ^ static_cast<uint8_t>(ch)) * 16777619u;
    }
    random_.setSeed(s);
}

void ParticleSystem::spawn() {
    Transform& t = transform();
    Particle p;
    p.position = t.position() + random_.insideUnitSphere() * shapeRadius;
    p.velocity = t.rotation() * velocity + random_.insideUnitSphere() * velocitySpread;
    p.lifetime = std::max(lifetime, 0.001f);
    particles_.push_back(p);
}

} // namespace vexa
