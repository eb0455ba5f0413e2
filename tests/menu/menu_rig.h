/*
 * Provides an engine with UI and preference modules and helpers that build menu objects in the
 * active scene. A test creates its objects, wires their fields and then runs the frames itself,
 * since nothing here advances time. Scene loads build no objects: they only raise a counter, and
 * the active scene's name and the captured log show what a component asked for.
 */
#pragma once
// A bare main-menu scene for component tests: an engine with an in-memory store, a build list
// whose scenes are empty, and helpers for pages, buttons and labels.
#include <memory>
#include <string>

#include "game_base.h"
#include "menu/menu_manager.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace vexa_game::test {

// The engine is declared first because the module references are initialised from it and it owns
// those modules. The scene preparer keeps this pointer, so a rig must not be copied or moved.
struct MenuRig {
    vexa::Engine e;
    vexa::UiSystem& ui = e.addModule(std::make_unique<vexa::UiSystem>(1280, 720));
    vexa::PrefModule& prefModule = e.addModule(std::make_unique<vexa::PrefModule>(vexa::PrefStore()));
    int loads = 0;  // scenes built by the build list

    MenuRig() {
        e.log().startCapture();
        e.log().setEcho(false);
        // The second value of each entry is never opened, because the preparer below ignores the
        // entry it is given.
        e.scenes().setBuildList({{"Boot", "boot"}, {"Menu", "menu"}, {"Vexa_Lobby", "lobby"}, {"Track01", "t1"},
                                 {"Track02", "t2"}, {"Track03", "t3"}, {"Track04", "t4"}, {"Track05", "t5"}});
        e.scenes().setPreparer([this](const vexa::BuildEntry&) -> vexa::SceneBuilder {
            // Counts when the returned builder runs, not when a scene is merely prepared.
            return [this](vexa::Scene&) { ++loads; };
        });
    }
    PrefStore& prefs() { return prefModule.store(); }
    bool said(const std::string& line) { return e.log().contains(line); }
    std::string scene() { return e.scenes().activeSceneName(); }

    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = e.createObject(name);
        if (parent) o.transform().setParent(&parent->transform(), false);
        return o;
    }
    vexa::Text& label(const std::string& name, GameObject* parent = nullptr) {
        return object(name, parent).addComponent<vexa::Text>();
    }
    vexa::Button& button(const std::string& name, GameObject* parent = nullptr) {
        return object(name, parent).addComponent<vexa::Button>();
    }
    vexa::EventSystem& eventSystem() {
        GameObject& o = object("EventSystem");
        o.addComponent<vexa::StandaloneInputModule>();
        return o.addComponent<vexa::EventSystem>();
    }
    // "Canvas_MainMenu" with `count` pages named Page0 ..., page `shown` active.
    Menu_Manager& pages(int count, int shown = 0) {
        GameObject& canvas = e.createObjectUnderConstruction("Canvas_MainMenu", e.activeScene());
        Menu_Manager& m = canvas.addComponent<Menu_Manager>();
        for (int i = 0; i < count; ++i) {
            GameObject& page = e.createObjectUnderConstruction("Page" + std::to_string(i), e.activeScene());
            page.transform().setParent(&canvas.transform(), false);
            m.List_GroupCanvas.push_back(&page.addComponent<vexa::CanvasGroup>());
            // A value of shown outside 0 to count - 1 leaves every page inactive, which gives a
            // menu with no page open.
            page.setActive(i == shown);
        }
        // Comes after the list and the active flags are complete, so the switcher does not come up
        // on a partly filled list. No frame is run here; that is left to the caller.
        e.finishConstruction(canvas);
        return m;
    }
    // The index is not checked, so i must be below the number of pages made.
    GameObject& page(Menu_Manager& m, int i) { return m.List_GroupCanvas[static_cast<size_t>(i)]->gameObject(); }
};

} // namespace vexa_game::test
