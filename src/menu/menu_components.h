#pragma once

namespace vexa_game {

// Makes the menu components known to scene files.
void registerMenuComponents();

} // namespace vexa_game
