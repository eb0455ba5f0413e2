/*
 * Keeps an index into the screen's resolution list and lets the player step through it, with the
 * label showing each candidate. Stepping changes only the index and the label; the display
 * switches when ValidateResolution runs. Quality works differently: a choice is applied at once
 * and the checkmarks are then redrawn from the level the settings report.
 */
#include "menu/quality_selector.h"

#include <string>

#include "platform/app/screen.h"
#include "platform/assets/field_traits.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/text.h"

namespace vexa_game {

void QualitySelector::reflect(vexa::Fields<QualitySelector>& f) {
    f("currentResolution", &QualitySelector::currentResolution)("txt_Resolution", &QualitySelector::txt_Resolution)(
        "l_QualityButtons", &QualitySelector::l_QualityButtons)(
        "l_QualityCheckmarks", &QualitySelector::l_QualityCheckmarks)(
        "LastHeightResolution", &QualitySelector::LastHeightResolution)(
        "LastWidthResolution", &QualitySelector::LastWidthResolution);
}

// The list is fetched anew on each call, and is empty without a screen module, which callers take
// as nothing to choose.
std::vector<vexa::Resolution> QualitySelector::resolutions() const {
    const auto* screen = engine().findModule<vexa::Screen>();
    return screen ? screen->resolutions() : std::vector<vexa::Resolution>{};
}

void QualitySelector::show(const vexa::Resolution& r) {
    if (txt_Resolution) txt_Resolution->text = std::to_string(r.width) + "x" + std::to_string(r.height);
}

void QualitySelector::start() {
    if (const auto* screen = engine().findModule<vexa::Screen>()) {
        const vexa::Resolution now = screen->current();
        show(now);
        const auto list = screen->resolutions();
        // When no entry equals the current mode the index keeps its old value; among equal entries
        // the last one wins.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == now) currentResolution = static_cast<int>(i);
    }
    InitQualitySettingsOnScreen();
}

void QualitySelector::InitQualitySettingsOnScreen() {
    const auto* quality = engine().findModule<vexa::QualitySettings>();
    // A level of -1 equals no index, so without quality settings all the checkmarks go off.
    const int q = quality ? quality->level() : -1;
    for (size_t i = 0; i < l_QualityCheckmarks.size(); ++i)
        if (GameObject* mark = l_QualityCheckmarks[i]) mark->setActive(static_cast<int>(i) == q);
}

void QualitySelector::ChooseQualitySettings(int quality) {
    if (auto* settings = engine().findModule<vexa::QualitySettings>()) settings->setLevel(quality);
    InitQualitySettingsOnScreen();
}

void QualitySelector::ChooseResolution(int value) {
    const auto list = resolutions();
    const int n = static_cast<int>(list.size());
    if (n == 0) return;
    // A stored index may not fit the present list, so it is brought to the last entry before it is
    // used as a subscript.
    if (currentResolution < 0 || currentResolution >= n) currentResolution = n - 1;
    const vexa::Resolution last = list[static_cast<size_t>(currentResolution)];
    LastWidthResolution = last.width;
    LastHeightResolution = last.height;
    for (int visited = 0; visited < n; ++visited) {
        // The second modulo handles negative steps: with 5 entries, index 0 and value -1 give (-1
        // + 5) % 5 = 4.
        currentResolution = ((currentResolution + value) % n + n) % n;
        const vexa::Resolution& r = list[static_cast<size_t>(currentResolution)];
        show(r);
        // Entries sharing a width or a height with the starting one are passed over: from
        // 1920x1080, 1920x1200 is skipped and 1280x720 accepted. If none qualifies, n equal steps
        // end on the starting index again.
        if (r.width != LastWidthResolution && r.height != LastHeightResolution) return;
    }
}

void QualitySelector::ValidateResolution() {
    const auto list = resolutions();
    if (currentResolution < 0 || currentResolution >= static_cast<int>(list.size())) return;
    if (auto* screen = engine().findModule<vexa::Screen>())
        screen->setResolution(list[static_cast<size_t>(currentResolution)], true);
}

} // namespace vexa_game
