#pragma once
#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/render/camera.h"

namespace vexa {

template <class T> class Fields;

// The root of a UI tree, drawn over the cameras. Sizes below it are in
// reference pixels: with scaleWithScreenSize the tree is scaled from
// referenceResolution to the screen, matching width (0), height (1) or a
// blend in between; otherwise one reference pixel is scaleFactor pixels.
// Higher sortingOrder draws later (on top) and is hit first.
class Canvas : public Component {
public:
    static void reflect(Fields<Canvas>& f);
    bool scaleWithScreenSize = true;
    Vector2 referenceResolution{1280, 720}; // reference pixels
    float matchWidthOrHeight = 0.5f;        // 0 width .. 1 height
    float scaleFactor = 1;                  // pixels per reference pixel, when not scaling with the screen
    int sortingOrder = 0;
    ViewportRect rect; // part of the screen the canvas covers (normalised)

    // An enabled canvas is known to the UI module, so laying out needs no search of the scene.
    void onEnable() override;
    void onDisable() override;
};

} // namespace vexa
