#pragma once
#include <optional>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pictures.h"

namespace vexa {

class Canvas;
class EventSystem;
class GameObject;
class LayoutGroup;
class Selectable;

// A UI object under a screen point.
struct UiHit {
    GameObject* object = nullptr;
    bool interactable = true; // no canvas group above it says otherwise
};

// The UI's engine module: the screen size the canvases are laid out for (the
// window's drawable size when there is one, else what the app was told) and
// pointer queries. Queries lay the UI out afresh, so they see this frame's
// changes and never a destroyed object.
//
// Each frame after the late updates it stacks the layout groups, runs the
// current event system and shows every widget's state. It also keeps the
// actions that file-wired widget events call (see ui_event.h).
class UiSystem : public EngineModule {
public:
    explicit UiSystem(int screenWidth = 1280, int screenHeight = 720);
    void attach(Engine& engine) override;
    void lateFrame() override;

    UiActions& actions() { return actions_; }
    // Pictures made at run time that Images name as sprites.
    UiPictures& pictures() { return pictures_; }
    const UiPictures& pictures() const { return pictures_; }
    const UiActions& actions() const { return actions_; }
    // The most recently enabled event system, or nullptr.
    EventSystem* eventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }
    // Enabled selectables, in the order they were enabled.
    const std::vector<Selectable*>& selectables() const { return selectables_; }

    // Components register themselves while enabled.
    void add(EventSystem& e);
    void remove(EventSystem& e);
    void add(Selectable& s);
    void remove(Selectable& s);
    void add(LayoutGroup& g);
    void remove(LayoutGroup& g);
    void add(Canvas& c);
    void remove(Canvas& c);
    // Enabled canvases on active objects, in no particular order (those there when the module
    // came are included).
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Stacks every layout group's children now (lateFrame does it each frame).
    void applyLayoutGroups();

    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    UiLayout layout() const;
    // The object's screen rectangle; nullopt when it is not shown under a canvas.
    std::optional<UiRect> rectOf(const GameObject& object) const;

    // Raycast targets under the point (pixels, origin bottom-left), topmost
    // first: enabled Images and Texts with raycastTarget, whose canvas groups
    // all block raycasts. Later canvases (higher sortingOrder) and later
    // siblings lie on top.
    std::vector<UiHit> raycastAll(Vector2 screenPoint) const;
    std::optional<UiHit> raycast(Vector2 screenPoint) const;
    // From a point with the origin at the top-left (window and mouse coordinates).
    Vector2 fromTopLeft(Vector2 point) const { return {point.x, static_cast<float>(height_) - point.y}; }

private:
    Engine* engine_ = nullptr;
    int width_, height_;
    UiActions actions_;
    UiPictures pictures_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<Selectable*> selectables_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::vector<Canvas*> canvases_;
};

// The UI module of the engine that owns a component, or nullptr.
UiSystem* uiSystemOf(const Component& c);

std::vector<UiHit> raycastUi(const UiLayout& layout, Vector2 screenPoint);

} // namespace vexa
