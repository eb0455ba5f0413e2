#pragma once
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

// A mark left behind a moving object (skid marks): while emitting, the
// object's world position is added whenever it has moved far enough. Points
// are in world space, so a trail detached from its parent stays where it was
// laid. The renderer draws it as a flat strip just above the points.
class Trail : public Component {
public:
    static void reflect(Fields<Trail>& f);
    std::vector<Vector3> points;       // world positions, oldest first
    bool emitting = true;
    float width = 0.05f;               // units across the strip
    float minVertexDistance = 0.02f;   // units moved before a new point
    int maxPoints = 1000;              // the oldest points go beyond this
    Color color{0.06f, 0.06f, 0.06f, 0.7f};
    float heightOffset = 0.004f;       // units the strip floats above the points

    void onEnable() override;
    void lateUpdate() override;

private:
    void record();
};

} // namespace vexa
