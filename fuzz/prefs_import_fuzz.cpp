// `prefs import` from arbitrary bytes: a DataFileError is the only fine failure. What imports
// must go into a store, export, and import again as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/assets/data_file_error.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_json.h"

namespace {

bool same(const vexa::PrefEntry& a, const vexa::PrefEntry& b) {
    return a.key == b.key && a.type == b.type && a.i == b.i && std::memcmp(&a.f, &b.f, sizeof a.f) == 0 && a.s == b.s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<vexa::PrefEntry> entries;
    try {
        entries = vexa::prefsFromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const vexa::DataFileError&) {
        return 0;
    }
    vexa::PrefStore store;
    for (const auto& e : entries) store.set(e);
    const auto stored = store.entries();
    const auto again = vexa::prefsFromJson(vexa::prefsToJson(stored), "export.json");  // must not throw
    if (again.size() != stored.size()) std::abort();
    for (std::size_t i = 0; i < again.size(); ++i)
        if (!same(again[i], stored[i])) std::abort();
    return 0;
}
