#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "platform/render/pixel_image.h"

namespace vexa {

// The textures the game's art uses, made by code. u runs across a strip (the
// road's width), v along it, so kerb stripes and the start line's checks line
// up with the track builder's uvs. Every texture tiles seamlessly and is the
// same on every run.
std::span<const std::string_view> proceduralTextureNames();
// nullopt for an unknown name.
std::optional<PixelImage> makeProceduralTexture(std::string_view name);
// Whether a texture has lines or sharp edges (kerb blocks, checks, panel seams), where the step from
// one mipmap level to the next would show unless the two are blended; the grainy ones (asphalt,
// ground, water) look alike at neighbouring levels. True for a name that is not a procedural one.
bool hasSharpLines(std::string_view name);
// Round soft dot for particles: white, alpha falling from the centre.
PixelImage makeSoftDotTexture(int size = 64);

} // namespace vexa
