/*
 * Builds a JSON picture of the UI from one layout pass. dumpUi() walks the layout's nodes in
 * order: a node of depth 0 opens a canvas record, and the nodes after it go into that record until
 * the next such node. widget() describes one control and under() decides whether the selection
 * belongs to a canvas. writeUiDump() puts the result in a file.
 */
#include "platform/ui/ui_dump.h"

#include <nlohmann/json.hpp>

#include "platform/assets/field_traits.h"
#include "platform/core/atomic_write.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {

// The object must have a Selectable, as s is used unchecked; dumpUi() tests for it before calling.
nlohmann::json widget(const GameObject& o) {
    const Selectable* s = o.getComponent<Selectable>();
    nlohmann::json w = {{"path", objectPathOf(&o)}, {"interactable", s->isInteractable()}};
    if (const auto* t = dynamic_cast<const Toggle*>(s)) {
        w["type"] = "Toggle";
        w["isOn"] = t->isOn;
    } else if (const auto* sl = dynamic_cast<const Slider*>(s)) {
        w["type"] = "Slider";
        w["value"] = sl->value;
    } else if (const auto* f = dynamic_cast<const InputField*>(s)) {
        w["type"] = "InputField";
        w["text"] = f->text;
    } else {
        // typeid looks at the object's real type, so a Button is named as itself and not as
        // Selectable.
        w["type"] = registeredName(typeid(*s));
    }
    return w;
}

// Climbs the parents starting from o itself, so an object counts as under itself: a selected
// canvas root is reported by its own canvas.
bool under(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t == &root.transform()) return true;
    return false;
}

} // namespace

nlohmann::json dumpUi(Engine& engine) {
    nlohmann::json out = {{"scene", engine.activeScene().name()}, {"selected", nullptr}, {"canvases", nlohmann::json::array()}};
    const UiSystem* ui = engine.findModule<UiSystem>();
    // Without a UI module the result still has its full outline: the scene name, a null selection
    // and no canvases.
    if (!ui) return out;
    const EventSystem* es = ui->eventSystem();
    const GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (selected) out["selected"] = objectPathOf(selected);
    const UiLayout layout = ui->layout();
    nlohmann::json* canvas = nullptr;
    const GameObject* root = nullptr;
    for (const UiNode& n : layout.nodes) {
        if (n.depth == 0) {
            root = n.object;
            out["canvases"].push_back({{"path", objectPathOf(n.object)},
                                       {"sortingOrder", n.canvas ? n.canvas->sortingOrder : 0},
                                       {"pages", nlohmann::json::array()},
                                       {"selected", selected && under(*selected, *root) ? nlohmann::json(objectPathOf(selected))
                                                                                        : nlohmann::json()},
                                       {"texts", nlohmann::json::array()},
                                       {"widgets", nlohmann::json::array()}});
            // Taken anew after each push_back, because a growing array may move its elements and
            // leave the old pointer dangling.
            canvas = &out["canvases"].back();
            continue;
        }
        if (!canvas) continue;
        // Only direct children of the canvas are pages. The alpha test applies to pages alone;
        // texts and widgets are listed even at alpha 0, provided their component is enabled.
        if (n.depth == 1 && n.alpha > 0) (*canvas)["pages"].push_back(objectPathOf(n.object));
        if (const Text* t = n.object->getComponent<Text>(); t && t->enabled())
            (*canvas)["texts"].push_back({{"path", objectPathOf(n.object)}, {"text", t->text}});
        if (const Selectable* s = n.object->getComponent<Selectable>(); s && s->enabled())
            (*canvas)["widgets"].push_back(widget(*n.object));
    }
    return out;
}

void writeUiDump(Engine& engine, const std::filesystem::path& file) {
    // The whole text is built before the write begins, so a failure in dumpUi() leaves the file
    // untouched.
    writeFileAtomically(file, dumpUi(engine).dump(2) + "\n");
}

} // namespace vexa
