/*
 * Converts one widget call between JSON and UiCall. Reading is strict: the shape and the keys are
 * checked first, then the fields are filled in, and last the UI module is asked whether the game
 * registered the action. A bad scene file thus fails while it is read, with the path of the faulty
 * field, instead of when the widget fires.
 */
#include "platform/ui/ui_event_traits.h"

#include "platform/assets/asset_store.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {
// An absent optional key gives an empty name, while a present one must hold a non-empty string. An
// empty result therefore means the key was left out.
std::string readName(const nlohmann::json& j, const char* key, ReadContext& c, const std::string& p, bool required) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) throwFieldError(c, p, std::string("a call with \"") + key + "\"");
        return "";
    }
    if (!it->is_string() || it->get<std::string>().empty())
        throwFieldError(c, p + "/" + key, "a name, got " + jsonKind(*it));
    return it->get<std::string>();
}
} // namespace

void FieldTraits<UiCall>::read(UiCall& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    if (!j.is_object()) throwFieldError(c, p, "a call {\"target\", \"component\", \"method\", \"argument\"}, got " + jsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
            throwFieldError(c, p + "/" + it.key(), "target, component, method or argument (no field '" + it.key() + "')");
    if (!j.contains("target")) throwFieldError(c, p, "a call with \"target\"");
    FieldTraits<GameObject*>::read(v.target, j["target"], c, p + "/target");
    v.component = readName(j, "component", c, p, false);
    v.method = readName(j, "method", c, p, true);
    v.hasArgument = j.contains("argument");
    // v may still hold an earlier call, whose text must not survive when the file gives no
    // argument.
    v.argument.clear();
    if (v.hasArgument) {
        const nlohmann::json& a = j["argument"];
        // The argument is kept as text whatever its JSON type: 0.5 becomes "0.5" and true becomes
        // "true".
        if (a.is_string()) v.argument = a.get<std::string>();
        else if (a.is_boolean() || a.is_number()) v.argument = a.dump();
        else throwFieldError(c, p + "/argument", "a number, a string or true/false, got " + jsonKind(a));
    }
    // Actions are the game's; one it never registered is a fault in the file.
    if (c.assets)
        if (const UiSystem* ui = c.assets->engine().findModule<UiSystem>(); ui && !ui->actions().has(v.component, v.method))
            throwFieldError(c, p, "an action the game registers (no " +
                                      (v.component.empty() ? "" : v.component + ".") + v.method + ")");
}

nlohmann::json FieldTraits<UiCall>::write(const UiCall& v) {
    nlohmann::json o = {{"target", v.target ? nlohmann::json(objectPathOf(v.target)) : nlohmann::json()},
                        {"method", v.method}};
    // Left out when empty, because readName refuses an empty string on the way back in.
    if (!v.component.empty()) o["component"] = v.component;
    // Written as a string even if the file had a number: 5 comes back as "5", which reads into the
    // same text.
    if (v.hasArgument) o["argument"] = v.argument;
    return o;
}

} // namespace vexa
