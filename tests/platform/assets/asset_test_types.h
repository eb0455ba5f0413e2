/*
 * Gives the asset tests components and data assets whose fields files can set. Each type's
 * `reflect` pairs the field names used in JSON with members, and `registerTestTypes` enters the
 * components and assets in the global registry under the names files use. Probe covers the kinds
 * of values, while Watcher, Keeper and Spawner show when references are filled in and callbacks
 * run. Members left out of `reflect` are results for the tests to read.
 */
#pragma once
// Small components and data assets that scene, prefab and data-asset fixtures name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/instantiate.h"
#include "platform/core/engine.h"

namespace vexa::test {

// A plain struct, neither component nor asset, so it is not registered. Files reach it only nested
// inside Probe's `gear` and `gears`.
struct Gear {
    float ratio = 1;
    int teeth = 10;
    std::vector<float> steps;
    static void reflect(Fields<Gear>& f) { f("ratio", &Gear::ratio)("teeth", &Gear::teeth)("steps", &Gear::steps); }
};

class GripTable : public DataAsset {
public:
    std::string title;
    std::vector<float> grip;
    static void reflect(Fields<GripTable>& f) { f("title", &GripTable::title)("grip", &GripTable::grip); }
};

class LapTable : public DataAsset {
public:
    int laps = 3;
    static void reflect(Fields<LapTable>& f) { f("laps", &LapTable::laps); }
};

// One field of every kind files can set.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    // The two 8-bit fields have ranges narrower than int, so the error tests can go past them with
    // small numbers such as 300 and -1.
    std::int8_t small = 0;
    std::uint8_t level = 0;
    float speed = 0;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Vector4 plane;
    Quaternion turn;
    Color tint;
    AnimationCurve curve;
    std::vector<int> laps;
    std::vector<bool> lights;
    std::vector<Vector3> points;
    Gear gear;
    std::vector<Gear> gears;
    // Raw pointers refer to objects of the scene and do not own them, while `table` and `spawn`
    // below share ownership of what was loaded.
    GameObject* target = nullptr;
    Transform* anchor = nullptr;
    Probe* peer = nullptr;
    std::vector<GameObject*> targets;
    std::shared_ptr<GripTable> table;
    std::shared_ptr<const Prefab> spawn;

    // Each call on `f` returns something that can be called again, which is why the pairs chain.
    // The string is the key in the file and also the name that errors report, so renaming one
    // breaks fixtures and expected places.
    static void reflect(Fields<Probe>& f) {
        f("flag", &Probe::flag)("count", &Probe::count)("small", &Probe::small)("level", &Probe::level);
        f("speed", &Probe::speed)("label", &Probe::label);
        f("size", &Probe::size)("offset", &Probe::offset)("plane", &Probe::plane)("turn", &Probe::turn);
        f("tint", &Probe::tint)("curve", &Probe::curve)("laps", &Probe::laps)("lights", &Probe::lights)("points", &Probe::points);
        f("gear", &Probe::gear)("gears", &Probe::gears);
        f("target", &Probe::target)("anchor", &Probe::anchor)("peer", &Probe::peer)("targets", &Probe::targets);
        f("table", &Probe::table)("spawn", &Probe::spawn);
    }
};

// Records its callbacks and what its references showed when it woke.
class Watcher : public Component {
public:
    GameObject* target = nullptr;
    Probe* peer = nullptr;

    int awakes = 0;
    int starts = 0;
    int updates = 0;
    bool updatedBeforeStart = false;
    std::string targetAtAwake;
    // -1 marks that no peer was set at awake, which a peer with the default speed of 0 could not
    // be confused with.
    float peerSpeedAtAwake = -1;

    // Copies the values at this moment, so a test can tell a reference that was ready before awake
    // from one filled in later.
    void awake() override {
        ++awakes;
        if (target) targetAtAwake = target->name;
        if (peer) peerSpeedAtAwake = peer->speed;
    }
    void start() override { ++starts; }
    void update() override {
        // Once true it stays true, so a single update ahead of start is still visible after many
        // frames.
        updatedBeforeStart = updatedBeforeStart || starts == 0;
        ++updates;
    }

    static void reflect(Fields<Watcher>& f) { f("target", &Watcher::target)("peer", &Watcher::peer); }
};

// References that read as null once their targets are freed.
class Keeper : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> targets;

    static void reflect(Fields<Keeper>& f) {
        f("target", &Keeper::target)("anchor", &Keeper::anchor)("peer", &Keeper::peer)("targets", &Keeper::targets);
    }
};

// Instantiates its prefab from its start, as spawners of cars do.
class Spawner : public Component {
public:
    std::shared_ptr<const Prefab> prefab;

    GameObject* spawned = nullptr;
    // Stays -1 when there was no prefab or the spawned object holds no Watcher, so 0 can only mean
    // a Watcher that had not woken.
    int spawnedAwakesAtOnce = -1;

    void start() override {
        if (!prefab) return;
        spawned = &instantiate(*prefab);
        // Read straight after `instantiate` returns, so it shows whether awake ran inside that
        // call or was put off.
        if (auto* w = spawned->getComponentInChildren<Watcher>()) spawnedAwakesAtOnce = w->awakes;
    }

    static void reflect(Fields<Spawner>& f) { f("prefab", &Spawner::prefab); }
};

// The AssetsTest constructor calls this for every test although the registry is global, so adding
// the same type and name again has to be harmless.
inline void registerTestTypes() {
    auto& r = ComponentRegistry::global();
    r.add<Probe>("Probe");
    r.add<Watcher>("Watcher");
    r.add<Spawner>("Spawner");
    r.add<Keeper>("Keeper");
    r.addAsset<GripTable>("GripTable");
    r.addAsset<LapTable>("LapTable");
}

} // namespace vexa::test
