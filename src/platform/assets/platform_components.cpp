// The engine's own components, by the names scene files use.
#include <array>

#include "platform/app/app_components.h"
#include "platform/assets/component_registry.h"
#include "platform/ui/ui_enum_traits.h"
#include "platform/assets/physics_components.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace vexa {

template <> struct FieldTraits<ViewportRect> : PlainCopy<ViewportRect> {
    static void read(ViewportRect& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // Fills four floats starting at x, so ViewportRect must keep x, y, width and height next
        // to each other in this order.
        readFloats(&v.x, 4, j, c, p);
    }
    // Four numbers make a JSON list, in the order read takes them, so a written value such as [0,
    // 0, 0.5, 1] reads back as the same rectangle.
    static nlohmann::json write(const ViewportRect& v) { return {v.x, v.y, v.width, v.height}; }
};

// The strings are the keys of the file format and the members are where the values go. A member
// can be renamed freely, but changing a string breaks the files that use it.
void Camera::reflect(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)("farClipPlane", &Camera::farClipPlane)(
        "depth", &Camera::depth)("backgroundColor", &Camera::backgroundColor)("clearColor", &Camera::clearColor)(
        "rect", &Camera::rect);
}

void MeshRenderer::reflect(Fields<MeshRenderer>& f) {
    f("color", &MeshRenderer::color)("texture", &MeshRenderer::texture)("lit", &MeshRenderer::lit)(
        "specular", &MeshRenderer::specular)("castShadows", &MeshRenderer::castShadows)("minQuality", &MeshRenderer::minQuality);
}

void AudioSource::reflect(Fields<AudioSource>& f) {
    // The key is "clip" although the member is clipName; files must use the key.
    f("clip", &AudioSource::clipName)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
        "mute", &AudioSource::mute)("loop", &AudioSource::loop)("playOnAwake", &AudioSource::playOnAwake)(
        "spatialBlend", &AudioSource::spatialBlend)("minDistance", &AudioSource::minDistance)(
        "maxDistance", &AudioSource::maxDistance);
}

void Text::reflect(Fields<Text>& f) {
    f("text", &Text::text)("fontSize", &Text::fontSize)("color", &Text::color)("alignment", &Text::alignment)(
        "richText", &Text::richText)("wrap", &Text::wrap)("raycastTarget", &Text::raycastTarget);
}

void Image::reflect(Fields<Image>& f) {
    f("sprite", &Image::sprite)("color", &Image::color)("fillMethod", &Image::fillMethod)(
        "fillAmount", &Image::fillAmount)("fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)(
        "preserveAspect", &Image::preserveAspect)("raycastTarget", &Image::raycastTarget);
}

void Canvas::reflect(Fields<Canvas>& f) {
    f("scaleWithScreenSize", &Canvas::scaleWithScreenSize)("referenceResolution", &Canvas::referenceResolution)(
        "matchWidthOrHeight", &Canvas::matchWidthOrHeight)("scaleFactor", &Canvas::scaleFactor)(
        "sortingOrder", &Canvas::sortingOrder)("rect", &Canvas::rect);
}

void RectTransform::reflect(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "sizeDelta", &RectTransform::sizeDelta)("anchoredPosition", &RectTransform::anchoredPosition);
}

void Shadow::reflect(Fields<Shadow>& f) {
    f("effectColor", &Shadow::effectColor)("effectDistance", &Shadow::effectDistance);
}

void Outline::reflect(Fields<Outline>& f) {
    // The members belong to the base Shadow, so their pointers have type Color Shadow::* and
    // Vector2 Shadow::*. The field list of Outline takes pointers to members of Outline, and the
    // template does not convert them by itself, so each is cast.
    f("effectColor", static_cast<Color Outline::*>(&Shadow::effectColor))(
        "effectDistance", static_cast<Vector2 Outline::*>(&Shadow::effectDistance));
}

void CanvasGroup::reflect(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
        "blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {

// Each string is the name a file gives as a component's "type", and also the part between colon
// and dot in a "set" key such as "Lamp:Camera.depth". A component type missing from the registry
// is refused by the scene reader.
void registerOnce() {
    auto& r = ComponentRegistry::global();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Camera>("Camera");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Shadow>("Shadow");
    // Outline has its own entry although it shares its fields with Shadow, because a "set" key is
    // matched against the entry of the component's concrete type.
    r.add<Outline>("Outline");
    // Car templates carry bodies, colliders and blob shadows, also in headless runs.
    registerPhysicsComponents();
    registerRenderComponents();
    registerAppComponents();
    registerUiComponents();
}

} // namespace

void registerPlatformComponents() {
    // A local static is initialised once, even when several threads arrive together, so later
    // calls do nothing. The comma expression runs the registration and gives the bool its value.
    // If registration throws, the static stays uninitialised and the next call tries again.
    static const bool registered = (registerOnce(), true);
    (void)registered;
}

} // namespace vexa
