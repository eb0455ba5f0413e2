#pragma once
// A label that fills itself from the language table before its first frame.
#include "game_base.h"

namespace vexa {
class Text;
}

namespace vexa_game {

class Set_Lnague_Text : public Component {
public:
    static void reflect(vexa::Fields<Set_Lnague_Text>& f);

    int Text_ID = 0;
    vexa::Text* Ui_Text = nullptr;  // the label on this object

    void start() override;
};

} // namespace vexa_game
