// The carousel list from arbitrary bytes: a DataFileError is the only fine failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/carousel_list.h"
#include "platform/assets/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto j = vexa::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        (void)vexa_game::readCarouselList(j, "fuzz.json");
    } catch (const vexa::DataFileError&) {
    }
    return 0;
}
