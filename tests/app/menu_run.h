/*
 * Drives one game process per run() call and keeps what it left behind for the test to read. Each
 * call writes the script, starts the executable named by VEXA_EXE and parses its UI dump; scene(),
 * pages(), textOf() and selected() read that dump, so they describe the latest run and need it to
 * have written one. The store is a file in the object's own folder and lasts from run to run until
 * the destructor removes the folder.
 */
#pragma once
// Runs the game executable headless with an input script on a fresh store, and reads back what
// it showed (--dump-ui), what it logged and what it stored.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"
#include "platform/render/xvfb_server.h"

namespace vexa_test {

class MenuRun {
public:
    // Process id and name together keep tests that run at the same time in separate folders; a
    // leftover folder of the same name is removed first, so the store starts new.
    explicit MenuRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("vexa_menu_" + std::to_string(::getpid()) + "_" + name)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~MenuRun() { std::filesystem::remove_all(dir_); }
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    // One run of `frames` frames of 1/60 s; later runs keep the store.
    ChildResult run(const std::string& script, int frames, std::vector<std::string> extra = {}) {
        const auto scriptFile = dir_ / "run.vxin";
        std::ofstream(scriptFile) << script;
        const auto dumpFile = dir_ / "ui.json";
        // Without this, a run that ends before dumping would have the previous run's UI read as
        // its own.
        std::filesystem::remove(dumpFile);
        std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--fixed-frame-time",
                                         "0.016666667", "--prefs", prefsFile().string(), "--script",
                                         scriptFile.string(), "--dump-ui", dumpFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildResult r = runChild(std::getenv("VEXA_EXE"), args, {});
        dump = std::filesystem::exists(dumpFile) ? nlohmann::json::parse(std::ifstream(dumpFile)) : nlohmann::json();
        return r;
    }
    std::filesystem::path prefsFile() const { return dir_ / "prefs.sqlite"; }
    vexa::PrefStore store() const { return vexa::PrefStore::open(prefsFile()); }

    std::string scene() const { return dump.value("scene", ""); }
    // The pointer leads into dump and holds only until the next run() replaces it.
    const nlohmann::json* canvas(const std::string& path) const {
        for (const auto& c : dump["canvases"])
            if (c["path"] == path) return &c;
        return nullptr;
    }
    std::vector<std::string> pages(const std::string& canvasPath) const {
        std::vector<std::string> out;
        if (const auto* c = canvas(canvasPath))
            for (const auto& p : (*c)["pages"]) out.push_back(p);
        return out;
    }
    std::string textOf(const std::string& path) const {
        for (const auto& c : dump["canvases"])
            for (const auto& t : c["texts"])
                if (t["path"] == path) return t["text"];
        return "(none)";
    }
    std::string selected() const {
        return dump.contains("selected") && dump["selected"].is_string() ? dump["selected"].get<std::string>() : "";
    }

    nlohmann::json dump;

private:
    std::filesystem::path dir_;
};

} // namespace vexa_test
