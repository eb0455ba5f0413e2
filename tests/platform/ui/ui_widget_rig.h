/*
 * Runs widgets against simulated keys and mouse without a window. A test adds widgets, changes the
 * scripted device through tap or click, and the engine's frames carry that input to the event
 * system, whose selection the test then reads. Time moves only when frames are run.
 */
#pragma once
// An engine with scripted input and the UI module, and widgets placed by
// their centre on a 1280x720 canvas (one reference pixel = one pixel).
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

namespace vexa_test {

struct WidgetRig {
    // Must stay the first member: the references below are bound in declaration order to things
    // made inside the engine, and the device also needs the input service.
    vexa::Engine engine;
    vexa::InputService& input;
    vexa::ScriptedInputDevice& device;
    vexa::UiSystem& ui;
    vexa::GameObject& canvas;
    vexa::EventSystem& events;

    WidgetRig()
        : input(engine.addModule(std::make_unique<vexa::InputService>())),
          device(input.emplaceDevice<vexa::ScriptedInputDevice>()),
          ui(engine.addModule(std::make_unique<vexa::UiSystem>(1280, 720))),
          canvas(addCanvas(engine, "Canvas")),
          events(engine.createObject("Events").addComponent<vexa::EventSystem>()) {
        engine.setFixedFrameTime(1.0 / 60);
        // The clock reads the engine through this, so the rig must stay at the address where it
        // was built.
        input.setClock([this] {
            return vexa::FrameStamp{engine.time().frameCount, engine.time().unscaledTime};
        });
        canvas.getComponent<vexa::Canvas>()->referenceResolution = {1280, 720};
        events.gameObject().addComponent<vexa::StandaloneInputModule>();
        events.highlightScale = 1; // rectangles stay where the tests put them when selected
    }

    // Centre (x, y) in pixels from the bottom-left.
    template <class W = vexa::Button>
    W& add(const std::string& name, float x, float y, float w = 100, float h = 50,
           vexa::GameObject* parent = nullptr) {
        RectSpec s;
        // Both anchors sit in the canvas's bottom-left corner while the pivot stays at the middle,
        // so the position is the centre. A widget 100 wide at x = 200 covers 150 to 250.
        s.anchorMin = s.anchorMax = {0, 0};
        s.sizeDelta = {w, h};
        s.anchoredPosition = {x, y};
        vexa::GameObject& o = addRect(engine, parent ? *parent : canvas, name, s);
        // Gives the widget an area that the pointer can hit.
        o.addComponent<vexa::Image>();
        return o.addComponent<W>();
    }

    void frames(int n = 1) { engine.runFrames(n); }
    vexa::GameObject* selected() const { return events.currentSelectedGameObject(); }
    std::string selectedName() const { return selected() ? selected()->name : "(none)"; }
    void tap(vexa::KeyCode key) {
        device.press(key);
        // Press and release each get a frame of their own, so the widgets see the key go down and
        // then up.
        frames();
        device.release(key);
        frames();
    }
    void click(float x, float y) {
        // The pointer is moved before the button goes down, so the frame that sees the press
        // already has the new position.
        device.setMousePosition({x, y});
        device.press(vexa::KeyCode::Mouse0);
        frames();
        device.release(vexa::KeyCode::Mouse0);
        frames();
    }
};

} // namespace vexa_test
