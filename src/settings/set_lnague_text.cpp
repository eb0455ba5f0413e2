/*
 * Looks up Text_ID in the language table once, at start, and writes the result into the Text
 * component on the same object.
 */
#include "settings/set_lnague_text.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/text.h"
#include "settings/langues_system.h"

namespace vexa_game {

void Set_Lnague_Text::reflect(vexa::Fields<Set_Lnague_Text>& f) {
    f("Text_ID", &Set_Lnague_Text::Text_ID)("Ui_Text", &Set_Lnague_Text::Ui_Text);
}

void Set_Lnague_Text::start() {
    // Replaces any Ui_Text value set through reflect.
    Ui_Text = getComponent<vexa::Text>();
    if (!Ui_Text) return;
    // Without a table the label keeps the text it already had.
    if (!LanguesSystem::instance) {
        warn("Set_Lnague_Text on '" + gameObject().name + "': the scene has no language table");
        return;
    }
    Ui_Text->text = LanguesSystem::instance->getText(Text_ID);
}

} // namespace vexa_game
