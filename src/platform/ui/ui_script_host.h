#pragma once
#include "platform/input/script_input_device.h"

namespace vexa {

class Engine;

// What input scripts ask of a running game: where a widget is on screen
// (for `click`), which scene runs and which objects are active (for
// `until`). A failed script step is one line in the engine's log and stops
// the run with exit status 2.
class UiScriptHost : public ScriptHost {
public:
    explicit UiScriptHost(Engine& engine) : engine_(engine) {}
    std::optional<Vector2> screenPoint(const std::string& path) override;
    bool sceneActive(const std::string& name) override;
    bool objectActive(const std::string& path) override;
    void fail(const std::string& message) override;

private:
    Engine& engine_;
};

} // namespace vexa
