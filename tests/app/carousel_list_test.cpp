/*
 * Checks how readCarousel turns JSON into tracks, names and unlock flags, which are parallel
 * lists: index i means the same circuit in each. One test reads the shipped carousel and looks
 * every track up in the build list. The other passes short texts straight to the reader and
 * expects a fault to arrive as a DataFileError whose place leads to the entry at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/carousel_list.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/json_read.h"

using namespace vexa_game;
using nlohmann::json;

namespace {
const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";
}

// Twelve circuits in the build list, the first three open from the start and the rest left
// for the championships to unlock.
TEST(CarouselList, TheShippedCarouselHasTwelveCircuitsOfWhichTheFirstThreeAreUnlocked) {
    const CarouselList c = readCarousel(vexa::readJsonFile(kAssets + "/data/carousel.json", "carousel"), "carousel");
    // The loop below relies on this size, so a wrong count ends the test.
    ASSERT_EQ(c.tracks.size(), 12u);
    const json build = vexa::readJsonFile(kAssets + "/build.json", "build.json");
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        EXPECT_EQ(c.unlocked[i], i < 3) << c.tracks[i];
        EXPECT_FALSE(c.names[i].empty());
        bool built = false;
        for (const json& s : build["scenes"]) built = built || s["name"] == c.tracks[i];
        EXPECT_TRUE(built) << c.tracks[i] << " is not in the build list";
    }
}

TEST(CarouselList, NamesAndUnlockFlagsAreOptionalButOnePerTrack) {
    const CarouselList plain = readCarousel(json::parse(R"({"tracks": ["A", "B"]})"), "c.json");
    // A track without a name shows its own identifier, and one without a flag starts locked.
    EXPECT_EQ(plain.names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(plain.unlocked, (std::vector<bool>{false, false}));
    const std::pair<const char*, const char*> bad[] = {
        {R"({"tracks": ["A", "B"], "unlocked": [true]})", "/unlocked"},
        {R"({"tracks": ["A"], "unlocked": ["yes"]})", "/unlocked/0"},
        {R"({"tracks": ["A"], "names": [3]})", "/names/0"},
        {R"({"tracks": ["A"], "locked": [true]})", "/locked"},
    };
    for (const auto& [text, place] : bad) {
        try {
            readCarousel(json::parse(text), "c.json");
            // Reached only when the reader accepts a bad text without throwing.
            ADD_FAILURE() << text;
        } catch (const vexa::DataFileError& e) {
            EXPECT_EQ(e.place(), place) << text;
        }
    }
}
