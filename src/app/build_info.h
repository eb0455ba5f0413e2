#pragma once
#include <string>

namespace vexa_game {

// "vexa-racer 0.1.0 (commit 0bfc43c1a2b3)": the version and the commit the build came from.
std::string versionText();

} // namespace vexa_game
