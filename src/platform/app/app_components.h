#pragma once

namespace vexa {

// Registers the components of src/platform/app ("PrefsVolume", "LoadSceneOnStart").
void registerAppComponents();

} // namespace vexa
