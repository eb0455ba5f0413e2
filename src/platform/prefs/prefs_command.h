#pragma once

#include "platform/prefs/pref_store.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// `vexa-racer prefs COMMAND ...`: list | get KEY | set KEY TYPE VALUE | delete KEY | reset |
// export FILE | import FILE, with `json` choosing JSON output. Commits the store before
// returning. Exit codes: 0 done; 1 key absent, or a file or the store could not be read or
// written; 2 bad arguments or invalid input (nothing is changed then).
int runPrefsCommand(PrefStore& store, const std::vector<std::string>& args, bool json, std::ostream& out,
                    std::ostream& err);

// The same on the store at `file`, whose own messages go to `err`.
int runPrefsCommand(const std::filesystem::path& file, const std::vector<std::string>& args, bool json,
                    std::ostream& out, std::ostream& err);

// One line per command, for --help.
std::string_view prefsCommandUsage();

} // namespace vexa
