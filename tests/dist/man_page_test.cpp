// The manual page (dist/linux/vexa-racer.6) names exactly the options and
// commands that `--help` of the executable and of each sub-command lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/xvfb_server.h"

namespace {

using Names = std::set<std::string>;

// Runs the executable named by VEXA_EXE with `[sub] --help`; an empty sub asks the executable
// itself. A non-zero exit is recorded as a failure, but the text is still returned and parsed.
std::string help(const std::string& sub) {
    std::vector<std::string> args;
    if (!sub.empty()) args.push_back(sub);
    args.push_back("--help");
    const auto r = vexa_test::runChild(std::getenv("VEXA_EXE"), args, {});
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// A name needs a letter at both ends and at least two characters: "--fixed-frame-time" gives
// "fixed-frame-time", while a short option such as "-h" gives nothing. Repeated mentions collapse
// in the set.
Names longOptions(const std::string& text) {
    Names names;
    static const std::regex option(R"(--([a-z][a-z-]*[a-z]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

struct Help {
    Names options;     // declared options, and those the description's usage line names
    Names subcommands;
    Names words;       // the commands a usage line "... list | get KEY | ..." offers
};

// A small state machine: a heading line switches the section, and other lines are read according
// to the section they stand in. Text before the first heading counts as the description.
Help parseHelp(const std::string& text) {
    Help h;
    std::istringstream in(text);
    std::string line, section = "description";
    while (std::getline(in, line)) {
        if (line.rfind("Usage:", 0) == 0) section = "usage";
        else if (line == "Options:") section = "options";
        else if (line == "Subcommands:") section = "subcommands";
        else if (section == "description") {
            for (const auto& o : longOptions(line)) h.options.insert(o);
            if (const auto bar = line.find(" | "); bar != std::string::npos) {
                // Alternatives are separated by " | "; "int|float|string" is one argument.
                const std::string usage = line.substr(line.rfind(']') + 1) + " | ";
                // The " | " appended to the usage text lets this loop find the last alternative
                // like the others. A line without ']' is taken from its start, because npos + 1 is
                // 0.
                for (size_t from = 0, to; (to = usage.find(" | ", from)) != std::string::npos; from = to + 3) {
                    // The first word is the command and the rest its arguments: "get KEY" gives
                    // "get".
                    std::istringstream words(usage.substr(from, to - from));
                    std::string word;
                    if (words >> word) h.words.insert(word);
                }
            }
        } else if (line.rfind("  -", 0) == 0) {
            // The search stops at the first double space after the indent, so options mentioned in
            // an entry's explanation are not taken as declared.
            for (const auto& o : longOptions(line.substr(0, line.find("  ", 2)))) h.options.insert(o);
        } else if (section == "subcommands" && line.size() > 2 && line[2] != ' ') {
            // Entries are indented by exactly two spaces; deeper lines are continuations. In "
            // play   Run" the next space is at 6, so 6 - 2 = 4 characters give "play".
            h.subcommands.insert(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return h;
}

// The page's option and command entries (.TP headings) per section: "" for
// OPTIONS, the sub-command's name for its subsection.
struct Page {
    std::map<std::string, Names> options;
    std::map<std::string, Names> words;
    std::string text;
};

// Section "-" means that entries are not collected; it holds before OPTIONS and after any other
// .SH except COMMANDS.
Page readPage() {
    Page p;
    std::ifstream in(std::string(VEXA_SOURCE_DIR) + "/dist/linux/vexa-racer.6");
    EXPECT_TRUE(in) << "dist/linux/vexa-racer.6 missing";
    std::string line, section = "-", previous;
    // The page writes its hyphens as `\-`, which the doubled backslash matches literally.
    static const std::regex subsection(R"re(^\.SS "vexa\\-racer ([a-z]+)")re");
    while (std::getline(in, line)) {
        p.text += line + "\n";
        std::smatch m;
        if (line == ".SH OPTIONS") section = "";
        else if (std::regex_search(line, m, subsection)) section = m[1];
        else if (line.rfind(".SH", 0) == 0 && line != ".SH COMMANDS") section = "-";
        else if (previous == ".TP" && section != "-") {
            // Undoes the roff escape so that `\-\-frames` is found as "--frames".
            std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            const Names found = longOptions(plain);
            // A section gets its map entry when its first option is found, which is what the
            // test's count(sub) relies on.
            if (!found.empty()) p.options[section].insert(found.begin(), found.end());
            else if (plain.rfind(".B", 0) == 0) {
                std::istringstream words(plain);
                std::string macro, word;
                words >> macro >> word;
                p.words[section].insert(word);
            }
        }
        // A .TP heading is the line right after the macro, so one line of memory is enough.
        previous = line;
    }
    return p;
}

TEST(ManPage, ListsEveryOptionOfEveryCommandAndNoOther) {
    // help() hands this variable straight to runChild, so the test stops here when it is unset.
    ASSERT_NE(std::getenv("VEXA_EXE"), nullptr);
    const Page page = readPage();
    const Help top = parseHelp(help(""));
    EXPECT_EQ(page.options.at(""), top.options);
    ASSERT_FALSE(top.subcommands.empty());
    for (const std::string& sub : top.subcommands) {
        SCOPED_TRACE(sub);
        ASSERT_TRUE(page.options.count(sub)) << "no subsection \"vexa\\-racer " << sub << "\"";
        const Help h = parseHelp(help(sub));
        EXPECT_EQ(page.options.at(sub), h.options);
        if (!h.words.empty()) {
            EXPECT_EQ(page.words.at(sub), h.words);
        }
    }
    // The page's own sections say where things live.
    for (const char* env : {"VEXA_ASSETS", "VEXA_PREFS", "prefs.sqlite", "share/vexa\\-racer"})
        EXPECT_NE(page.text.find(env), std::string::npos) << env;
}

TEST(ManPage, ReadsWithoutRoffWarnings) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    // -z drops the formatted page and -ww turns on all warnings, so a page without warnings leaves
    // the output empty.
    const auto r = vexa_test::runChild("/bin/sh", {"-c", std::string("groff -man -Tutf8 -ww -z ") + VEXA_SOURCE_DIR +
                                                             "/dist/linux/vexa-racer.6"}, {});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

} // namespace
