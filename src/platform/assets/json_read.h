#pragma once
#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/data_file_error.h"

namespace vexa {

// Reading JSON that comes from outside (content files, imports). Every fault is a
// DataFileError naming the file, the place and what was expected.

// Parses JSON text. A key that appears twice in one object is refused (a plain parse keeps
// the last one silently), as is nesting deeper than kMaxJsonDepth; every fault the library
// finds (bad syntax, a number too large for a double) names its line and column.
nlohmann::json parseJsonText(std::string_view text, const std::string& file);
// A whole file, parsed as above.
nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& displayName);
// A whole file as it stands; throws when it is missing, a folder or unreadable.
std::string readTextFile(const std::filesystem::path& path, const std::string& displayName);

constexpr int kMaxJsonDepth = 256;

// The same fault for an exception the library throws while a reader looks at parsed values
// (a value of another type met by an unchecked read), so no library error escapes a reader.
DataFileError jsonLibraryFault(const std::string& file, const std::exception& e);

// One token of a JSON pointer: "a/b~c" -> "a~1b~0c".
std::string jsonPointerToken(std::string_view key);
// What kind of value this is, for messages: "null", "a boolean", "a whole number",
// "a number with a fraction", "a string", "a list", "an object".
std::string jsonKind(const nlohmann::json& j);
// The kind, with the value itself for a boolean, number or (short) string: "the number -2".
std::string describeJson(const nlohmann::json& j);
// "line L, column C" of a byte offset into text (both from 1).
std::string lineAndColumn(std::string_view text, std::size_t byte);
// The line (from 1) of a byte offset into text.
int lineAt(std::string_view text, std::size_t byte);

} // namespace vexa
