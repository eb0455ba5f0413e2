/*
 * Looks up colours and type sizes by role name and writes them into the components beside a
 * StyleRole. The names registered in UiStyle::reflect serve both the data file and colour lookup,
 * while type sizes have a list of their own in fontSize. StyleRole::apply runs on awake and copies
 * values, so a later change to the style or the roles shows only after another call to apply.
 */
#include "platform/ui/ui_style.h"

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace vexa {

// A new colour has to be registered here before a role can name it; a new type size also needs a
// line in fontSize.
void UiStyle::reflect(Fields<UiStyle>& f) {
    f("background", &UiStyle::background)("panel", &UiStyle::panel)("panelBorder", &UiStyle::panelBorder)(
        "primary", &UiStyle::primary)("primaryPressed", &UiStyle::primaryPressed)("secondary", &UiStyle::secondary)(
        "text", &UiStyle::text)("textSecondary", &UiStyle::textSecondary)("textDisabled", &UiStyle::textDisabled)(
        "good", &UiStyle::good)("gold", &UiStyle::gold)("money", &UiStyle::money)("locked", &UiStyle::locked)(
        "podium1", &UiStyle::podium1)("podium2", &UiStyle::podium2)("podium3", &UiStyle::podium3)(
        "titleSize", &UiStyle::titleSize)("headingSize", &UiStyle::headingSize)("buttonSize", &UiStyle::buttonSize)(
        "bodySize", &UiStyle::bodySize)("hintSize", &UiStyle::hintSize)("safeMargin", &UiStyle::safeMargin)(
        "gutter", &UiStyle::gutter)("rowHeight", &UiStyle::rowHeight)("visibleRows", &UiStyle::visibleRows)(
        "cardCorner", &UiStyle::cardCorner)("outlineWidth", &UiStyle::outlineWidth)(
        "selectedScale", &UiStyle::selectedScale)("pulsePeriod", &UiStyle::pulsePeriod)(
        "popInSeconds", &UiStyle::popInSeconds)("clickSound", &UiStyle::clickSound)(
        "stampSound", &UiStyle::stampSound)("clickVolumeKey", &UiStyle::clickVolumeKey);
}

std::optional<Color> UiStyle::color(std::string_view name) const {
    const Fields<UiStyle>& fields = fieldsOf<UiStyle>();
    const FieldInfo<UiStyle>* f = fields.find(name);
    if (!f) return std::nullopt;
    // Reading the field through its written form lets one lookup serve all colours without a
    // second list of names. A field of another shape, such as the number titleSize, yields
    // nothing.
    const nlohmann::json j = f->write(*this);
    // Colours are the fields written as four numbers.
    if (!j.is_array() || j.size() != 4) return std::nullopt;
    return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Names are listed one by one so that other whole-number fields, such as visibleRows, are not
// accepted as type sizes.
std::optional<int> UiStyle::fontSize(std::string_view name) const {
    if (name == "titleSize") return titleSize;
    if (name == "headingSize") return headingSize;
    if (name == "buttonSize") return buttonSize;
    if (name == "bodySize") return bodySize;
    if (name == "hintSize") return hintSize;
    return std::nullopt;
}

void StyleRole::reflect(Fields<StyleRole>& f) {
    f("style", &StyleRole::style)("imageColor", &StyleRole::imageColor)("textColor", &StyleRole::textColor)(
        "fontSize", &StyleRole::fontSize)("applyToChildren", &StyleRole::applyToChildren);
}

void StyleRole::awake() { apply(); }

void StyleRole::apply() {
    if (!style) return;
    const auto missing = [this](const std::string& role) {
        print("ui: style has no '" + role + "' for '" + gameObject().name + "'");
    };
    // An empty role gives no colour and stays silent; an unknown one gives no colour and is
    // logged. Either way the callers below leave the part's own colour alone.
    const auto paint = [&](const std::string& role) -> std::optional<Color> {
        if (role.empty()) return std::nullopt;
        const auto c = style->color(role);
        if (!c) missing(role);
        return c;
    };
    const auto colourImage = paint(imageColor);
    if (Image* image = getComponent<Image>(); image && colourImage) image->color = *colourImage;
    if (Selectable* s = getComponent<Selectable>(); s && colourImage) {
        // The image carries the colour; the tints darken it when pressed and grey it when disabled.
        s->colors.normalColor = s->colors.highlightedColor = s->colors.selectedColor = Color::white();
        const Color pressed = style->primaryPressed, off = style->textDisabled;
        // A tint is multiplied with the image's colour, so dividing by that colour first makes the
        // product come out as primaryPressed. With the default primary, green is 0.263 / 0.353 =
        // 0.745, and 0.353 * 0.745 gives 0.263 again. The lower bound of 0.01 avoids dividing by
        // zero for colours with an empty channel.
        s->colors.pressedColor = {pressed.r / std::max(colourImage->r, 0.01f), pressed.g / std::max(colourImage->g, 0.01f),
                                  pressed.b / std::max(colourImage->b, 0.01f), 1};
        s->colors.disabledColor = {off.r, off.g, off.b, 1};
    }
    const auto colourText = paint(textColor);
    int size = 0; // 0: the text keeps its size
    if (!fontSize.empty()) {
        if (const auto s = style->fontSize(fontSize)) size = *s;
        else missing(fontSize);
    }
    // Colour and size are applied separately, so a role may set one and leave the other as it was.
    const auto styleText = [&](Text& t) {
        if (colourText) t.color = *colourText;
        if (size > 0) t.fontSize = size;
    };
    if (applyToChildren) {
        for (Text* t : gameObject().getComponentsInChildren<Text>(true)) styleText(*t);
    } else if (Text* t = getComponent<Text>()) {
        styleText(*t);
    }
    // The selection mark depends on no role name: an event system on this object takes these
    // values whenever a style is set.
    if (EventSystem* es = getComponent<EventSystem>()) {
        es->highlightColor = style->primary;
        es->highlightWidth = style->outlineWidth;
        es->highlightScale = style->selectedScale;
        es->highlightPulsePeriod = style->pulsePeriod;
    }
}

} // namespace vexa
