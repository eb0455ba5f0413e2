#pragma once
// What the UI shows, as JSON, for tests and checks that read it instead of pixels:
//   {"scene": "Menu", "selected": "Canvas/Page/btn" | null,
//    "canvases": [{"path", "sortingOrder",
//                  "pages": [paths of the canvas's shown children],
//                  "selected": the selection when it lies under this canvas, else null,
//                  "texts": [{"path", "text"}, ...]  every active text, in drawing order
//                  "widgets": [{"path", "type", "interactable", "isOn" | "value" | "text"}, ...]}]}
// A child counts as shown while it is active and not faded out by a canvas group.
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace vexa {

class Engine;

nlohmann::json dumpUi(Engine& engine);
// Writes dumpUi to a file at once; throws std::runtime_error naming the file.
void writeUiDump(Engine& engine, const std::filesystem::path& file);

} // namespace vexa
