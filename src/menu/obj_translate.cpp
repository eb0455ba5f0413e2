/*
 * Each frame the running time is reduced to a fraction of one period, the curve turns that into a
 * factor, and the factor scales the position captured in start. The two position helpers read and
 * write in the same space, so the captured point and the written one match.
 */
#include "menu/obj_translate.h"

#include <cmath>

#include "platform/assets/field_traits.h"
#include "platform/ui/rect_transform.h"

namespace vexa_game {

void objTranslate::reflect(vexa::Fields<objTranslate>& f) {
    f("curve", &objTranslate::curve)("t", &objTranslate::t)("speed", &objTranslate::speed)(
        "startPosition", &objTranslate::startPosition)("AxisX", &objTranslate::AxisX)("AxisY", &objTranslate::AxisY)(
        "AxisZ", &objTranslate::AxisZ);
}

Vector3 objTranslate::position() const {
    const Vector3 local = transform().localPosition();
    if (const auto* rt = getComponent<vexa::RectTransform>()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, local.z};
    return local;
}

void objTranslate::setPosition(Vector3 p) {
    if (auto* rt = getComponent<vexa::RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        const Vector3 local = transform().localPosition();
        // Depth has no place in the anchored position, so it goes through the transform, and only
        // when it changed.
        if (local.z != p.z) transform().setLocalPosition({local.x, local.y, p.z});
        return;
    }
    transform().setLocalPosition(p);
}

void objTranslate::start() { startPosition = position(); }

void objTranslate::update() {
    t += time().deltaTime * speed;
    // Keeps the curve input within one period: t of 2.25 samples the curve at 0.25.
    const float k = curve.evaluate(std::fmod(t, 1.f));
    Vector3 p = position();
    // The curve is a factor, not an offset: a start of 200 with k 1.1 gives 220, while a start of
    // 0 stays at 0.
    if (AxisX) p.x = startPosition.x * k;
    if (AxisY) p.y = startPosition.y * k;
    if (AxisZ) p.z = startPosition.z * k;
    setPosition(p);
}

} // namespace vexa_game
