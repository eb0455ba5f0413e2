/*
 * Checks the selection after each frame's updates and repairs it when it is not on the shown page.
 * A valid selection is recorded for its page, and that record is the first thing consulted when
 * the page needs a selection again. Cancel takes a separate path, through a listener that presses
 * a back button found by name.
 */
#include "menu/menu_page_focus.h"

#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace vexa_game {

namespace {

// The first active object of that name under `root`, depth first in hierarchy order.
GameObject* findActive(GameObject& root, const std::string& name) {
    // An inactive object ends the search of its whole branch, since nothing beneath it can be
    // active in the hierarchy.
    if (!root.activeInHierarchy()) return nullptr;
    if (root.name == name) return &root;
    for (vexa::Transform* child : root.transform().children())
        if (GameObject* g = findActive(child->gameObject(), name)) return g;
    return nullptr;
}

} // namespace

void MenuPageFocus::reflect(vexa::Fields<MenuPageFocus>& f) {
    f("menuManager", &MenuPageFocus::menuManager)("eventSystem", &MenuPageFocus::eventSystem)(
        "backButtonNames", &MenuPageFocus::backButtonNames)("primaryButtonNames", &MenuPageFocus::primaryButtonNames);
}

void MenuPageFocus::start() {
    // The listener captures this object, so onDestroy has to remove it before the object is gone.
    if (eventSystem) cancelListener_ = eventSystem->onCancel.addListener([this] { back(); });
}

void MenuPageFocus::onDestroy() {
    if (eventSystem && cancelListener_) eventSystem->onCancel.removeListener(cancelListener_);
    cancelListener_ = 0;
}

GameObject* MenuPageFocus::currentPage() const {
    if (!menuManager) return nullptr;
    const auto& pages = menuManager->List_GroupCanvas;
    const int i = menuManager->CurrentPage;
    if (i < 0 || i >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(i)]) return nullptr;
    return &pages[static_cast<size_t>(i)]->gameObject();
}

vexa::Selectable* MenuPageFocus::focusFor(GameObject& page) const {
    const auto last = lastSelected_.find(&page);
    vexa::Selectable* first = nullptr;
    // One pass does two jobs: with widgets A, B and C and C remembered, A is noted as the fallback
    // and C is returned. If C cannot be used, the primary names are tried, then A. Matching
    // against the widgets present now means a remembered object that no longer exists is simply
    // not found.
    for (vexa::Selectable* s : page.getComponentsInChildren<vexa::Selectable>()) {
        if (!s->isInteractable()) continue;
        if (last != lastSelected_.end() && &s->gameObject() == last->second) return s;
        if (!first) first = s;
    }
    for (const std::string& name : primaryButtonNames) {
        GameObject* g = findActive(page, name);
        auto* s = g ? g->getComponent<vexa::Selectable>() : nullptr;
        if (s && s->isInteractable()) return s;
    }
    return first;
}

void MenuPageFocus::lateUpdate() {
    if (!eventSystem) return;
    GameObject* page = currentPage();
    // A page that is still hidden is left alone, so no inactive widget gets selected.
    if (!page || !page->activeInHierarchy()) return;
    GameObject* selected = eventSystem->currentSelectedGameObject();
    const bool onPage = selected && selected->activeInHierarchy() && selected->transform().isChildOf(page->transform());
    if (onPage) {
        // Recorded each frame, so the entry holds the latest selection when the page is left.
        lastSelected_[page] = selected;
        return;
    }
    if (vexa::Selectable* s = focusFor(*page)) eventSystem->setSelectedGameObject(&s->gameObject());
}

bool MenuPageFocus::back() {
    GameObject* page = currentPage();
    if (!page) return false;
    for (const std::string& name : backButtonNames) {
        GameObject* b = findActive(*page, name);
        auto* button = b ? b->getComponent<vexa::Button>() : nullptr;
        // The names are tried in list order; one whose button is missing or disabled passes the
        // turn to the next.
        if (!button || !button->isInteractable()) continue;
        button->press();
        return true;
    }
    return false;
}

} // namespace vexa_game
