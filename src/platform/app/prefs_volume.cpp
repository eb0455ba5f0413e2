#include "platform/app/prefs_volume.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"

namespace vexa {

void PrefsVolume::reflect(Fields<PrefsVolume>& f) {
    f("key", &PrefsVolume::key)("defaultValue", &PrefsVolume::defaultValue)("scale", &PrefsVolume::scale);
}

float PrefsVolume::currentVolume() const {
    float v = defaultValue;
    if (const PrefModule* prefs = engine().findModule<PrefModule>(); prefs && !key.empty())
        v = prefs->store().getFloat(key, defaultValue);
    v *= scale;
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; // a damaged value must not blast or fail
}

void PrefsVolume::apply() {
    if (AudioSource* source = getComponent<AudioSource>()) source->volume = currentVolume();
}

// Before the source's play-on-awake, so it starts at the right level.
void PrefsVolume::awake() {
    apply();
}

void PrefsVolume::lateUpdate() {
    apply();
}

} // namespace vexa
