#pragma once
// How widget events are read from scene files and copied with their objects.
#include "platform/assets/field_traits.h"
#include "platform/ui/ui_event.h"

namespace vexa {

template <> struct FieldTraits<UiCall> {
    // {"target": path, "component"?: name, "method": name, "argument"?: number | string | bool}
    static void read(UiCall& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    static void copy(UiCall& dst, const UiCall& src, const CloneMap& m) {
        dst = src;
        dst.target = m.object(src.target);
    }
    static nlohmann::json write(const UiCall& v);
};

template <class... Args> struct FieldTraits<UiEvent<Args...>> {
    static void read(UiEvent<Args...>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        FieldTraits<std::vector<UiCall>>::read(v.calls, j, c, p);
    }
    static void copy(UiEvent<Args...>& dst, const UiEvent<Args...>& src, const CloneMap& m) {
        FieldTraits<std::vector<UiCall>>::copy(dst.calls, src.calls, m);
    }
    static nlohmann::json write(const UiEvent<Args...>& v) { return FieldTraits<std::vector<UiCall>>::write(v.calls); }
};

} // namespace vexa
