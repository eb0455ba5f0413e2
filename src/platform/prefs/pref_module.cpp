/*
 * Forwards both engine hooks to PrefStore::commit(), which returns at once when nothing has
 * changed.
 */
#include "platform/prefs/pref_module.h"

#include <utility>

namespace vexa {

PrefModule::PrefModule(PrefStore store) : store_(std::move(store)) {}

void PrefModule::endFrame() { store_.commit(); }

void PrefModule::shutdown() { store_.commit(); }

} // namespace vexa
