/*
 * Parses a text script of timed input commands into an InputScript, and stops at the first mistake
 * with a DataFileError that names the file and line. Each line is split into tokens; a time or
 * frame marker at its front moves the StepList on, and a command becomes a step stored under the
 * current marker. A marker therefore also holds for the lines below it until the next one. The
 * helpers don't know their place in the file, so they throw Expected and parseInputScript adds it.
 * Nothing is played here: the steps are returned in file order.
 */
#include "platform/input/input_script.h"

#include "platform/assets/json_read.h"
#include "platform/input/input_channel.h"
#include "platform/input/raw_input_state.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace vexa {
namespace {

// Bounds only 'pad connect' and 'pad disconnect'; axis and button channels are limited by
// parseInputChannel.
constexpr int kMaxScriptPad = 16;
// Finger numbers start at 0, so 64 are possible.
constexpr int kMaxFinger = 63;

// Thrown by the checks below; the parsers add file and place.
struct Expected {
    // A phrase for what was wanted, such as "a closing quote", often followed by what was found
    // instead.
    std::string what;
};

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// The whole text must be one number, so "1.5x" fails the end check. from_chars accepts "inf" and
// "nan", hence the test for a finite value; it accepts no leading '+' or blank.
std::optional<double> toNumber(std::string_view s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "12.0" is refused because parsing stops at the dot, and so is a value too large for 64 bits.
std::optional<int64_t> toInteger(std::string_view s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

ScriptCommand keyCommand(bool down, std::string_view name) {
    const KeyCode key = keyFromName(name);
    if (key == KeyCode::None)
        throw Expected{"a key name like Return, P or Joystick1Button16, got " + inQuotes(name)};
    ScriptCommand c;
    // Pad button keys are numbered in one run, kPadKeyButtons for each pad, so the offset from the
    // first gives both pad and button. If there are 20 for each pad, offset 23 is pad 2, button 3.
    // This relies on no other kind of key being numbered above them.
    const int first = toInt(KeyCode::Joystick1Button0);
    if (toInt(key) >= first) { // a given pad's button
        c.op = ScriptCommand::Op::Button;
        c.pad = (toInt(key) - first) / kPadKeyButtons + 1;
        c.index = (toInt(key) - first) % kPadKeyButtons;
        c.pressed = down;
        return c;
    }
    c.op = down ? ScriptCommand::Op::KeyDown : ScriptCommand::Op::KeyUp;
    c.key = key;
    return c;
}

ScriptCommand axisCommand(std::string_view channel, double value) {
    const auto ch = parseInputChannel(channel);
    if (!ch || ch->kind != InputChannel::Kind::PadAxis)
        throw Expected{"a pad axis like Joystick1Axis6, got " + inQuotes(channel)};
    // NaN would slip through both comparisons; toNumber has already refused it.
    if (value < -1 || value > 1) throw Expected{"an axis value from -1 to 1, got " + std::to_string(value)};
    ScriptCommand c;
    c.op = ScriptCommand::Op::Axis;
    c.pad = ch->pad;
    c.index = ch->index;
    c.value = static_cast<float>(value);
    return c;
}

ScriptCommand buttonCommand(std::string_view channel, std::string_view state) {
    const auto ch = parseInputChannel(channel);
    if (!ch || ch->kind != InputChannel::Kind::PadButton)
        throw Expected{"a pad button like Joystick1Button16, got " + inQuotes(channel)};
    if (state != "down" && state != "up") throw Expected{"'down' or 'up' after the button, got " + inQuotes(state)};
    ScriptCommand c;
    c.op = ScriptCommand::Op::Button;
    c.pad = ch->pad;
    c.index = ch->index;
    c.pressed = state == "down";
    return c;
}

// Takes the written text beside the parsed number so that the message can quote it even when it
// was no number.
int padNumber(std::optional<int64_t> n, std::string_view text) {
    if (!n || *n < 1 || *n > kMaxScriptPad)
        throw Expected{"a pad number from 1 to " + std::to_string(kMaxScriptPad) + ", got " + inQuotes(text)};
    return static_cast<int>(*n);
}

int fingerNumber(std::optional<int64_t> n, std::string_view text) {
    if (!n || *n < 0 || *n > kMaxFinger)
        throw Expected{"a finger number from 0 to " + std::to_string(kMaxFinger) + ", got " + inQuotes(text)};
    return static_cast<int>(*n);
}

// Any finite value passes; whether the position lies on the screen is not checked.
float coordinate(std::optional<double> v, std::string_view text) {
    if (!v) throw Expected{"a position in pixels, got " + inQuotes(text)};
    return static_cast<float>(*v);
}

// Collects steps and keeps the markers moving forward.
class StepList {
public:
    // An equal time is allowed. Times and frames are tracked apart, so each marker is compared
    // only with earlier ones of its own kind: after "frame 100" and "at 2", "frame 50" still
    // fails.
    void atTime(double t) {
        if (t < 0) throw Expected{"a time of 0 s or more"};
        if (t < time_) throw Expected{"a time not before " + std::to_string(time_) + " s"};
        time_ = t;
        byFrame_ = false;
    }
    void atFrame(int64_t f) {
        if (f < 0) throw Expected{"a frame number of 0 or more"};
        if (f < frame_) throw Expected{"a frame not before " + std::to_string(frame_)};
        frame_ = f;
        byFrame_ = true;
    }
    void add(ScriptCommand c, int line) {
        // The count that doesn't apply is stored as 0, so a reader must check the by-frame flag
        // before using either.
        steps_.push_back(ScriptStep{byFrame_, byFrame_ ? frame_ : 0, byFrame_ ? 0 : time_, line, std::move(c)});
    }
    // Moves the list out, so call it once, after the last add().
    std::vector<ScriptStep> take() { return std::move(steps_); }

private:
    std::vector<ScriptStep> steps_;
    // Commands ahead of the first marker belong to frame 0.
    bool byFrame_ = true;
    int64_t frame_ = 0;
    double time_ = 0;
};

// ---- text ----

std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        // Lines are cut at '\n' only, so '\r' has to count as a blank for files with CRLF line
        // ends.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            // Reached also straight after a word, so "P#note" gives just P. Within quotes '#' is
            // ordinary text.
            break;
        } else if (ch == '"') {
            // There are no escapes: a quoted token runs to the next quote and cannot contain one.
            // Two quotes together give an empty token, which still counts as an argument.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) throw Expected{"a closing quote"};
            tokens.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            // Only a blank or '#' ends a bare word; a quote in the middle of it is kept.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#')
                ++end;
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return tokens;
}

// A cursor over the tokens of one line. take() is told what should come next, and uses that only
// for the message when the line has run out.
class TextLine {
public:
    explicit TextLine(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {}

    bool done() const { return next_ >= tokens_.size(); }
    // Call only while done() is false, as the index is not checked.
    const std::string& peek() const { return tokens_[next_]; }
    std::string take(std::string_view what) {
        if (done()) throw Expected{what.empty() ? "more on this line" : std::string(what)};
        return tokens_[next_++];
    }
    void finish() {
        if (!done()) throw Expected{"the end of the line, got " + inQuotes(peek())};
    }

private:
    std::vector<std::string> tokens_;
    size_t next_ = 0;
};

// Reads one command, its first word choosing the branch. Fields that a branch doesn't set keep the
// defaults of ScriptCommand, and finish() refuses leftover tokens, so a surplus argument is an
// error and not ignored.
ScriptCommand textCommand(TextLine& line) {
    using Op = ScriptCommand::Op;
    const std::string word = line.take("a command");
    ScriptCommand c;
    if (word == "down" || word == "up") {
        c = keyCommand(word == "down", line.take("a key name after " + inQuotes(word)));
    } else if (word == "axis") {
        const std::string channel = line.take("a pad axis like Joystick1Axis6 after 'axis'");
        const std::string value = line.take("an axis value after " + inQuotes(channel));
        const auto v = toNumber(value);
        if (!v) throw Expected{"an axis value from -1 to 1, got " + inQuotes(value)};
        c = axisCommand(channel, *v);
    } else if (word == "button") {
        const std::string channel = line.take("a pad button like Joystick1Button16 after 'button'");
        c = buttonCommand(channel, line.take("'down' or 'up' after " + inQuotes(channel)));
    } else if (word == "pad") {
        const std::string what = line.take("'connect' or 'disconnect' after 'pad'");
        if (what != "connect" && what != "disconnect")
            throw Expected{"'connect' or 'disconnect' after 'pad', got " + inQuotes(what)};
        const std::string n = line.take("a pad number after " + inQuotes(what));
        c.pad = padNumber(toInteger(n), n);
        c.op = what == "connect" ? Op::PadConnect : Op::PadDisconnect;
        if (c.op == Op::PadConnect) {
            c.name = line.take("the pad's name in quotes");
            // The guid is optional; the done() test comes first because take() throws at the end
            // of the line.
            if (!line.done()) c.guid = line.take({});
        }
    } else if (word == "pointer") {
        const std::string what = line.take("'down', 'move' or 'up' after 'pointer'");
        if (what == "down" || what == "move") {
            c.op = what == "down" ? Op::PointerDown : Op::PointerMove;
            const std::string x = line.take("an x position in pixels");
            const std::string y = line.take("a y position in pixels");
            c.position = {coordinate(toNumber(x), x), coordinate(toNumber(y), y)};
        } else if (what == "up") {
            c.op = Op::PointerUp;
        } else {
            throw Expected{"'down', 'move' or 'up' after 'pointer', got " + inQuotes(what)};
        }
        // The finger is optional for down, move and up alike: "pointer up 2" names finger 2, while
        // "pointer up" leaves the default.
        if (!line.done()) {
            const std::string f = line.take({});
            c.finger = fingerNumber(toInteger(f), f);
        }
    } else if (word == "type") {
        c.op = Op::Type;
        c.name = line.take("the text to type, in quotes");
    } else if (word == "click") {
        c.op = Op::Click;
        c.name = line.take("an object path after 'click'");
    } else if (word == "until") {
        const std::string what = line.take("'scene' or 'active' after 'until'");
        if (what != "scene" && what != "active")
            throw Expected{"'scene' or 'active' after 'until', got " + inQuotes(what)};
        c.op = what == "scene" ? Op::UntilScene : Op::UntilActive;
        c.name = line.take(what == "scene" ? "a scene name after 'until scene'" : "an object path after 'until active'");
        // Without a limit on the line, c.limit keeps its default; a limit of 0 is accepted.
        if (!line.done()) {
            const std::string limit = line.take({});
            const auto v = toNumber(limit);
            if (!v || *v < 0) throw Expected{"a limit in seconds, got " + inQuotes(limit)};
            c.limit = *v;
        }
    } else if (word == "wait") {
        c.op = Op::Wait;
        const std::string seconds = line.take("a number of seconds after 'wait'");
        const auto v = toNumber(seconds);
        if (!v || *v < 0) throw Expected{"a number of seconds after 'wait', got " + inQuotes(seconds)};
        // The waiting time goes into limit, the same field that 'until' fills, so op decides how
        // to read it.
        c.limit = *v;
    } else if (word == "mouse") {
        c.op = Op::Mouse;
        const std::string x = line.take("an x position in pixels");
        const std::string y = line.take("a y position in pixels");
        c.position = {coordinate(toNumber(x), x), coordinate(toNumber(y), y)};
    } else if (word == "wheel") {
        c.op = Op::Wheel;
        const std::string x = line.take("wheel steps across");
        const std::string y = line.take("wheel steps up");
        const auto dx = toNumber(x), dy = toNumber(y);
        if (!dx) throw Expected{"wheel steps across, got " + inQuotes(x)};
        if (!dy) throw Expected{"wheel steps up, got " + inQuotes(y)};
        // position holds wheel steps here, not pixels.
        c.position = {static_cast<float>(*dx), static_cast<float>(*dy)};
    } else {
        throw Expected{"a command (at, frame, down, up, axis, button, pad, pointer, mouse, wheel, type, click, until, wait), got " +
                       inQuotes(word)};
    }
    line.finish();
    return c;
}

// A marker at the front of the line, if any; true when one was read.
bool textMarker(TextLine& line, StepList& steps) {
    std::string word = line.peek();
    if (word == "at" || word.starts_with('@')) {
        line.take({});
        // "at 2.5", "@2.5" and "@ 2.5" all work, each with or without a final 's'. For "@2.5s"
        // this leaves "2.5s", and dropping the 's' gives 2.5. A lone "@" leaves nothing, so the
        // next token is taken.
        std::string value = word == "at" ? line.take("a time in seconds after 'at'") : word.substr(1);
        if (value.empty()) value = line.take("a time in seconds after '@'");
        if (value.ends_with('s')) value.pop_back();
        const auto t = toNumber(value);
        if (!t) throw Expected{"a time in seconds, got " + inQuotes(value)};
        steps.atTime(*t);
        return true;
    }
    if (word == "frame") {
        line.take({});
        const std::string value = line.take("a frame number after 'frame'");
        const auto f = toInteger(value);
        if (!f) throw Expected{"a frame number, got " + inQuotes(value)};
        steps.atFrame(*f);
        return true;
    }
    // No token was taken, so textCommand starts at this same word.
    return false;
}

} // namespace

InputScript parseInputScript(std::string_view text, std::string_view fileName) {
    InputScript script{std::string(fileName), {}};
    StepList steps;
    int lineNumber = 0;
    size_t start = 0;
    // With <= an empty text, or the end after a final newline, gets one more pass as an empty
    // line, which adds no step.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counts blank and comment lines too, so that messages match the numbers an editor shows.
        ++lineNumber;
        try {
            TextLine line(tokenize(text.substr(start, end - start)));
            // An empty line must be caught first because textMarker() peeks at a token. The second
            // done() tells whether a command follows the marker: "at 2 down P" sets 2 s and adds a
            // step, while "at 2" alone only moves the marker.
            if (!line.done() && (!textMarker(line, steps) || !line.done())) steps.add(textCommand(line), lineNumber);
        } catch (const Expected& e) {
            throw DataFileError(script.file, "line " + std::to_string(lineNumber), e.what);
        }
        start = end + 1;
    }
    script.steps = steps.take();
    return script;
}

InputScript loadInputScript(const std::filesystem::path& path) {
    // The path also serves as the file name in error messages, for reading and parsing alike.
    return parseInputScript(readTextFile(path, path.string()), path.string());
}

} // namespace vexa
