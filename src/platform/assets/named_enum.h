/*
 * Reads an enum value from its exact name in a table or from its index in that table, and
 * otherwise throws an error listing the names.
 */
#pragma once
// Enum fields that files spell by name ("MiddleLeft") or by number.
#include <array>
#include <string>

#include "platform/assets/field_traits.h"

namespace vexa {

template <class E, size_t N> struct NamedEnumTraits : PlainCopy<E> {
    static void read(E& v, const nlohmann::json& j, ReadContext& c, const std::string& p,
                     const std::array<const char*, N>& names) {
        if (j.is_string()) {
            for (size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    // The position in the table is the enum's value, so the names must follow the
                    // enumerators from 0 without gaps.
                    v = static_cast<E>(i);
                    return;
                }
        } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
                   j.get<long long>() < static_cast<long long>(N)) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        // With three names, the number 3 or an unknown name ends here, and the message offers 0-2.
        std::string expected = "one of";
        for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", " : " ") + names[i];
        throwFieldError(c, p, expected + " (or its number 0-" + std::to_string(N - 1) + "), got " + j.dump());
    }
};

} // namespace vexa
