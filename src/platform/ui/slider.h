#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vexa {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue (whole numbers when asked), always
// kept in that range, shown by fillRect (stretched from the start to the
// value) and handleRect (placed at the value) inside their parents. The
// player drags it with the pointer or steps it with the arrows along its
// direction (a tenth of the range, or 1 with whole numbers).
//
// As with Toggle, the player's changes run onValueChanged and setValue()
// from code does not unless asked; a value written straight into `value`
// is clamped the next time the widget is shown.
class Slider : public Selectable {
public:
    static void reflect(Fields<Slider>& f);
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    void setValue(float v, bool notify = false);
    float clamp(float v) const; // into the range, rounded with whole numbers
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = false);

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    bool takesDrag() const override { return true; }
    bool onMove(MoveDirection d) override;
    void applyTransition() override;

private:
    void setFromPointer(Vector2 at);
};

} // namespace vexa
