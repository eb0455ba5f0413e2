// The race pause page run through the executable: P opens it on "btn_Sound", Return on it mutes,
// a second Return (or the pad's Validate on "Mute") switches the sound back on at half volume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_test_util.h"
#include "platform/render/xvfb_server.h"

using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

TEST(PausePageSound, MuteThenUnmuteLeavesHalfVolume) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    struct Case {
        const char* presses;  // after the pause page opened
        float volume;
        const char* selected;
    };
    const Case cases[] = {
        {"", 0.7f, "btn_Sound"},
        {"at 5.0 down Return\nat 5.1 up Return\n", 0.f, "btn_Sound"},
        {"at 5.0 down Return\nat 5.1 up Return\nat 5.3 down Return\nat 5.4 up Return\n", 0.5f, "btn_Sound"},
        // The pad's Validate on the toggle itself.
        {"at 5.0 down RightArrow\nat 5.1 up RightArrow\nat 5.3 button Joystick1Button16 down\n"
         "at 5.4 button Joystick1Button16 up\nat 5.6 button Joystick1Button16 down\nat 5.7 button Joystick1Button16 up\n",
         0.5f, "Mute"},
    };
    for (const Case& c : cases) {
        const vexa::test::TempDir dir;
        const auto prefs = dir / "prefs.sqlite";
        {
            vexa::PrefStore store = vexa::PrefStore::open(prefs);
            store.setFloat("GlobalVolume", 0.7f);
            store.setString("PP_1_Pad_Validate", "Joystick1Button16");
            store.commit();
        }
        const auto script = dir / "run.vxin";
        std::ofstream(script) << "pad connect 1 \"Pad One\"\nat 4.5 down P\nat 4.6 up P\n" << c.presses;
        const auto dump = dir / "ui.json";
        const ChildResult r = runChild(exe, {"--headless", "--scene", "Track01", "--prefs", prefs.string(),
                                             "--fixed-frame-time", "0.0166667", "--frames", "360", "--script",
                                             script.string(), "--dump-ui", dump.string()},
                                       {});
        ASSERT_EQ(r.status, 0) << r.output;
        const nlohmann::json ui = nlohmann::json::parse(std::ifstream(dump));
        EXPECT_NE(ui["selected"].get<std::string>().find(c.selected), std::string::npos) << ui["selected"];
        vexa::PrefStore store = vexa::PrefStore::open(prefs);
        EXPECT_FLOAT_EQ(store.getFloat("GlobalVolume", -1), c.volume) << c.presses;
    }
}

} // namespace
