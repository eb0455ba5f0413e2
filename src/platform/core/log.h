#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The console: plain lines. print() is for the game's own console lines, warn()
// for problems (errors and warnings). A quiet log drops the console lines but
// never a problem. Tests capture both kinds.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    void print(std::string_view line);
    void warn(std::string_view line);
    void setQuiet(bool quiet) { quiet_ = quiet; }
    void setSink(Sink sink) { sink_ = std::move(sink); }  // nullptr restores stdout
    void setEcho(bool echo) { echo_ = echo; }

    void startCapture() { capturing_ = true; captured_.clear(); }
    void stopCapture() { capturing_ = false; }
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(std::string_view line) const;

private:
    Sink sink_;
    bool echo_ = true;
    bool quiet_ = false;
    bool capturing_ = false;
    std::vector<std::string> captured_;
};

} // namespace vexa
