/*
 * Moves RGBA images to and from PNG files through libpng's simplified API. Writing encodes in
 * memory first and touches the disk only once that has succeeded; reading takes the size from the
 * header, allocates, then decodes. Failures reported by libpng are thrown as PngError after its
 * image state is freed.
 */
#include "platform/render/png_file.h"

#include "platform/core/atomic_write.h"

#include <png.h>
#include <string>

namespace vexa {

namespace {

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

} // namespace

void writePng(const std::filesystem::path& file, const PixelImage& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        throw PngError("cannot write " + quoted(file) + ": the image is empty");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Encoded whole in memory, so the file itself is written in one atomic step.
    std::string bytes(PNG_IMAGE_PNG_SIZE_MAX(png), '\0');
    // Goes in as the buffer's capacity and comes back as the bytes used; the resize below cuts off
    // the unused tail.
    png_alloc_size_t size = bytes.size();
    const bool encoded =
        png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) != 0;
    const std::string pngMessage = png.message;
    png_image_free(&png);
    if (!encoded) throw PngError("cannot write " + quoted(file) + ": " + pngMessage);
    bytes.resize(size);
    try {
        writeFileAtomically(file, bytes);
    } catch (const std::runtime_error& e) {
        // Rethrown so that callers need to catch only one type for encoding and disk errors.
        throw PngError(e.what());
    }
}

PixelImage readPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        const std::string why = png.message;
        png_image_free(&png);
        throw PngError("cannot read " + quoted(file) + ": " + why);
    }
    // Set after the header is read, which fills in the file's own format. Asking for RGBA makes
    // libpng convert, so four bytes a pixel fit whatever the file holds.
    png.format = PNG_FORMAT_RGBA;
    PixelImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw PngError("cannot read " + quoted(file) + ": " + why);
    }
    return image;
}

} // namespace vexa
