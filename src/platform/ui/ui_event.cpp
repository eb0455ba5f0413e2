/*
 * Carries a widget's event to the game's actions. UiEvent::invoke() packs the new value with
 * toUiValue(), finds the engine's table through uiActionsFor() and calls run(), which looks the
 * action up by component and method. The action then reads its input through UiCallArgs, where a
 * fixed argument from the file wins over the widget's value.
 */
#include "platform/ui/ui_event.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {
// 3 becomes "3" and 0.5 becomes "0.500000". The limit keeps the cast within range, and infinity
// and NaN fall through to the second return.
std::string numberText(float v) {
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

// The whole string must be a number: "3" gives 3, while "3x" and an empty string give nothing.
std::optional<double> parseNumber(const std::string& s) {
    double d = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return d;
}

float valueNumber(const UiValue& v) {
    switch (v.kind) {
    case UiValue::Kind::Bool: return v.flag ? 1.0f : 0.0f;
    case UiValue::Kind::Number: return v.number;
    case UiValue::Kind::Text: return static_cast<float>(parseNumber(v.text).value_or(0));
    case UiValue::Kind::None: break;
    }
    return 0;
}
} // namespace

// Rounds to nearest, halves away from zero: "2.5" gives 3 and "-2.5" gives -3.
int UiCallArgs::asInt() const { return static_cast<int>(std::lround(asFloat())); }

float UiCallArgs::asFloat() const {
    // hasArgument decides, not the string, so an empty argument still hides the value and reads as
    // 0. "false" also gives 0, because it does not parse.
    if (call && call->hasArgument) {
        if (call->argument == "true") return 1;
        return static_cast<float>(parseNumber(call->argument).value_or(0));
    }
    return valueNumber(value);
}

bool UiCallArgs::asBool() const {
    if (call && call->hasArgument) return call->argument == "true" || call->argument == "1";
    if (value.kind == UiValue::Kind::Bool) return value.flag;
    return valueNumber(value) != 0;
}

std::string UiCallArgs::asText() const {
    if (call && call->hasArgument) return call->argument;
    switch (value.kind) {
    case UiValue::Kind::Bool: return value.flag ? "true" : "false";
    case UiValue::Kind::Number: return numberText(value.number);
    case UiValue::Kind::Text: return value.text;
    case UiValue::Kind::None: break;
    }
    return "";
}

void UiActions::add(std::string component, std::string method, ObjectAction action) {
    // A second action under the same names replaces the first.
    actions_[{std::move(component), std::move(method)}] = std::move(action);
}

bool UiActions::has(std::string_view component, std::string_view method) const {
    return actions_.find(std::pair<std::string, std::string>(component, method)) != actions_.end();
}

void UiActions::run(const UiCall& call, const UiValue& value) {
    const auto it = actions_.find(std::pair<std::string, std::string>(call.component, call.method));
    if (it == actions_.end()) {
        complain("ui: no action " + (call.component.empty() ? "" : call.component + ".") + call.method +
                 " for a widget event; it is skipped");
        return;
    }
    UiCallArgs args;
    // args points at the caller's call, which invoke() keeps only while it runs, so an action must
    // not store the pointer.
    args.call = &call;
    args.value = value;
    it->second(*call.target, args);
}

// Remembers the full message, so one that differs in any name is logged separately. It is
// remembered even while no log is set.
void UiActions::complain(const std::string& what) {
    if (std::find(said_.begin(), said_.end(), what) != said_.end()) return;
    said_.push_back(what);
    if (log_) log_->warn(what);
}

UiValue toUiValue() { return {}; }
// A string literal would choose this overload over std::string, since pointer to bool is a
// built-in conversion.
UiValue toUiValue(bool v) {
    UiValue u;
    u.kind = UiValue::Kind::Bool;
    u.flag = v;
    return u;
}
UiValue toUiValue(float v) {
    UiValue u;
    u.kind = UiValue::Kind::Number;
    u.number = v;
    return u;
}
UiValue toUiValue(const std::string& v) {
    UiValue u;
    u.kind = UiValue::Kind::Text;
    u.text = v;
    return u;
}
UiValue toUiValue(Vector2 v) { return toUiValue(v.x); }
UiValue toUiValue(const PointerEventData&) { return {}; }

UiActions* uiActionsFor(const GameObject& object) {
    UiSystem* ui = object.engine().findModule<UiSystem>();
    return ui ? &ui->actions() : nullptr;
}

} // namespace vexa
