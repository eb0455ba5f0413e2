#pragma once
// A display for the window benchmarks: the one in DISPLAY, or an Xvfb of their own (with Mesa's
// software renderer) when there is none.
#include <cstdlib>
#include <string>

#include "../tests/platform/render/xvfb_server.h"

namespace vexa_bench {

struct Display {
    vexa_test::XvfbServer server;
    std::string failure;  // why there is no display; empty when there is one
    Display(int width, int height) {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return;
        if (server.start(width, height)) {
            ::setenv("DISPLAY", server.display().c_str(), 1);
            ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        } else {
            failure = "no display and no Xvfb: " + server.failure();
        }
    }
};

// The process's display, started on first use.
inline Display& display(int width = 1280, int height = 720) {
    static Display d(width, height);
    return d;
}

} // namespace vexa_bench
