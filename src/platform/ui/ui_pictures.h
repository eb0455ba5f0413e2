#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/pixel_image.h"

namespace vexa {

// Pictures made while the game runs (track maps, car portraits), which Images show by
// name like the sheet's sprites. Kept on the CPU by the UI module, so headless runs have
// them too; the overlay copies new and changed ones into its sprite sheet.
class UiPictures {
public:
    struct Entry {
        PixelImage image;
        uint64_t revision = 0;  // of the whole set when this picture was last set
    };

    // Adds the picture or replaces the one of that name.
    void set(const std::string& name, PixelImage image);
    const PixelImage* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Goes up with every set, so a copy can tell what it has not seen yet.
    uint64_t revision() const { return revision_; }
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::string, Entry, std::less<>> entries_;
    uint64_t revision_ = 0;
};

} // namespace vexa
