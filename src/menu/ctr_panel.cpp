/*
 * Turns pages by switching the current one off and its neighbour on, then putting the new page's
 * name in the title. start collects the pages and sets isReady, which update waits for, and the
 * arrow keys use the same two click methods as the buttons.
 */
#include "menu/ctr_panel.h"

#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "platform/input/key_code.h"
#include "platform/ui/text.h"

namespace vexa_game {

void CtrPanel::reflect(vexa::Fields<CtrPanel>& f) {
    f("page", &CtrPanel::page)("panels", &CtrPanel::panels)("textTitle", &CtrPanel::textTitle)(
        "panelTransform", &CtrPanel::panelTransform)("isReady", &CtrPanel::isReady);
}

void CtrPanel::start() {
    textTitle = gameObject().getComponentInChildren<vexa::Text>(true);
    if (panelTransform)
        for (Transform* child : panelTransform->children()) panels.push_back(&child->gameObject());
    isReady = true;
    SetTitle();
}

void CtrPanel::SetTitle() {
    if (textTitle && page >= 0 && page < static_cast<int>(panels.size()))
        textTitle->text = panels[static_cast<size_t>(page)]->name;
}

void CtrPanel::update() {
    if (!isReady) return;
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input) return;
    if (input->getKeyDown(vexa::KeyCode::LeftArrow)) Click_Prev();
    if (input->getKeyDown(vexa::KeyCode::RightArrow)) Click_Next();
}

// Neither index is checked here, so callers must make sure that both the old and the new page
// exist.
void CtrPanel::show(int newPage) {
    panels[static_cast<size_t>(page)]->setActive(false);
    page = newPage;
    panels[static_cast<size_t>(page)]->setActive(true);
    SetTitle();
}

void CtrPanel::Click_Prev() {
    if (page >= 1 && isReady && page < static_cast<int>(panels.size())) show(page - 1);
}

void CtrPanel::Click_Next() {
    // With 3 pages, page 2 fails 2 < 2 and stays. The signed cast makes an empty list give -1
    // instead of a huge number.
    if (page >= 0 && page < static_cast<int>(panels.size()) - 1) show(page + 1);
}

} // namespace vexa_game
