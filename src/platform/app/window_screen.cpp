#include "platform/app/screen.h"
#include "platform/app/window.h"

namespace vexa {

std::vector<Resolution> WindowScreen::resolutions() const {
    std::vector<Resolution> list;
    for (auto [w, h] : window_.displayModeSizes()) list.push_back({w, h});
    // A display that lists no modes still shows the window at its size.
    if (list.empty()) list.push_back(current());
    return list;
}

Resolution WindowScreen::current() const { return {window_.width(), window_.height()}; }

bool WindowScreen::fullScreen() const { return window_.fullscreen(); }

void WindowScreen::setResolution(Resolution r, bool fullScreen) { window_.setSize(r.width, r.height, fullScreen); }

} // namespace vexa
