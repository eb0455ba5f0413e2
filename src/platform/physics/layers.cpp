/*
 * Maps layer numbers to names and back through one table of 32 strings, which all callers share
 * and setName changes in place.
 */
#include "platform/physics/layers.h"

#include <array>

namespace vexa {

namespace {

std::array<std::string, kLayerCount>& names() {
    // Built on the first call, so even a static initialiser elsewhere finds the built-in names
    // filled in.
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}

} // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& t = names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return names()[static_cast<size_t>(layer)];
}

int Layers::getMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    // "Default" and "Water" give 1 | 16 = 17.
    for (std::string_view n : layerNames)
        if (const int layer = nameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    names()[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace vexa
