#pragma once
#include <utility>
#include <vector>

#include "platform/core/engine_module.h"

namespace vexa {

class Window;

struct Resolution {
    int width = 0;
    int height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The screen the game is shown on: the resolutions its display offers and switching to one in
// full screen.
class Screen : public EngineModule {
public:
    // Each size once, smallest first.
    virtual std::vector<Resolution> resolutions() const = 0;
    virtual Resolution current() const = 0;
    virtual bool fullScreen() const = 0;
    virtual void setResolution(Resolution r, bool fullScreen) = 0;
};

// A screen without a display (headless runs and tests): the list it is given, and switches that
// change only what it reports.
class FixedScreen final : public Screen {
public:
    FixedScreen(std::vector<Resolution> list, Resolution current) : list_(std::move(list)), current_(current) {}
    std::vector<Resolution> resolutions() const override { return list_; }
    Resolution current() const override { return current_; }
    bool fullScreen() const override { return fullScreen_; }
    void setResolution(Resolution r, bool fullScreen) override {
        current_ = r;
        fullScreen_ = fullScreen;
    }

private:
    std::vector<Resolution> list_;
    Resolution current_;
    bool fullScreen_ = false;
};

// The game window's display, through SDL's display modes.
class WindowScreen final : public Screen {
public:
    explicit WindowScreen(Window& window) : window_(window) {}
    std::vector<Resolution> resolutions() const override;
    Resolution current() const override;
    bool fullScreen() const override;
    void setResolution(Resolution r, bool fullScreen) override;

private:
    Window& window_;
};

} // namespace vexa
