/*
 * Registers the Database component by name in the global component registry.
 */
#include "career/career_components.h"

#include "career/database.h"

namespace vexa_game {

void registerCareerComponents() { vexa::ComponentRegistry::global().add<Database>("Database"); }

} // namespace vexa_game
