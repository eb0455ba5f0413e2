/*
 * Wraps one SDL window and its OpenGL 3.3 core context. The constructor goes step by step from
 * display check to video start, window, context and version check, and throws WindowError at the
 * first that fails. Afterwards the owner pumps events and presents frames; closing is only
 * recorded as a flag, which the owner has to act on. The full-screen flag follows switches that
 * SDL reported as successful.
 */
#include "platform/app/window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>

namespace vexa {

namespace {

std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string sdlError() {
    const char* e = SDL_GetError();
    return oneLine(e && *e ? e : "unknown SDL error");
}

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

// Releases what was created, in reverse order: the context, its window, then the video subsystem.
// Since the constructor fills it step by step, a throw halfway undoes just the steps that were
// completed.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(const WindowOptions& o) : impl_(std::make_unique<Impl>()) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Say plainly why there is no window rather than let SDL try every back end.
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER"))
        throw WindowError("no display (DISPLAY is not set); run with --headless to play without a window");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError("no display (" + sdlError() + ")");
    // Set only after success, so a failed start is not matched by a quit.
    impl_->videoStarted = true;

    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // frames are drawn off-screen, with their own depth
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    // With high DPI allowed, the drawable can have more pixels than the window's size says: at a
    // scale of 2, a 1280 wide window draws 2560 pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!impl_->window) throw WindowError("cannot open a window (" + sdlError() + ")");
    fullscreen_ = o.fullscreen;
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) throw WindowError("no OpenGL 3.3 core context on this display (" + sdlError() + ")");
    // The version query on the next line needs a current context. It returns ten times the major
    // version plus the minor, so 33 stands for 3.3.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (epoxy_gl_version() < 33) throw WindowError("the display's OpenGL is older than 3.3");
    // True only when vsync was asked for and SDL accepted the interval, as a driver may refuse it.
    vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() = default;

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::setFullscreen(bool on) {
    // The flag changes only when SDL reports success, so a refused switch leaves it matching the
    // window.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

std::vector<std::pair<int, int>> Window::displayModeSizes() const {
    std::vector<std::pair<int, int>> sizes;
    // A failed lookup gives a negative index, which becomes display 0.
    const int display = std::max(SDL_GetWindowDisplayIndex(impl_->window), 0);
    const int n = SDL_GetNumDisplayModes(display);
    // A negative count from a failed query skips the loop and gives an empty list.
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) sizes.emplace_back(m.w, m.h);
    }
    // A display lists the same size once per refresh rate. Sorting by width, then height, puts
    // equal sizes side by side, which unique needs: 1920x1080 at 60 and 144 Hz is kept once.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

void Window::setSize(int width, int height, bool fullScreen) {
    SDL_Window* win = impl_->window;
    if (!fullScreen) {
        // Full screen is left first, because SDL's window size applies to a window that is not in
        // full screen.
        setFullscreen(false);
        SDL_SetWindowSize(win, std::max(width, 1), std::max(height, 1));
        return;
    }
    SDL_DisplayMode want{}, found{};
    want.w = width;
    want.h = height;
    const int display = std::max(SDL_GetWindowDisplayIndex(win), 0);
    // SDL may answer with a larger mode than the one wanted, such as 1024x768 for 1000x700, so
    // only an exact match is used. Otherwise the window goes full screen at the desktop's own
    // resolution.
    const bool exact = SDL_GetClosestDisplayMode(display, &want, &found) && found.w == width && found.h == height;
    if (exact && SDL_SetWindowDisplayMode(win, &found) == 0 && SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) == 0)
        fullscreen_ = true;
    else
        setFullscreen(true);
}

void Window::pumpEvents(const std::function<void(const void*)>& forward) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE &&
                                    ev.window.windowID == SDL_GetWindowID(impl_->window)))
            closeRequested_ = true;
        // Key repeats are ignored, so holding F11 switches once instead of flickering between
        // modes.
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            const SDL_Keycode k = ev.key.keysym.sym;
            const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
                setFullscreen(!fullscreen_);
        }
        // Events handled above are passed on as well. The pointer is good only during the call,
        // since the next poll overwrites ev.
        if (forward) forward(&ev);
    }
}

} // namespace vexa
