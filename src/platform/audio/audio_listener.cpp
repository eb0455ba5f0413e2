/*
 * Registers the component with the engine's audio service while enabled and hands it the object's
 * pose; a null service_ means there is nothing to unregister from.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"

namespace vexa {

AudioListener::~AudioListener() {
    if (service_) service_->removeListener(*this);
}

void AudioListener::onEnable() {
    service_ = engine().findModule<AudioService>();
    if (service_) {
        service_->addListener(*this);
        // Pushed at once, so the listener is placed before the next advance.
        pushPose(*service_);
    }
}

void AudioListener::onDisable() {
    if (service_) service_->removeListener(*this);
    service_ = nullptr;
}

void AudioListener::pushPose(AudioService& service) const {
    service.setListenerPose(transform().position(), transform().rotation());
}

} // namespace vexa
