#pragma once
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;
class GameObject;

// Puts the Camera of its object into the screen rectangle of a UI object, so a 3D view
// sits in a card of a page (a turning car on its stand). The camera draws only while that
// object is shown under a canvas.
class CameraOnRect : public Component {
public:
    static void reflect(Fields<CameraOnRect>& f);
    GameObject* target = nullptr;

    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

} // namespace vexa
