#pragma once
#include <filesystem>
#include <stdexcept>

#include "platform/render/pixel_image.h"

namespace vexa {

// A PNG that could not be read or written; the message names the file.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes an RGBA PNG atomically: into a temporary file in the same folder,
// flushed and synced, then renamed over the target. On failure the target is
// left as it was, no temporary file stays behind and PngError is thrown.
void writePng(const std::filesystem::path& file, const PixelImage& image);
PixelImage readPng(const std::filesystem::path& file);

} // namespace vexa
