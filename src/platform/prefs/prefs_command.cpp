/*
 * Runs one preference command given as a list of words and returns its exit code. runPrefsCommand
 * looks the first word up in kCommands, checks the number of arguments, lets dispatch call the
 * handler and then commits the store. Handlers change only the in-memory store, so the commit is
 * what saves their work. Results go to out, while errors and notes go to err, which keeps JSON
 * output parseable. The overload taking a path opens the store first and otherwise does the same.
 */
#include "platform/prefs/prefs_command.h"

#include "platform/core/atomic_write.h"
#include "platform/core/utf8.h"
#include "platform/prefs/prefs_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

namespace vexa {
namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;
constexpr int kBadInput = 2;

// arguments leaves out the command name, usage is quoted in the error for a wrong count, and
// changesStore decides whether a failed commit fails the command.
struct Command {
    std::string_view name;
    std::size_t arguments;
    std::string_view usage;
    bool changesStore;
};

// A new command needs both a row here and a branch in dispatch, where a listed name without a
// branch ends in deleteAll().
constexpr std::array<Command, 7> kCommands = {{
    {"list", 0, "list", false},
    {"get", 1, "get KEY", false},
    {"set", 3, "set KEY TYPE VALUE", true},
    {"delete", 1, "delete KEY", true},
    {"reset", 0, "reset", true},
    {"export", 1, "export FILE", false},
    {"import", 1, "import FILE", true},
}};

std::string formatValue(const PrefEntry& e) {
    switch (e.type) {
    case PrefType::Int: return std::to_string(e.i);
    case PrefType::Float: return fmt::format("{}", e.f); // shortest text that reads back the same
    case PrefType::String: return e.s;
    }
    return {};
}

std::optional<int> parseInt(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses text that only starts as a number: for "12abc" parsing stops at "a".
    // "2147483648" fails through ec as out of range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", which the store refuses, so isfinite is needed
    // besides the range error that "1e39" gives.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void noteAdjusted(std::string_view command, std::size_t adjusted, std::ostream& err) {
    if (adjusted > 0) err << "prefs " << command << ": " << adjustedNote(adjusted) << '\n';
}

int list(const PrefStore& store, bool json, std::ostream& out, std::ostream& err) {
    auto entries = store.entries();
    if (json) {
        nlohmann::json all = nlohmann::json::array();
        // One counter runs over the whole list, so err gets a single note however many entries
        // were adjusted.
        std::size_t adjusted = 0;
        for (const PrefEntry& e : entries) all.push_back(prefEntryToJson(e, &adjusted));
        out << all.dump(2) << '\n';
        noteAdjusted("list", adjusted, err);
        return kDone;
    }
    for (const PrefEntry& e : entries) out << e.key << ' ' << prefTypeName(e.type) << ' ' << formatValue(e) << '\n';
    return kDone;
}

int get(const PrefStore& store, const std::string& key, bool json, std::ostream& out, std::ostream& err) {
    auto e = store.entry(key);
    if (!e) {
        err << fmt::format("prefs get: no key \"{}\"\n", key);
        return kNotDone;
    }
    if (json) {
        std::size_t adjusted = 0;
        out << prefEntryToJson(*e, &adjusted).dump(2) << '\n';
        noteAdjusted("get", adjusted, err);
    } else {
        out << formatValue(*e) << '\n';
    }
    return kDone;
}

// args[0] is the command name, and runPrefsCommand has already checked that three more words
// follow. Everything is validated before store.set, so bad input leaves the store untouched.
int set(PrefStore& store, const std::vector<std::string>& args, std::ostream& err) {
    const std::string& key = args[1];
    const std::string& typeName = args[2];
    const std::string& value = args[3];
    // PrefStore has no such rule of its own; readEntry refuses empty keys on import too.
    if (key.empty()) {
        err << "prefs set: expected a non-empty KEY\n";
        return kBadInput;
    }
    auto type = prefTypeFromName(typeName);
    if (!type) {
        err << fmt::format("prefs set: unknown TYPE \"{}\" (expected int, float or string)\n", typeName);
        return kBadInput;
    }
    PrefEntry e;
    e.key = key;
    e.type = *type;
    switch (*type) {
    case PrefType::Int:
        if (auto v = parseInt(value)) {
            e.i = *v;
            break;
        }
        err << fmt::format("prefs set: \"{}\" is not an int value for \"{}\" (expected a whole decimal number from "
                           "-2147483648 to 2147483647)\n",
                           value, key);
        return kBadInput;
    case PrefType::Float:
        if (auto v = parseFloat(value)) {
            e.f = *v;
            break;
        }
        err << fmt::format("prefs set: \"{}\" is not a float value for \"{}\" (expected a finite decimal number "
                           "within the 32-bit float range, such as 0.5 or -1.5e3)\n",
                           value, key);
        return kBadInput;
    case PrefType::String: e.s = value; break;
    }
    // store.set would only send a message and return nothing, so without this check a refused
    // value would still exit with 0.
    if (auto fault = prefEntryFault(e)) {
        err << fmt::format("prefs set: refused \"{}\": {}\n", repairUtf8(key), *fault);
        return kBadInput;
    }
    store.set(e);
    return kDone;
}

int remove(PrefStore& store, const std::string& key, std::ostream& err) {
    // deleteKey ignores an absent key silently, so this check is what gives exit code 1.
    if (!store.hasKey(key)) {
        err << fmt::format("prefs delete: no key \"{}\"\n", key);
        return kNotDone;
    }
    store.deleteKey(key);
    return kDone;
}

int exportTo(const PrefStore& store, const std::string& file, bool json, std::ostream& out, std::ostream& err) {
    auto entries = store.entries();
    std::size_t adjusted = 0;
    try {
        writeFileAtomically(file, prefsToJson(entries, &adjusted));
    } catch (const std::runtime_error& e) {
        err << "prefs export: " << e.what() << '\n';
        return kNotDone;
    }
    // Comes after the write, so a failed export does not claim that adjusted keys were written.
    noteAdjusted("export", adjusted, err);
    if (json) out << nlohmann::json{{"exported", entries.size()}}.dump() << '\n';
    else out << fmt::format("exported {} keys to {}\n", entries.size(), file);
    return kDone;
}

int importFrom(PrefStore& store, const std::string& file, bool json, std::ostream& out, std::ostream& err) {
    // Binary mode hands the parser the bytes as they are, without newline translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << fmt::format("prefs import: cannot read {}: {}\n", file, std::strerror(errno));
        return kNotDone;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << fmt::format("prefs import: cannot read {}\n", file);
        return kNotDone;
    }
    std::vector<PrefEntry> entries;
    try {
        entries = prefsFromJson(text, file);
    } catch (const DataFileError& e) {
        err << "prefs import: " << e.what() << '\n';
        return kBadInput;
    }
    // Import merges: keys the file does not name stay, and keys it does name take its type and
    // value. Nothing is set until the whole text has passed, so a bad last entry leaves the store
    // as it was.
    for (const PrefEntry& e : entries) store.set(e);
    if (json) out << nlohmann::json{{"imported", entries.size()}}.dump() << '\n';
    else out << fmt::format("imported {} keys from {}\n", entries.size(), file);
    return kDone;
}

