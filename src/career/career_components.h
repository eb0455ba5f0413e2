#pragma once

namespace vexa_game {

// Makes the career components known to scene files.
void registerCareerComponents();

} // namespace vexa_game
