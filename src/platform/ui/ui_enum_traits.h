/*
 * Gives TextAnchor and FillMethod their file form: read() hands the matching name table to
 * NamedEnumTraits, and write() uses the enum's value as an index into the same table.
 */
#pragma once
// The UI's enum fields as files spell them ("MiddleLeft", "Radial360").
#include "platform/assets/named_enum.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vexa {

// The order is fixed by the enum's values: value 4 is written as "MiddleCenter". Moving a name
// changes what files mean.
inline constexpr std::array<const char*, 9> kTextAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",  "LowerCenter",  "LowerRight"};
inline constexpr std::array<const char*, 4> kFillMethodNames = {"None", "Horizontal", "Vertical", "Radial360"};

template <> struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor, 9> {
    static void read(TextAnchor& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        NamedEnumTraits::read(v, j, c, p, kTextAnchorNames);
    }
    // No range check here: the value must lie in 0 to 8.
    static nlohmann::json write(const TextAnchor& v) { return kTextAnchorNames[static_cast<size_t>(v)]; }
};

template <> struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod, 4> {
    static void read(FillMethod& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        NamedEnumTraits::read(v, j, c, p, kFillMethodNames);
    }
    // The value must lie in 0 to 3; 3 is written as "Radial360".
    static nlohmann::json write(const FillMethod& v) { return kFillMethodNames[static_cast<size_t>(v)]; }
};

} // namespace vexa
