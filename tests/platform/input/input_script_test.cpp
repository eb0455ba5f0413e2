/*
 * Feeds script text to the parser and checks the steps it yields or the error it throws. A script
 * becomes a flat list of steps, each with a command, its source line and a moment given as a frame
 * or a time. Marker lines such as "frame 3" make no step of their own but set the moment for the
 * commands below them. Faulty input throws a DataFileError, which errorOf turns into a value so
 * that its parts can be checked one by one.
 */
#include "platform/input/input_script.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace vexa {
namespace {

using Op = ScriptCommand::Op;

// Runs the callable and returns the error as a copy that outlives the handler. An empty result
// means nothing was thrown; an exception of another type passes through and fails the test.
template <class Parse>
std::optional<DataFileError> errorOf(Parse parse) {
    try {
        parse();
    } catch (const DataFileError& e) {
        return e;
    }
    return std::nullopt;
}

TEST(InputScript, TextCommandsAndMarkers) {
    const InputScript s = parseInputScript(R"(# a lap start
down Return            # first frame
frame 3
up Return
at 1.5 down UpArrow
@2s
axis Joystick1Axis6 0.75
button Joystick2Button16 down
down Joystick1Button9
pad connect 2 "Big Pad X" 030000005e0400008e02000014010000
pad disconnect 2
pointer down 100 200.5
pointer move 110 200 1
pointer up 1
mouse 5 6
wheel 0 -2
)",
                                           "lap.vxin");
    EXPECT_EQ(s.file, "lap.vxin");
    // Sixteen lines give 13 steps: the comment, "frame 3" and "@2s" make none, while "at 1.5 down
    // UpArrow" is a marker and a command in one.
    ASSERT_EQ(s.steps.size(), 13u);
    const auto& st = s.steps;
    EXPECT_TRUE(st[0].byFrame);
    // No marker precedes the first command, so it falls on frame 0.
    EXPECT_EQ(st[0].frame, 0);
    // Source lines count from 1 and include the comment line.
    EXPECT_EQ(st[0].line, 2);
    EXPECT_EQ(st[0].command.op, Op::KeyDown);
    EXPECT_EQ(st[0].command.key, KeyCode::Return);
    EXPECT_EQ(st[1].frame, 3);
    EXPECT_EQ(st[1].command.op, Op::KeyUp);
    // From "at 1.5" on, steps go by time instead of by frame.
    EXPECT_FALSE(st[2].byFrame);
    EXPECT_EQ(st[2].time, 1.5);
    EXPECT_EQ(st[2].command.key, KeyCode::UpArrow);
    // Set by the "@2s" line above the command; the unit after the number is accepted.
    EXPECT_EQ(st[3].time, 2.0);
    EXPECT_EQ(st[3].command.op, Op::Axis);
    EXPECT_EQ(st[3].command.pad, 1);
    EXPECT_EQ(st[3].command.index, 6);
    EXPECT_EQ(st[3].command.value, 0.75f);
    EXPECT_EQ(st[4].command.op, Op::Button);
    EXPECT_EQ(st[4].command.pad, 2);
    EXPECT_EQ(st[4].command.index, 16);
    EXPECT_TRUE(st[4].command.pressed);
    EXPECT_EQ(st[5].command.op, Op::Button); // a pad's button key goes to that pad
    EXPECT_EQ(st[5].command.pad, 1);
    EXPECT_EQ(st[5].command.index, 9);
    EXPECT_EQ(st[6].command.op, Op::PadConnect);
    EXPECT_EQ(st[6].command.name, "Big Pad X");
    EXPECT_EQ(st[6].command.guid, "030000005e0400008e02000014010000");
    EXPECT_EQ(st[7].command.op, Op::PadDisconnect);
    EXPECT_EQ(st[8].command.op, Op::PointerDown);
    EXPECT_EQ(st[8].command.position, Vector2(100, 200.5f));
    // "pointer down" names no finger, which means finger 0; the move after it names finger 1.
    EXPECT_EQ(st[8].command.finger, 0);
    EXPECT_EQ(st[9].command.finger, 1);
    EXPECT_EQ(st[10].command.op, Op::PointerUp);
    EXPECT_EQ(st[11].command.op, Op::Mouse);
    // Still the true source line, though this is only the twelfth step.
    EXPECT_EQ(st[11].line, 15);
    EXPECT_EQ(st[12].command.op, Op::Wheel);
    EXPECT_EQ(st[12].command.position, Vector2(0, -2));
}

