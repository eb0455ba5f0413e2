/*
 * Turns JSON text into a document and reports failures as a DataFileError with the file and a
 * place in it. The parser sends its events to StrictDocument, which builds the tree itself so that
 * it can refuse repeated keys and too deep nesting. Syntax errors are placed by line and column,
 * structural ones by JSON pointer. The remaining functions describe values and positions for such
 * messages.
 */
#include "platform/assets/json_read.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {

using nlohmann::json;

namespace {

// The library's reason without its "[json.exception.parse_error.101] parse error at line 1,
// column 5: " prefix.
std::string reasonOf(const std::exception& e) {
    // Parse errors are cut after the first ": " that follows " at line ". Other library errors
    // have no position, so only their bracketed prefix goes, and text in neither form is returned
    // whole.
    std::string what = e.what();
    if (const size_t at = what.find(" at line "); at != std::string::npos)
        if (const size_t colon = what.find(": ", at); colon != std::string::npos) return what.substr(colon + 2);
    if (what.rfind("[json.exception.", 0) == 0)
        if (const size_t close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    return what;
}

// Builds the document from the parser's events, refusing a key seen twice in one object.
class StrictDocument {
public:
    // The text and file name are not copied, so both must outlive this object.
    StrictDocument(json& root, std::string_view text, const std::string& file) : root_(root), text_(text), file_(file) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        auto& members = open_.back()->get_ref<json::object_t&>();
        // The key goes in with a null value, and slot_ points at it for the next event to fill. An
        // existing key is not overwritten by emplace, which is how {"a":1,"a":2} is caught at
        // "/a".
        auto [it, fresh] = members.emplace(k, nullptr);
        if (!fresh) throw DataFileError(file_, pointerTo(k), "each key once in an object (\"" + k + "\" appears twice)");
        slot_ = &it->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        const size_t at = position > 0 ? position - 1 : 0;
        if (e.id == 406) {  // a number too large: name where it starts
            const size_t start = text_.rfind(token, at);
            throw DataFileError(file_, lineAndColumn(text_, start == std::string_view::npos ? at : start),
                                "a number a double can hold, got " + token);
        }
        throw DataFileError(file_, lineAndColumn(text_, at), "valid JSON (" + reasonOf(e) + ")");
    }

private:
    // Finds where the next value goes: the root when nothing is open, a new last item in a list,
    // or the slot left by key(). Appending may move a list's items, but only the innermost
    // container grows and none of its items are open, so the pointers in open_ stay valid.
    json* next() {
        if (open_.empty()) return &root_;
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(nullptr);
            return &top.back();
        }
        return slot_;
    }
    bool put(json v) {
        *next() = std::move(v);
        return true;
    }
    bool open(json v) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth))
            throw DataFileError(file_, pointerTo({}), "nesting at most " + std::to_string(kMaxJsonDepth) + " levels deep");
        // The slot must be found before the push, while open_.back() is still the parent.
        json* slot = next();
        *slot = std::move(v);
        open_.push_back(slot);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    // The pointer of the value being read, and below it `key` when there is one.
    std::string pointerTo(std::string_view key) const {
        std::string p;
        // Rebuilds the path by pairing each open container with the one inside it. In a list the
        // open child is the last item; in an object it is found by address. For
        // {"a":[{"b":1,"b":2}]} the steps give "/a", then "/0", then the key, so "/a/0/b".
        for (size_t i = 0; i + 1 < open_.size(); ++i) {
            const json& level = *open_[i];
            const json* child = open_[i + 1];
            if (level.is_array()) {
                p += "/" + std::to_string(level.size() - 1);
            } else {
                for (auto it = level.begin(); it != level.end(); ++it)
                    if (&*it == child) p += "/" + jsonPointerToken(it.key());
            }
        }
        if (!key.empty() || open_.empty()) p += "/" + jsonPointerToken(key);
        return p;
    }

    json& root_;
    std::string_view text_;
    const std::string& file_;
    std::vector<json*> open_;  // the objects and lists being filled, outermost first
    json* slot_ = nullptr;     // where the value after the last key goes
};

} // namespace

json parseJsonText(std::string_view text, const std::string& file) {
    json root;
    StrictDocument doc(root, text, file);
    // The result can be ignored because the handler's events return true or throw. Text left over
    // after the first value is a parse error too.
    json::sax_parse(text.begin(), text.end(), &doc);
    return root;
}

std::string readTextFile(const std::filesystem::path& path, const std::string& displayName) {
    std::error_code ec;
    // Folders are tested first, as some systems let one be opened like a file. With ec the test
    // does not throw, so a missing path falls through to the open check below.
    if (std::filesystem::is_directory(path, ec)) throw DataFileError(displayName, "", "a readable file (this is a folder)");
    // Binary mode keeps the bytes as they are, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(displayName, "", "a readable file (cannot open it)");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw DataFileError(displayName, "", "a readable file (reading it failed)");
    return ss.str();
}

json readJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    return parseJsonText(readTextFile(path, displayName), displayName);
}

// Returns the error and leaves throwing to the caller. It has no position to give, so the place is
// empty.
DataFileError jsonLibraryFault(const std::string& file, const std::exception& e) {
    return DataFileError(file, "", "well-formed content (" + reasonOf(e) + ")");
}

// Escapes a key for use in a JSON pointer, where "/" separates steps: "a/b~c" becomes "a~1b~0c".
// Working character by character keeps an added "~" from being escaped again.
std::string jsonPointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string jsonKind(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    default: return "something else";
    }
}

std::string describeJson(const json& j) {
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (!j.is_number() && !j.is_string()) return jsonKind(j);
    // With the replace handler, invalid UTF-8 is substituted; the default would throw and hide the
    // error being described.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    // Longer text is cut to 37 characters plus three dots, so 40 in total; for a string the quotes
    // count too.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return (j.is_number() ? "the number " : "the string ") + text;
}

int lineAt(std::string_view text, std::size_t byte) {
    int line = 1;
    // A newline counts only when it lies before byte, so it belongs to the line it ends.
    for (size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    const size_t end = std::min(byte, text.size());
    const size_t lineStart = end == 0 ? 0 : text.rfind('\n', end - 1);
    const size_t column = lineStart == std::string_view::npos || end == 0 ? end + 1 : end - lineStart;
    return "line " + std::to_string(lineAt(text, byte)) + ", column " + std::to_string(column);
}

} // namespace vexa
