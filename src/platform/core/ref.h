#pragma once
// A reference to a scene object or component that reads as null once its target is freed (at
// the end of the frame it was destroyed in), for what a component keeps across frames or waits.
// Taking the first reference to a target makes one small shared flag; nothing else is paid, by
// the target's life, its destruction or any frame.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace vexa {

// Whether a referenced target still exists; shared by the target and its references.
struct RefLife {
    bool alive = true;
};

// Base of what a Ref can name: its flag drops as it is freed.
class RefTarget {
public:
    RefTarget() = default;
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    ~RefTarget() {
        if (life_) life_->alive = false;
    }

    std::shared_ptr<const RefLife> refLife() const {
        if (!life_) life_ = std::make_shared<RefLife>();
        return life_;
    }

private:
    mutable std::shared_ptr<RefLife> life_;
};

inline std::shared_ptr<const RefLife> refLifeOf(const RefTarget& t) { return t.refLife(); }

// Reads like a T*: ->, *, tests, comparisons and conversion to T*.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = refLifeOf(*target);
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<const RefLife> life_;
};

} // namespace vexa