TEST(InputScript, UiCommands) {
    const InputScript s = parseInputScript("click Canvas/Page/btn_Play\n"
                                           "until scene Menu\n"
                                           "until active \"Canvas/Best Times\" 2.5\n"
                                           "type \"Şğ ı\"\n");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].command.op, Op::Click);
    EXPECT_EQ(s.steps[0].command.name, "Canvas/Page/btn_Play");
    EXPECT_EQ(s.steps[1].command.op, Op::UntilScene);
    EXPECT_EQ(s.steps[1].command.name, "Menu");
    // A negative limit marks that none was written. It cannot be confused with a written one,
    // because the parser refuses negative limits.
    EXPECT_LT(s.steps[1].command.limit, 0);
    EXPECT_EQ(s.steps[2].command.op, Op::UntilActive);
    // Quotes keep a path with a space together and are not part of the name.
    EXPECT_EQ(s.steps[2].command.name, "Canvas/Best Times");
    EXPECT_DOUBLE_EQ(s.steps[2].command.limit, 2.5);
    EXPECT_EQ(s.steps[3].command.op, Op::Type);
    // Letters outside ASCII come through unchanged.
    EXPECT_EQ(s.steps[3].command.name, "Şğ ı");
}

TEST(InputScript, TextErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"down Retrun", 1, "a key name like Return"},
        {"\n\ndown", 3, "a key name after 'down'"},
        {"jump", 1, "a command"},
        {"axis Joystick1Button3 1", 1, "a pad axis like Joystick1Axis6"},
        {"axis Joystick1Axis6 1.5", 1, "an axis value from -1 to 1"},
        {"axis Joystick1Axis6 full", 1, "an axis value from -1 to 1"},
        {"button Joystick1Button3 pressed", 1, "'down' or 'up'"},
        {"pad connect 0 \"X\"", 1, "a pad number from 1"},
        {"pad connect 1 \"Unclosed", 1, "a closing quote"},
        {"pad reboot 1", 1, "'connect' or 'disconnect'"},
        {"pointer down 10", 1, "a y position"},
        {"pointer up -1", 1, "a finger number"},
        {"frame 10\nframe 5", 2, "a frame not before 10"},
        {"at 2\n@1", 2, "a time not before"},
        {"at soon", 1, "a time in seconds"},
        {"down P extra", 1, "the end of the line"},
        {"click", 1, "an object path after 'click'"},
        {"until", 1, "'scene' or 'active'"},
        {"until visible X", 1, "'scene' or 'active'"},
        {"until scene Menu soon", 1, "a limit in seconds"},
        {"until active A/B -1", 1, "a limit in seconds"},
        {"wait", 1, "a number of seconds after 'wait'"},
        {"wait -0.5", 1, "a number of seconds after 'wait'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = errorOf([&] { parseInputScript(c.text, "bad.vxin"); });
        // Ends the test here if nothing was thrown, since the checks below dereference the result.
        ASSERT_TRUE(e) << "no error";
        EXPECT_EQ(e->file(), "bad.vxin");
        EXPECT_EQ(e->place(), "line " + std::to_string(c.line));
        // Looks for a part of the text, so a longer wording still passes.
        EXPECT_NE(e->expected().find(c.expected), std::string::npos) << e->expected();
        EXPECT_NE(std::string(e->what()).find("bad.vxin: line " + std::to_string(c.line) + ": expected"),
                  std::string::npos)
            << e->what();
    }
}

TEST(InputScript, LoadsFilesAndNamesAMissingOne) {
    const vexa::test::TempDir dir;
    const auto text = dir / "demo.vxin";
    // The stream is a temporary, so it closes and flushes at the end of this statement, before the
    // file is loaded.
    std::ofstream(text) << "frame 1\ndown P\n";
    const InputScript s = loadInputScript(text);
    EXPECT_EQ(s.file, text.string());
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(s.steps[0].command.key, KeyCode::P);
    // Opening the file again truncates it, so only the faulty script is left.
    std::ofstream(text) << "frame 1\ndown Pp\n";
    const auto bad = errorOf([&] { loadInputScript(text); });
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->file(), text.string());
    EXPECT_EQ(bad->place(), "line 2");
    // A missing file raises the same error type as a faulty one, with "readable" in what was
    // expected.
    const auto missing = errorOf([&] { loadInputScript(dir / "missing.vxin"); });
    ASSERT_TRUE(missing);
    EXPECT_NE(std::string(missing->what()).find("missing.vxin"), std::string::npos);
    EXPECT_NE(missing->expected().find("readable"), std::string::npos);
}

} // namespace
} // namespace vexa
