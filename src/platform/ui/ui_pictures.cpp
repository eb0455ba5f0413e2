/*
 * Keeps pictures by name and stamps each with one counter shared by the set, so a replaced picture
 * also counts as new.
 */
#include "platform/ui/ui_pictures.h"

namespace vexa {

void UiPictures::set(const std::string& name, PixelImage image) {
    Entry& e = entries_[name];
    e.image = std::move(image);
    e.revision = ++revision_;
}

const PixelImage* UiPictures::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

} // namespace vexa
