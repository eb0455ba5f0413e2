// Particle effects: emission, play / pause / stop as the race pause uses them.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"

using namespace vexa;

namespace {

// Copies the positions out, so a list taken before more frames are run stays as it was and can be
// compared with a later one.
std::vector<Vector3> positions(const ParticleSystem& p) {
    std::vector<Vector3> out;
    for (const Particle& q : p.particles()) out.push_back(q.position);
    return out;
}

// The fixed step of 0.02 s makes 50 frames one second, whatever the speed of the machine. The
// component belongs to an object of the engine, so the reference is good only while that engine
// lives.
ParticleSystem& makeDust(Engine& e, const char* name = "Dust") {
    e.setFixedFrameTime(0.02);
    GameObject& o = e.createObject(name);
    o.tag = "ParticleSystem";
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    // At 0.02 s a frame this is one particle per frame, so the tests can read expected counts from
    // the number of frames run.
    p.emissionRate = 50;
    p.lifetime = 2;
    p.velocity = {0, 1, 0};
    p.gravity = 0.5f;
    return p;
}

} // namespace

TEST(ParticleSystem, PlaysOnAwakeAndEmitsAtItsRate) {
    Engine e;
    ParticleSystem& p = makeDust(e);
    EXPECT_TRUE(p.isPlaying());
    e.runFrames(50); // one second
    EXPECT_NEAR(p.particleCount(), 50, 2);
    for (const Particle& q : p.particles()) EXPECT_GE(q.position.y, 0) << "thrown up, not yet fallen back";
}

TEST(ParticleSystem, PauseHoldsEveryParticleUntilPlay) {
    Engine e;
    ParticleSystem& p = makeDust(e);
    e.runFrames(20);
    p.pause();
    EXPECT_TRUE(p.isPaused());
    EXPECT_FALSE(p.isPlaying());
    const std::vector<Vector3> held = positions(p);
    // Two empty lists would compare equal, so the pause is proved only if there was something to
    // hold.
    ASSERT_FALSE(held.empty());
    e.runFrames(30);
    EXPECT_EQ(positions(p), held);
    p.play(); // resumes, does not restart
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(p.isPaused());
    e.runFrames(1);
    const std::vector<Vector3> moved = positions(p);
    // A restart would have about one particle after a single frame, against the 20 or so held, so
    // the size tells resuming from restarting. It also guards the use of moved[0].
    ASSERT_GE(moved.size(), held.size());
    EXPECT_NE(moved[0], held[0]);
}

TEST(ParticleSystem, StopClearsAndPlayStartsAfresh) {
    Engine e;
    ParticleSystem& p = makeDust(e);
    p.burst = 7;
    e.runFrames(10);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isPaused());
    EXPECT_EQ(p.particleCount(), 0);
    e.runFrames(10);
    EXPECT_EQ(p.particleCount(), 0);
    p.pause(); // pausing a stopped effect does nothing
    EXPECT_FALSE(p.isPaused());
    p.play();
    // No frame has run since play(), so none of the steady emission is mixed into the 7.
    EXPECT_EQ(p.particleCount(), 7) << "the burst comes at once";
}

TEST(ParticleSystem, OneShotEndsWhenItsLastParticleDies) {
    Engine e;
    ParticleSystem& p = makeDust(e, "Respawn cloud");
    p.stop();
    p.looping = false;
    p.duration = 0.2f;
    p.lifetime = 0.5f;
    p.burst = 10;
    p.emissionRate = 0;
    p.play();
    // 0.2 s reaches the duration, but the burst lives for 0.5 s and keeps the effect playing. The
    // next 30 frames bring it to 0.8 s, past both.
    e.runFrames(10);
    EXPECT_TRUE(p.isPlaying());
    e.runFrames(30);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleSystem, KeepsToItsLimitAndRepeatsItself) {
    Engine a, b;
    ParticleSystem& p = makeDust(a);
    ParticleSystem& q = makeDust(b);
    for (ParticleSystem* s : {&p, &q}) {
        // 100 frames at one particle each would give far more than 30, all still within their 2 s
        // life, so the limit is what holds the count.
        s->maxParticles = 30;
        // Without a spread, equal positions would say nothing about the seed.
        s->velocitySpread = 1;
    }
    a.runFrames(100);
    b.runFrames(100);
    EXPECT_EQ(p.particleCount(), 30);
    EXPECT_EQ(positions(p), positions(q)) << "same name, same seed, same effect";
}

TEST(ParticleSystem, TimeScaleZeroFreezesItToo) {
    Engine e;
    ParticleSystem& p = makeDust(e);
    e.runFrames(10);
    const auto before = positions(p);
    e.time().timeScale = 0;
    e.runFrames(10);
    EXPECT_EQ(positions(p), before);
}
