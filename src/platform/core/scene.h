#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vexa {

class Engine;
class GameObject;

// A loaded scene owns its objects. The engine also keeps one persistent
// scene for objects that survive loads.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, bool persistent = false)
        : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isPersistent() const { return persistent_; }
    Engine& engine() const { return engine_; }

    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Engine;
    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // in creation order
};

} // namespace vexa
