#include "platform/render/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// Makes the rename durable: the folder's entry is on disk too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void writePng(const std::filesystem::path& file, const PixelImage& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        throw PngError("cannot write " + quoted(file) + ": the image is empty");
    const std::filesystem::path folder = file.parent_path();
    std::string tmpl = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) throw PngError("cannot write " + quoted(file) + ": " + std::strerror(errno));
    const std::filesystem::path temp = tmpl;
    // mkstemp makes the file private; a picture gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        throw PngError("cannot write " + quoted(file) + ": " + why);
    };
    FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        fail(why);
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const bool encoded = png_image_write_to_stdio(&png, out, 0, image.rgba.data(), 0, nullptr) != 0;
    const std::string pngMessage = png.message;
    png_image_free(&png);
    const bool flushed = encoded && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    const std::string why = encoded ? std::strerror(errno) : pngMessage;
    if (std::fclose(out) != 0 && flushed) fail(std::strerror(errno));
    if (!flushed) fail(why);

    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) fail(ec.message());
    syncFolder(folder);
}

PixelImage readPng(const std::filesystem::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        const std::string why = png.message;
        png_image_free(&png);
        throw PngError("cannot read " + quoted(file) + ": " + why);
    }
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
