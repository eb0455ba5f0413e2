#pragma once

#include "platform/assets/data_file_error.h"
#include "platform/core/vector.h"
#include "platform/input/key_code.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// An input script: what a player would do, at given frames or times.
// Text, one command per line, `#` starts a comment:
//   at 1.5                  following commands wait until game time 1.5 s
//   @1.5                    the same
//   frame 120               following commands wait until frame 120
//   at 2 down Return        a marker may carry a command on its line
//   down <Key>              a key by its name ("Return", "P", "Mouse0");
//   up <Key>                "Joystick<j>Button<b>" means button b of pad j
//   axis Joystick<j>Axis<a> <value>        value -1..1 (triggers 0..1)
//   button Joystick<j>Button<b> down|up
//   pad connect <n> "<name>" [<guid>]
//   pad disconnect <n>
//   pointer down <x> <y> [<finger>]        a touch, pixels from the bottom-left corner
//   pointer move <x> <y> [<finger>]        finger defaults to 0
//   pointer up [<finger>]
//   mouse <x> <y>                          mouse position
//   wheel <dx> <dy>                        mouse wheel steps (dy > 0 scrolls up, toward the top)
//   type "<text>"                          characters typed (UTF-8), as a keyboard's text input
//   click <path>                           mouse press and release at the centre of that widget
//                                          on screen ("Canvas/Page/btn_Play"), hit-tested like a click
//   until scene <name> [<seconds>]         later commands wait until that scene runs
//   until active <path> [<seconds>]        ... until that object is active
//   wait <seconds>                         later commands wait that long after the ones before
//                                          them ran (a key let go and pressed again needs a frame
//                                          between)
// A wait that passes its limit, or a click on a widget that is not on screen,
// stops the run with a one-line error naming the file and line (exit status 2).
// Commands before the first marker run on the first frame. Markers never go
// back in time (or frames), and commands run in file order: each waits for
// those before it.
struct ScriptCommand {
    enum class Op { KeyDown, KeyUp, Axis, Button, PadConnect, PadDisconnect, PointerDown, PointerMove, PointerUp,
                    Mouse, Wheel, Type, Click, UntilScene, UntilActive, Wait };
    Op op = Op::KeyDown;
    KeyCode key = KeyCode::None;
    int pad = 0;          // pad number for Axis, Button, PadConnect, PadDisconnect
    int index = 0;        // axis 1..10 or button 0..19
    float value = 0;      // axis value
    bool pressed = false; // Button
    std::string name;     // PadConnect; the text of Type; the path or scene of Click and Until*
    std::string guid;     // PadConnect; may be empty
    Vector2 position;     // pixels, Pointer* and Mouse; steps, Wheel
    int finger = 0;       // Pointer*
    double limit = -1;    // Until*: s of waiting before the run fails; negative: no limit. Wait: s to wait
};

struct ScriptStep {
    bool byFrame = true; // wait for `frame`, else for `time`
    int64_t frame = 0;
    double time = 0;     // s
    int line = 0;        // where it was written, for messages
    ScriptCommand command;
};

struct InputScript {
    std::string file;
    std::vector<ScriptStep> steps;
};

// Faults throw DataFileError naming the file, the line ("line 3") and what was expected.
InputScript parseInputScript(std::string_view text, std::string_view fileName = "<script>");
InputScript loadInputScript(const std::filesystem::path& path);

} // namespace vexa
