/*
 * Records where the object has been, once when enabled and then in each late update, as a list of
 * points with a minimum spacing and a maximum length.
 */
#include "platform/render/trail.h"

#include "platform/assets/field_traits.h"
#include "platform/core/transform.h"

namespace vexa {

void Trail::reflect(Fields<Trail>& f) {
    f("width", &Trail::width)("minVertexDistance", &Trail::minVertexDistance)("maxPoints", &Trail::maxPoints)(
        "emitting", &Trail::emitting)("color", &Trail::color);
}

void Trail::onEnable() { record(); }

void Trail::lateUpdate() { record(); }

void Trail::record() {
    if (!emitting) return;
    const Vector3 p = transform().position();
    // Squares are compared to save a root; the first point has nothing to be measured against.
    if (!points.empty() && (p - points.back()).sqrMagnitude() < minVertexDistance * minVertexDistance) return;
    points.push_back(p);
    // At least two points are kept, whatever maxPoints says.
    const size_t cap = maxPoints > 1 ? static_cast<size_t>(maxPoints) : 2;
    if (points.size() > cap) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(points.size() - cap));
}

} // namespace vexa
