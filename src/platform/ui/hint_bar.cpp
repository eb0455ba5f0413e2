/*
 * Lays out a row of hint actions for the device used last, shrinking it when it is wider than the
 * bar. lateUpdate() compares device, screen size and label texts with the last pass and calls
 * arrange() only on a change. arrange() has each action size itself, then positions them by the
 * alignment.
 */
#include "platform/ui/hint_bar.h"

#include <algorithm>

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/hint_action.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_enum_traits.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void HintBar::reflect(Fields<HintBar>& f) {
    f("style", &HintBar::style)("glyphSize", &HintBar::glyphSize)("spacing", &HintBar::spacing)(
        "labelGap", &HintBar::labelGap)("alignment", &HintBar::alignment);
}

std::vector<HintAction*> HintBar::actions() const {
    std::vector<HintAction*> list;
    for (Transform* t : transform().children()) {
        GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.isDestroyed()) continue;
        if (HintAction* a = o.getComponent<HintAction>(); a && a->enabled()) list.push_back(a);
    }
    return list;
}

float HintBar::availableWidth() const {
    if (const UiSystem* ui = uiSystemOf(*this)) {
        // Dividing by the scale turns the laid-out width into the bar's own units: 600 at scale
        // 1.5 is 400. Without a usable node the RectTransform's width stands in.
        const UiLayout layout = ui->layout();
        if (const UiNode* node = layout.find(gameObject()); node && node->unitScale.x > 0)
            return node->rect.width / node->unitScale.x;
    }
    const auto* rt = getComponent<RectTransform>();
    return rt ? rt->sizeDelta.x : 0;
}

void HintBar::lateUpdate() {
    const InputService* input = engine().findModule<InputService>();
    const DeviceKind device = input ? input->lastDevice() : DeviceKind::Keyboard;
    const UiSystem* ui = uiSystemOf(*this);
    const int w = ui ? ui->screenWidth() : 0, h = ui ? ui->screenHeight() : 0;
    std::vector<std::string> labels;
    for (HintAction* a : actions()) labels.push_back(a->label() ? a->label()->text : std::string());
    // The list has one text per active action, so showing or hiding one also counts as a change. A
    // new spacing or glyphSize alone waits for the next pass.
    if (laidOut_ && device == shown_ && w == seenWidth_ && h == seenHeight_ && labels == seenLabels_) return;
    seenWidth_ = w;
    seenHeight_ = h;
    seenLabels_ = std::move(labels);
    arrange(device);
}

void HintBar::arrange(DeviceKind device) {
    laidOut_ = true;
    shown_ = device;
    HintGlyphColors colors;
    if (style) {
        colors.key = style->textSecondary;
        colors.legend = style->background;
        colors.legend.a = 1;
        colors.padA = style->good;
        colors.padY = style->gold;
    }
    // actions() leaves disabled ones out, so their glyphs and words would otherwise stay on
    // screen.
    for (Transform* t : transform().children())
        if (HintAction* a = t->gameObject().getComponent<HintAction>(); a && !a->enabled()) a->hide();
    const std::vector<HintAction*> list = actions();
    // Measuring also resizes the actions. Widths 100, 0 and 80 with spacing 20 at k 1 give 200, as
    // the hidden one adds no gap.
    const auto row = [&](float k) {
        float total = 0;
        int shown = 0;
        for (HintAction* a : list)
            if (const float w = a->arrange(device, k, glyphSize, labelGap, colors); w > 0) {
                total += w;
                ++shown;
            }
        return total + spacing * k * static_cast<float>(std::max(shown, 1) - 1);
    };
    const float room = availableWidth();
    float total = row(1);
    scale_ = 1;
    if (room > 0 && total > room) {
        // Font sizes round down, so the shrunk row stays inside.
        scale_ = room / total;
        total = row(scale_);
    }
    // Column 0, 1 or 2 puts none, half or all of the spare room on the left: with room 500 and
    // total 300, x starts at 0, 100 or 200.
    const int column = static_cast<int>(alignment) % 3;
    float x = room > 0 ? (room - total) * static_cast<float>(column) / 2 : 0;
    for (HintAction* a : list) {
        auto* rt = a->getComponent<RectTransform>();
        rt->anchoredPosition = {x, 0};
        if (rt->sizeDelta.x > 0) x += rt->sizeDelta.x + spacing * scale_;
    }
}

} // namespace vexa
