/*
 * Reads and writes SliderDirection by name, and splits a direction into an axis and a sign.
 * Sliders and scroll bars combine the two answers, so one piece of arithmetic serves all four
 * directions.
 */
#pragma once
// Slider and scrollbar directions as files spell them ("BottomToTop").
#include <array>

#include "platform/assets/named_enum.h"
#include "platform/ui/slider.h"

namespace vexa {

// write() indexes this by the enum's value, so the order must match SliderDirection.
inline constexpr std::array<const char*, 4> kSliderDirectionNames = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                                     "TopToBottom"};

template <> struct FieldTraits<SliderDirection> : NamedEnumTraits<SliderDirection, 4> {
    static void read(SliderDirection& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        NamedEnumTraits::read(v, j, c, p, kSliderDirectionNames);
    }
    static nlohmann::json write(const SliderDirection& v) { return kSliderDirectionNames[static_cast<size_t>(v)]; }
};

inline bool sliderReversed(SliderDirection d) {
    // Reversed means the value grows against the axis, leftwards or downwards, as y points up.
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
inline bool sliderAlongY(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

} // namespace vexa
