#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_event.h"

namespace vexa {

// A bar whose handle covers `size` of its track at `value` (0 start, 1 end
// of the direction), for scroll views. Dragging the handle or the track, or
// the arrows along its direction (a tenth, or one of numberOfSteps), move it.
// The player's changes run onValueChanged; setValue() from code does not.
class Scrollbar : public Selectable {
public:
    static void reflect(Fields<Scrollbar>& f);
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::BottomToTop;
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0; // 0: any value
    UiEvent<float> onValueChanged;

    void setValue(float v, bool notify = false);
    float clamp(float v) const;

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    bool takesDrag() const override { return true; }
    bool onMove(MoveDirection d) override;
    void applyTransition() override;

private:
    void setFromPointer(Vector2 at, bool keepGrip);
    float grip_ = 0; // where along the handle it was taken, 0..1
};

} // namespace vexa
