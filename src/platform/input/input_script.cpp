#include "platform/input/input_script.h"

#include "platform/input/input_channel.h"
#include "platform/input/raw_input_state.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace vexa {
namespace {

constexpr int kMaxScriptPad = 16;
constexpr int kMaxFinger = 63;

// Thrown by the checks below; the parsers add file and place.
struct Expected {
    std::string what;
};

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

std::optional<double> toNumber(std::string_view s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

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

float coordinate(std::optional<double> v, std::string_view text) {
    if (!v) throw Expected{"a position in pixels, got " + inQuotes(text)};
    return static_cast<float>(*v);
}

// Collects steps and keeps the markers moving forward.
class StepList {
public:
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
        steps_.push_back(ScriptStep{byFrame_, byFrame_ ? frame_ : 0, byFrame_ ? 0 : time_, line, std::move(c)});
    }
    std::vector<ScriptStep> take() { return std::move(steps_); }

private:
    std::vector<ScriptStep> steps_;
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
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) throw Expected{"a closing quote"};
            tokens.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#')
                ++end;
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return tokens;
}

class TextLine {
public:
    explicit TextLine(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {}

    bool done() const { return next_ >= tokens_.size(); }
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
        if (!line.done()) {
            const std::string f = line.take({});
            c.finger = fingerNumber(toInteger(f), f);
        }
    } else if (word == "mouse") {
        c.op = Op::Mouse;
        const std::string x = line.take("an x position in pixels");
        const std::string y = line.take("a y position in pixels");
        c.position = {coordinate(toNumber(x), x), coordinate(toNumber(y), y)};
    } else {
        throw Expected{"a command (at, frame, down, up, axis, button, pad, pointer, mouse), got " + inQuotes(word)};
    }
    line.finish();
    return c;
}

// A marker at the front of the line, if any; true when one was read.
bool textMarker(TextLine& line, StepList& steps) {
    std::string word = line.peek();
    if (word == "at" || word.starts_with('@')) {
        line.take({});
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
    return false;
}

// ---- JSON ----

// Line of each top-level array element, found by walking the text.
std::vector<int> elementLines(std::string_view text) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    bool inString = false, escaped = false, expectElement = false;
    for (const char ch : text) {
        if (ch == '\n') ++line;
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
        if (expectElement && depth == 1 && ch != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            ++depth;
            if (depth == 1 && ch == '[') expectElement = true;
        } else if (ch == ']' || ch == '}') --depth;
        else if (ch == ',' && depth == 1) expectElement = true;
    }
    return lines;
}

int lineAtOffset(std::string_view text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

class JsonEntry {
public:
    JsonEntry(const nlohmann::json& obj, size_t index) : obj_(obj), pointer_("/" + std::to_string(index)) {}

    const std::string& pointer() const { return pointer_; }
    std::string field() const { return field_; }
    bool has(const char* key) const { return obj_.contains(key); }

    std::string string(const char* key) {
        field_ = key;
        const auto it = obj_.find(key);
        if (it == obj_.end() || !it->is_string()) throw Expected{"a string field \"" + field_ + "\""};
        return it->get<std::string>();
    }
    double number(const char* key) {
        field_ = key;
        const auto it = obj_.find(key);
        if (it == obj_.end() || !it->is_number()) throw Expected{"a number field \"" + field_ + "\""};
        return it->get<double>();
    }
    int64_t integer(const char* key) {
        field_ = key;
        const auto it = obj_.find(key);
        if (it == obj_.end() || !it->is_number_integer()) throw Expected{"a whole number field \"" + field_ + "\""};
        return it->get<int64_t>();
    }
    void allowOnly(std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : obj_.items()) {
            bool known = key == "t" || key == "frame" || key == "do";
            for (std::string_view k : keys) known = known || key == k;
            field_ = key;
            if (!known) throw Expected{"no field \"" + key + "\" for this command"};
        }
        field_.clear();
    }

private:
    const nlohmann::json& obj_;
    std::string pointer_;
    std::string field_;
};

