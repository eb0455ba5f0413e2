#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input_service.h"
#include "platform/ui/hint_glyphs.h"

namespace vexa {

template <class T> class Fields;
class GameObject;
class Text;

// One action of a hint bar: the glyphs of the keys and of the pad buttons
// that do it (names as hintGlyphLook takes them) and, on its child "Label",
// the Text with its words. The bar shows one glyph set, lays it out and sizes
// the action to fit.
class HintAction : public Component {
public:
    static void reflect(Fields<HintAction>& f);
    std::vector<std::string> keys; // e.g. "Return"
    std::vector<std::string> pad;  // e.g. "A"

    Text* label() const;
    // Shows the glyphs of one set at scale k (1: glyphs glyphSize and words
    // at the label's own size, reference pixels) and returns the action's width;
    // 0, and nothing shown, when only the other device has glyphs for it.
    float arrange(DeviceKind device, float k, float glyphSize, float labelGap, const HintGlyphColors& colors);
    // Shows nothing of the action (its words included) and takes no room.
    void hide();
    // The glyph objects made so far, keys then pad ("Key_Return", "Pad_A").
    const std::vector<GameObject*>& glyphs() const { return glyphs_; }

private:
    void build(const HintGlyphColors& colors);

    std::vector<GameObject*> glyphs_;
    std::vector<HintGlyphLook> looks_; // one per glyph
    size_t keyGlyphs_ = 0;
    bool built_ = false;
    int labelSize_ = 0; // the label's size before any scaling
};

} // namespace vexa
