#pragma once
// The input-script lines that choose on the championship page: the locked second slot, then the
// first one, its confirmation and a key on the press-any-key page, up to the first track.
#include <string>

namespace champ_test {

inline const std::string kChampionshipPage = "Canvas_MainMenu/Page_Championship";

inline std::string chooseFirstChampionshipScript(double trackSeconds) {
    const std::string& p = kChampionshipPage;
    return "click " + p + "/Slot_02\n"
           "click " + p + "/Slot_01\n"
           "until active " + p + "/Grp_YesNo_Start 2\n"
           "click " + p + "/Grp_YesNo_Start/btn_Validate\n"
           "until active " + p + "/Transition 2\n"
           "down Space\n"
           "until active Canvas_MainMenu/Page_Loading 2\n"
           "up Space\n"
           "until scene Track01 " + std::to_string(trackSeconds) + "\n";
}

} // namespace champ_test