int dispatch(PrefStore& store, const Command& command, const std::vector<std::string>& args, bool json,
             std::ostream& out, std::ostream& err) {
    try {
        if (command.name == "list") return list(store, json, out, err);
        if (command.name == "get") return get(store, args[1], json, out, err);
        if (command.name == "set") return set(store, args, err);
        if (command.name == "delete") return remove(store, args[1], err);
        if (command.name == "export") return exportTo(store, args[1], json, out, err);
        if (command.name == "import") return importFrom(store, args[1], json, out, err);
        // Only reset reaches this line, as the other names in kCommands return above.
        store.deleteAll();
        return kDone;
    } catch (const std::runtime_error& e) { // the store or a file could not do it
        err << fmt::format("prefs {}: {}\n", command.name, e.what());
        return kNotDone;
    }
}

} // namespace

std::string_view prefsCommandUsage() {
    return "prefs [--json] [--prefs FILE] list | get KEY | set KEY int|float|string VALUE | delete KEY | reset | "
           "export FILE | import FILE";
}

int runPrefsCommand(PrefStore& store, const std::vector<std::string>& args, bool json, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) {
        err << "prefs: expected a command: " << prefsCommandUsage() << '\n';
        return kBadInput;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (c.name == args[0]) command = &c;
    if (!command) {
        err << fmt::format("prefs: unknown command \"{}\" (expected list, get, set, delete, reset, export or import)\n",
                           args[0]);
        return kBadInput;
    }
    // args also holds the command name. "set a int" has size 3, so it counts as 2 arguments where
    // 3 are needed; size 2 means one argument, hence the singular in the message.
    if (args.size() - 1 != command->arguments) {
        err << fmt::format("prefs {}: expected \"{}\", got {} argument{}\n", command->name, command->usage,
                           args.size() - 1, args.size() == 2 ? "" : "s");
        return kBadInput;
    }
    int code = dispatch(store, *command, args, json, out, err);
    // commit() stands first so that it runs whatever code dispatch returned, which also saves
    // changes the caller had pending. Its failure alters the code only for a changing command that
    // had succeeded. With a file that could not be opened, setting a new value ends in 1, while
    // setting the value already held leaves the store clean and returns 0.
    if (!store.commit() && command->changesStore && code == kDone) {
        err << fmt::format("prefs {}: the change could not be saved\n", command->name);
        code = kNotDone;
    }
    return code;
}

int runPrefsCommand(const std::filesystem::path& file, const std::vector<std::string>& args, bool json,
                    std::ostream& out, std::ostream& err) {
    // err is captured by reference, which holds because the store ends with this function.
    PrefStore store = PrefStore::open(file, [&err](const std::string& line) { err << line << '\n'; });
    return runPrefsCommand(store, args, json, out, err);
}

} // namespace vexa
