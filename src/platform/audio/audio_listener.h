#pragma once
#include "platform/core/component.h"

namespace vexa {

class AudioService;

// Marks the object the listener follows (the active camera). With several
// enabled, the last one enabled leads.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;

    // Called by the audio service.
    void pushPose(AudioService& service) const;
    void serviceGone() { service_ = nullptr; }

private:
    AudioService* service_ = nullptr;
};

} // namespace vexa
