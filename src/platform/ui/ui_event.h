#pragma once
// Widget events: what a press or a new value sets off.
//
// A UiEvent holds two kinds of listener. Calls read from scene files name an
// object, one of its components and an action the game registered under that
// component's name (UiActions), with an optional fixed argument:
//   "onClick": [{"target": "Canvas_Main", "component": "Pages", "method": "show", "argument": 3}]
// "component" may be left out for actions registered on objects rather than
// components; the engine registers one such, "SetActive" (argument true or false). Listeners added from code are plain functions; they are not
// copied when an object is instantiated, calls from files are (their targets
// follow the copy when they lie inside it).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/vector.h"

namespace vexa {

class Component;
class GameObject;
class Log;
struct PointerEventData;

// A call wired in a file. argument is the file's value as text ("3", "0.5",
// "true", "Title"); empty with hasArgument false when the file gave none.
struct UiCall {
    GameObject* target = nullptr;
    std::string component; // registered component name; empty for an object action
    std::string method;
    std::string argument;
    bool hasArgument = false;
};

// What a widget hands to file-wired calls: its new value, if it has one.
struct UiValue {
    enum class Kind { None, Bool, Number, Text } kind = Kind::None;
    bool flag = false;
    float number = 0;
    std::string text;
};

// What an action receives: the call's fixed argument, else the widget's value.
struct UiCallArgs {
    const UiCall* call = nullptr;
    UiValue value;
    int asInt() const;      // the argument as a whole number, else the value (bools 0/1)
    float asFloat() const;  // the argument as a number, else the value
    bool asBool() const;    // "true"/"1" argument, else the value
    std::string asText() const; // the argument, else the value as text
};

// The game's operations that files may call, by component name and method.
// Each engine has its own (UiSystem::actions()).
class UiActions {
public:
    using ObjectAction = std::function<void(GameObject&, const UiCallArgs&)>;

    void add(std::string component, std::string method, ObjectAction action);
    // An action on a component of type T found on the call's target.
    template <class T>
    void add(std::string component, std::string method, std::function<void(T&, const UiCallArgs&)> action);
    bool has(std::string_view component, std::string_view method) const;

    // Runs one call; an unknown action or a target without the component is
    // named once in the log and skipped.
    void run(const UiCall& call, const UiValue& value);
    void setLog(Log* log) { log_ = log; }

private:
    void complain(const std::string& what);
    std::map<std::pair<std::string, std::string>, ObjectAction, std::less<>> actions_;
    std::vector<std::string> said_;
    Log* log_ = nullptr;
};

UiValue toUiValue();
UiValue toUiValue(bool v);
UiValue toUiValue(float v);
UiValue toUiValue(const std::string& v);
UiValue toUiValue(Vector2 v); // the x component
UiValue toUiValue(const PointerEventData&);

// The actions of the engine that owns the object (nullptr without a UI module).
UiActions* uiActionsFor(const GameObject& object);

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    std::vector<UiCall> calls; // from files

    // Returns an id for removeListener.
    int addListener(Listener fn) {
        listeners_.emplace_back(++nextId_, std::move(fn));
        return nextId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); } // those added from code
    size_t listenerCount() const { return listeners_.size() + calls.size(); }

    // File calls first, in file order, then code listeners in the order added.
    // A listener may add or remove listeners; the change counts from the next invoke.
    void invoke(Args... args) const {
        if (!calls.empty()) {
            const UiValue value = toUiValue(args...);
            for (const UiCall& c : std::vector<UiCall>(calls))
                if (c.target)
                    if (UiActions* a = uiActionsFor(*c.target)) a->run(c, value);
        }
        if (listeners_.empty()) return;
        const auto copy = listeners_;
        for (const auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

template <class T>
void UiActions::add(std::string component, std::string method, std::function<void(T&, const UiCallArgs&)> action) {
    const std::string name = component;
    add(std::move(component), std::move(method),
        [this, name, method, action = std::move(action)](GameObject& o, const UiCallArgs& a) {
            if (T* t = o.getComponent<T>()) action(*t, a);
            else complain("ui: '" + o.name + "' has no " + name + " for its call to " + name + "." + method);
        });
}

} // namespace vexa

