/*
 * Turns engine callbacks into strings such as "r.awake", in the order they arrive. Several
 * recorders can write to one log, so a test can compare the order of calls across objects.
 */
#pragma once
// Small components that record what the engine calls on them.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace vexa::test {

struct CallLog {
    std::vector<std::string> calls;
    void add(const std::string& s) { calls.push_back(s); }
    bool has(const std::string& s) const {
        for (const auto& c : calls)
            if (c == s) return true;
        return false;
    }
    // Gives the first match, so two calls can be compared for order. A missing entry gives -1,
    // which is less than every real position, so check has() before comparing.
    int indexOf(const std::string& s) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public Component {
public:
    explicit Recorder(CallLog* log = nullptr, std::string name = "r") : out(log), id(std::move(name)) {}
    // Not owned: the log must outlive the recorder, because onDestroy writes to it too. With null
    // nothing is logged, but the two counters still run.
    CallLog* out = nullptr;
    std::string id = "r";
    int updates = 0;
    int fixedUpdates = 0;

    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void fixedUpdate() override {
        ++fixedUpdates;
        rec("fixed");
    }
    void update() override {
        ++updates;
        rec("update");
    }
    void lateUpdate() override { rec("late"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }

private:
    void rec(const char* what) {
        if (out) out->add(id + "." + what);
    }
};

} // namespace vexa::test