ScriptCommand jsonCommand(JsonEntry& e) {
    using Op = ScriptCommand::Op;
    const std::string op = e.string("do");
    ScriptCommand c;
    if (op == "down" || op == "up") {
        e.allowOnly({"key"});
        c = keyCommand(op == "down", e.string("key"));
    } else if (op == "axis") {
        // Each field is checked right after it is read, so an error names that field.
        e.allowOnly({"channel", "value"});
        const std::string channel = e.string("channel");
        axisCommand(channel, 0);
        c = axisCommand(channel, e.number("value"));
    } else if (op == "button") {
        e.allowOnly({"channel", "state"});
        const std::string channel = e.string("channel");
        buttonCommand(channel, "down");
        c = buttonCommand(channel, e.string("state"));
    } else if (op == "pad connect" || op == "pad disconnect") {
        const bool connect = op == "pad connect";
        if (connect) e.allowOnly({"pad", "name", "guid"});
        else e.allowOnly({"pad"});
        const int64_t n = e.integer("pad");
        c.pad = padNumber(n, std::to_string(n));
        c.op = connect ? Op::PadConnect : Op::PadDisconnect;
        if (connect) {
            c.name = e.string("name");
            if (e.has("guid")) c.guid = e.string("guid");
        }
    } else if (op == "pointer down" || op == "pointer move" || op == "pointer up" || op == "mouse") {
        c.op = op == "pointer down" ? Op::PointerDown
               : op == "pointer move" ? Op::PointerMove
               : op == "pointer up"   ? Op::PointerUp
                                      : Op::Mouse;
        if (c.op == Op::Mouse) e.allowOnly({"x", "y"});
        else if (c.op == Op::PointerUp) e.allowOnly({"finger"});
        else e.allowOnly({"x", "y", "finger"});
        if (c.op != Op::PointerUp) c.position = {static_cast<float>(e.number("x")), static_cast<float>(e.number("y"))};
        if (c.op != Op::Mouse && e.has("finger")) {
            const int64_t f = e.integer("finger");
            c.finger = fingerNumber(f, std::to_string(f));
        }
    } else {
        throw Expected{"\"do\" to be one of down, up, axis, button, pad connect, pad disconnect, pointer down, "
                       "pointer move, pointer up, mouse; got " + inQuotes(op)};
    }
    return c;
}

} // namespace

ScriptError::ScriptError(std::string file_, int line_, std::string place_, std::string expected_)
    : std::runtime_error(file_ + (line_ > 0 ? ":" + std::to_string(line_) : std::string()) + ": " +
                         (place_.empty() ? std::string() : place_ + ": ") + "expected " + expected_),
      file(std::move(file_)), line(line_), place(std::move(place_)), expected(std::move(expected_)) {}

InputScript parseTextInputScript(std::string_view text, std::string_view fileName) {
    InputScript script{std::string(fileName), {}};
    StepList steps;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        try {
            TextLine line(tokenize(text.substr(start, end - start)));
            if (!line.done() && (!textMarker(line, steps) || !line.done())) steps.add(textCommand(line), lineNumber);
        } catch (const Expected& e) {
            throw ScriptError(script.file, lineNumber, {}, e.what);
        }
        start = end + 1;
    }
    script.steps = steps.take();
    return script;
}

InputScript parseJsonInputScript(std::string_view text, std::string_view fileName) {
    InputScript script{std::string(fileName), {}};
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ScriptError(script.file, lineAtOffset(text, e.byte > 0 ? e.byte - 1 : 0), {},
                          "valid JSON (" + std::string(e.what()) + ")");
    }
    if (!doc.is_array()) throw ScriptError(script.file, 1, {}, "a JSON array of steps");
    const std::vector<int> lines = elementLines(text);
    StepList steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const int line = i < lines.size() ? lines[i] : 0;
        if (!doc[i].is_object()) throw ScriptError(script.file, line, "/" + std::to_string(i), "an object");
        JsonEntry entry(doc[i], i);
        try {
            if (entry.has("t") && entry.has("frame")) throw Expected{"either \"t\" or \"frame\", not both"};
            if (entry.has("t")) steps.atTime(entry.number("t"));
            if (entry.has("frame")) steps.atFrame(entry.integer("frame"));
            steps.add(jsonCommand(entry), line);
        } catch (const Expected& e) {
            const std::string field = entry.field();
            throw ScriptError(script.file, line, entry.pointer() + (field.empty() ? "" : "/" + field), e.what);
        }
    }
    script.steps = steps.take();
    return script;
}

InputScript parseInputScript(std::string_view text, std::string_view fileName) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '[') return parseJsonInputScript(text, fileName);
    return parseTextInputScript(text, fileName);
}

InputScript loadInputScript(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path.string(), 0, {}, "a readable input script file");
    std::ostringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str(), path.string());
}

} // namespace vexa
