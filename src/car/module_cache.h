#pragma once
// An engine module a component reaches every step, searched for until found and then
// kept: modules live as long as the engine, longer than any component of its scenes.
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace vexa_game {

template <class T> class ModuleCache {
public:
    T* find(const vexa::Component& owner) const {
        if (!module_) module_ = owner.engine().findModule<T>();
        return module_;
    }
    T& get(const vexa::Component& owner) const {
        T* t = find(owner);
        assert(t && "engine module missing");
        return *t;
    }

private:
    mutable T* module_ = nullptr;
};

} // namespace vexa_game
