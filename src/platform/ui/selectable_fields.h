/*
 * Lets widget classes list the inherited Selectable fields under one set of names, and reads,
 * copies and writes the two enums among them by name. A widget's reflect() calls
 * reflectSelectable() first and then adds its own fields.
 */
#pragma once
// The fields every widget shares, for the reflect() of Selectable and its kinds.
#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace vexa {

template <> struct FieldTraits<SelectableTransition> {
    static void read(SelectableTransition& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    // The clone map goes unused because an enum refers to no object that would need to be swapped
    // for its clone.
    static void copy(SelectableTransition& d, const SelectableTransition& s, const CloneMap&) { d = s; }
    static nlohmann::json write(const SelectableTransition& v);
};

template <> struct FieldTraits<NavigationMode> {
    static void read(NavigationMode& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    static void copy(NavigationMode& d, const NavigationMode& s, const CloneMap&) { d = s; }
    static nlohmann::json write(const NavigationMode& v);
};

template <class S> void reflectSelectable(Fields<S>& f) {
    // Naming an inherited field gives a pointer to a member of Selectable. The casts turn it into
    // a member of S, the type that Fields<S> describes, so S must be Selectable or derive from it.
    f("interactable", static_cast<bool S::*>(&Selectable::interactable))(
        "transition", static_cast<SelectableTransition S::*>(&Selectable::transition))(
        "targetGraphic", static_cast<Image* S::*>(&Selectable::targetGraphic))(
        "colors", static_cast<ColorBlock S::*>(&Selectable::colors))(
        "spriteState", static_cast<SpriteState S::*>(&Selectable::spriteState))(
        "navigation", static_cast<Navigation S::*>(&Selectable::navigation));
}

} // namespace vexa
