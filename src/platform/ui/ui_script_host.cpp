/*
 * Answers input scripts from the engine's current state and the UI module's layout, looked up
 * again on each call.
 */
#include "platform/ui/ui_script_host.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace vexa {

std::optional<Vector2> UiScriptHost::screenPoint(const std::string& path) {
    const GameObject* o = engine_.find(path);
    const UiSystem* ui = engine_.findModule<UiSystem>();
    if (!o || !ui) return std::nullopt;
    const auto r = ui->rectOf(*o);
    // A widget laid out without area offers no point to click, so it is treated like one that is
    // not found.
    if (!r || r->width <= 0 || r->height <= 0) return std::nullopt;
    return r->center();
}

bool UiScriptHost::sceneActive(const std::string& name) { return engine_.activeScene().name() == name; }

bool UiScriptHost::objectActive(const std::string& path) { return engine_.find(path) != nullptr; }

void UiScriptHost::fail(const std::string& message) {
    engine_.log().print(message);
    engine_.quit(2);
}

} // namespace vexa
