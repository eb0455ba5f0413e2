#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_surface.h"

namespace vexa {

// The game cannot open its window: no display, or no OpenGL 3.3 there.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Vexa Racer";
    int width = 1280; // window units
    int height = 720;
    bool resizable = true;
    bool fullscreen = false; // desktop-sized, borderless
    bool vsync = true;
};

// An SDL2 window with an OpenGL 3.3 core context made current on creation
// (no sRGB framebuffer is asked for: Xvfb offers none). F11 and Alt+Enter
// switch full screen; the close button sets closeRequested().
class Window : public RenderSurface {
public:
    // Throws WindowError with a one-line reason.
    explicit Window(const WindowOptions& options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const override;
    int drawableHeight() const override;
    void present() override;

    // Drains SDL's event queue: handles the window's own keys and close
    // button, then hands every event (an SDL_Event*) to forward.
    void pumpEvents(const std::function<void(const void* sdlEvent)>& forward);
    bool closeRequested() const { return closeRequested_; }

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    // The sizes of the display modes of the window's display, each once, smallest first.
    std::vector<std::pair<int, int>> displayModeSizes() const;
    // Window units.
    int width() const;
    int height() const;
    // Full screen at that display mode when `fullScreen` (the desktop's size when the display has
    // no such mode), else a plain window of that size.
    void setSize(int width, int height, bool fullScreen);
    bool vsyncActive() const { return vsync_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

} // namespace vexa
