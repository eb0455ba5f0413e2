#pragma once
#include <string>

#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

// Keeps the AudioSource on its object at a volume stored in the preference
// store (a music or effects volume the settings screen writes), read every
// frame so a change is heard at once. Without a store the default holds.
class PrefsVolume : public Component {
public:
    static void reflect(Fields<PrefsVolume>& f);
    std::string key;          // float preference, 0..1
    float defaultValue = 1;   // when the key is missing
    float scale = 1;          // the source's volume = stored value × scale

    void awake() override;
    void lateUpdate() override;

    // The volume the source gets now, clamped to 0..1.
    float currentVolume() const;

private:
    void apply();
};

} // namespace vexa
