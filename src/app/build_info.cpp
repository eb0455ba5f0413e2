/*
 * Puts program name, version and build commit into one line.
 */
#include "app/build_info.h"

#include "build_commit.h"

namespace vexa_game {

std::string versionText() { return std::string("vexa-racer ") + VEXA_VERSION + " (commit " + VEXA_BUILD_COMMIT + ")"; }

} // namespace vexa_game
