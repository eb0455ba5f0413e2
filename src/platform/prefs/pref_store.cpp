/*
 * Keeps typed values in a sorted map and tracks what must reach the disk. Setters go through
 * accepts() and then put(), which records the key in changed_ only if the value differs; deletes
 * record the key as well, and deleteAll() sets cleared_. commit() turns those marks into one
 * PrefFile::write call and drops them once it succeeds. Loading uses put() directly and so skips
 * the checks. Reads look only at the map and never wait for a commit.
 */
#include "platform/prefs/pref_store.h"

#include "platform/core/utf8.h"
#include "platform/prefs/pref_file.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace vexa {
namespace {

// Bitwise for floats, so NaN rewrites are no change and -0 differs from 0.
template <class Value> bool sameValue(const Value& a, const Value& b) {
    // Comparing the type first makes int 1 and float 1 different, so a change of type alone is
    // saved, and it means the std::get below cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

} // namespace

std::string_view prefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

std::optional<PrefType> prefTypeFromName(std::string_view name) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
        if (prefTypeName(t) == name) return t;
    return std::nullopt;
}

// These are defaulted here because the header only declares PrefFile, and unique_ptr needs the
// full type to destroy it.
PrefStore::PrefStore() = default;
PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

PrefStore PrefStore::open(const std::filesystem::path& file, PrefMessage message) {
    PrefStore store;
    store.path_ = file;
    store.message_ = message ? std::move(message) : [](const std::string& line) { std::cerr << line << '\n'; };
    // The entries are taken over even when file comes back null, so old values stay readable
    // although commit() has nowhere to write.
    PrefFile::Opened opened = PrefFile::open(file, store.message_);
    store.disk_ = std::move(opened.file);
    // Loaded as stored, even values the setters refuse (written by another tool), so none is lost.
    for (const PrefEntry& e : opened.entries) {
        if (e.type == PrefType::Int) store.put(e.key, e.i);
        else if (e.type == PrefType::Float) store.put(e.key, e.f);
        else store.put(e.key, e.s);
    }
    store.changed_.clear(); // what was just loaded is already on disk
    return store;
}

int PrefStore::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::getString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void PrefStore::setInt(const std::string& key, int value) {
    if (accepts(key, "")) put(key, value);
}
void PrefStore::setFloat(const std::string& key, float value) {
    if (accepts(key, std::isfinite(value) ? "" : "a float that is not finite")) put(key, value);
}
void PrefStore::setString(const std::string& key, std::string value) {
    if (accepts(key, isUtf8(value) ? "" : "text that is not UTF-8")) put(key, std::move(value));
}

// A bad key replaces the value's fault, so one call gives at most one message. message_ is empty
// in a default-constructed store, which then refuses without a word.
bool PrefStore::accepts(const std::string& key, const char* fault) const {
    if (!isUtf8(key)) fault = "a key that is not UTF-8 text";
    if (!*fault) return true;
    if (message_) message_("preferences: refused " + std::string(fault) + " for \"" + repairUtf8(key) + "\"");
    return false;
}

void PrefStore::put(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Writing an equal value every frame leaves the store clean, so commit() does no work for it.
    if (it != values_.end() && sameValue(it->second, value)) return;
    values_.insert_or_assign(key, std::move(value));
    changed_.insert(key);
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::deleteKey(const std::string& key) {
    // A key set and deleted between two commits still goes out as a delete, because changed_ does
    // not record whether the file has it.
    if (values_.erase(key) != 0) changed_.insert(key);
}

void PrefStore::deleteAll() {
    // An empty but dirty store must go on: its pending deletes are replaced by cleared_.
    if (values_.empty() && !dirty()) return;
    values_.clear();
    changed_.clear(); // the table is emptied first, so earlier changes no longer matter
    cleared_ = true;
}

std::optional<PrefEntry> PrefStore::entry(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    PrefEntry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&it->second)) {
        e.type = PrefType::Int;
        e.i = *i;
    } else if (const float* f = std::get_if<float>(&it->second)) {
        e.type = PrefType::Float;
        e.f = *f;
    } else {
        e.type = PrefType::String;
        e.s = std::get<std::string>(it->second);
    }
    return e;
}

std::vector<PrefEntry> PrefStore::entries() const {
    std::vector<PrefEntry> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_) all.push_back(*entry(key));
    return all;
}

void PrefStore::set(const PrefEntry& e) {
    switch (e.type) {
    case PrefType::Int: setInt(e.key, e.i); break;
    case PrefType::Float: setFloat(e.key, e.f); break;
    case PrefType::String: setString(e.key, e.s); break;
    }
}

// Applies the same rules as the setters, so the two must change together. set() returns nothing,
// so a caller that needs the reason has to ask here first.
std::optional<std::string> prefEntryFault(const PrefEntry& e) {
    if (!isUtf8(e.key)) return "the key is not UTF-8 text";
    if (e.type == PrefType::Float && !std::isfinite(e.f)) return "the float is not finite";
    if (e.type == PrefType::String && !isUtf8(e.s)) return "the text is not UTF-8";
    return std::nullopt;
}

bool PrefStore::dirty() const { return cleared_ || !changed_.empty(); }

bool PrefStore::commit() {
    if (!dirty()) return true;
    if (!disk_) {
        // Nothing to write to; a store that wanted a file has already said so.
        changed_.clear();
        cleared_ = false;
        // Only a store without a path counts this as success; one opened on a file reports that
        // the changes were not saved.
        return path_.empty();
    }
    std::vector<PrefEntry> upserts;
    std::vector<std::string> deletes;
    // changed_ holds only names; the map decides what each one means now. After deleteAll() and
    // setInt("a", 1) the call below is write(true, {a}, {}).
    for (const std::string& key : changed_) {
        if (auto e = entry(key)) upserts.push_back(std::move(*e));
        else deletes.push_back(key);
    }
    std::string error = disk_->write(cleared_, upserts, deletes);
    if (error.empty()) {
        changed_.clear();
        cleared_ = false;
        return true;
    }
    // The flag is never reset, so a disk that keeps failing gives one line, not one per frame. A
    // store with a disk_ came from open(), which also set message_.
    if (!reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        message_(fmt::format("prefs: cannot write {} ({}); changes are kept in memory and retried", path_.string(),
                             error));
    }
    return false;
}

bool PrefStore::persistent() const { return disk_ != nullptr; }

const std::filesystem::path& PrefStore::file() const { return path_; }

} // namespace vexa
