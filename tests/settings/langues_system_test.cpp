// The language tables: lookup order, the stored language code, what a missing text shows, and the
// shipped tables (every language, every identifier, every letter drawn by the UI font).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/assets/asset_store.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "settings/langues_system.h"
#include "settings/set_lnague_text.h"
#include "settings/settings_components.h"
#include "state/pref_keys.h"

namespace vexa_game::test {
namespace {

using vexa::Engine;

// Checks the language lookup first against small hand-made profiles, then the contents of the
// shipped tables. LanguesRig gives a test its own engine, preference module and captured log, and
// table() puts an active LanguesSystem into that engine, so a test can compare both the returned
// texts and the logged lines. The fixture further down loads the shipped asset instead and reads
// its profiles directly, without a LanguesSystem.
struct LanguesRig {
    Engine e;
    // Initialised through e, so e must stay declared above it. The module is then in place before
    // table() activates a component that may read the stored code.
    vexa::PrefModule& prefs = e.addModule(std::make_unique<vexa::PrefModule>(vexa::PrefStore()));
    // Capturing from the start means lines logged while table() activates the component are
    // counted too.
    LanguesRig() { e.log().startCapture(); }
    LanguesSystem& table(std::vector<LanguesProfile> profiles, Lanuges select = Lanuges::English,
                         bool readStored = false) {
        GameObject& o = e.createObject("LanguesSystem");
        // The object stays inactive until the fields are filled. The stored code has been applied
        // by the time table() returns, so readStoredLanguage and the starting language must be set
        // before activation.
        o.setActive(false);
        auto& t = o.addComponent<LanguesSystem>();
        t.Profile = std::move(profiles);
        t.LanugesSelect = select;
        t.readStoredLanguage = readStored;
        o.setActive(true);
        return t;
    }
    // Counts the lines that contain the part, not its occurrences, so a line holding it twice
    // counts once.
    int logLinesWith(const std::string& part) {
        const auto& lines = e.log().captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

LanguesProfile profile(Lanuges l, std::vector<TxtProfile> txts) { return {"", l, std::move(txts)}; }

TEST(LanguesSystem, FirstProfileAndFirstTextInListOrderWin) {
    LanguesRig r;
    LanguesSystem& t = r.table({profile(Lanuges::Turkish, {{"bir", 1}, {"ikinci bir", 1}}),
                                profile(Lanuges::Turkish, {{"başka", 1}, {"iki", 2}}),
                                profile(Lanuges::English, {{"one", 1}})},
                               Lanuges::Turkish);
    EXPECT_EQ(LanguesSystem::instance, &t);
    EXPECT_EQ(t.getText(1), "bir");
    // Text 2 lives only in the second Turkish profile, which is never read.
    EXPECT_EQ(t.getText(2), "2");
    // Changing the field is enough: the next getText answers from the English profile with no
    // reload.
    t.LanugesSelect = Lanuges::English;
    EXPECT_EQ(t.getText(1), "one");
}

TEST(LanguesSystem, StoredCodeMapsToItsLanguage) {
    struct Case {
        const char* stored;  // nullptr: no key
        Lanuges expected;
    };
    // An absent key and an unknown code differ: no key gives Turkish, in line with kLng_Default,
    // while "fr" leaves the starting value.
    for (Case c : {Case{nullptr, Lanuges::Turkish}, Case{"tr", Lanuges::Turkish}, Case{"en", Lanuges::English},
                   Case{"de", Lanuges::Deutsch}, Case{"kr", Lanuges::Kurdish}, Case{"fr", Lanuges::English0}}) {
        LanguesRig r;
        // Stored before table() runs, because activation is when the code is read.
        if (c.stored) r.prefs.store().setString(std::string(kLng), c.stored);
        // An unknown code leaves the scene's choice.
        LanguesSystem& t = r.table({}, Lanuges::English0, true);
        EXPECT_EQ(t.LanugesSelect, c.expected) << (c.stored ? c.stored : "absent");
    }
    LanguesRig r;
    r.prefs.store().setString(std::string(kLng), "de");
    EXPECT_EQ(r.table({}, Lanuges::English).LanugesSelect, Lanuges::English) << "the scene did not ask for the code";
}

TEST(LanguesSystem, MissingTextShowsEnglishThenTheIdentifierAndIsLoggedOnce) {
    LanguesRig r;
    LanguesSystem& t = r.table({profile(Lanuges::Deutsch, {{"Weiter", 102}}),
                                profile(Lanuges::English, {{"Resume", 102}, {"Restart", 103}})},
                               Lanuges::Deutsch);
    // Asking three times shows that the log line comes once for each missing text and not once for
    // each call.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.getText(103), "Restart");
        EXPECT_EQ(t.getText(999), "999");
    }
    // Text 103 is missing in Deutsch but found in English, which logs one line. Text 999 is
    // missing in both, so it logs one line for each language and the identifier is shown.
    EXPECT_EQ(r.logLinesWith("no text 103 in Deutsch"), 1);
    EXPECT_EQ(r.logLinesWith("no text 999 in Deutsch"), 1);
    EXPECT_EQ(r.logLinesWith("no text 999 in English"), 1);

    t.LanugesSelect = Lanuges::Kurdish;  // no profile at all
    // Two lookups in a language without a profile both fall back to English, yet the missing
    // language is logged a single time.
    EXPECT_EQ(t.getText(102), "Resume");
    EXPECT_EQ(t.getText(103), "Restart");
    EXPECT_EQ(r.logLinesWith("no texts for the language Kurdish"), 1);
}

TEST(SetLnagueText, FillsItsLabelBeforeTheFirstFrame) {
    LanguesRig r;
    r.table({profile(Lanuges::Turkish, {{"Devam et", 102}})}, Lanuges::Turkish);
    GameObject& o = r.e.createObject("Label");
    auto& text = o.addComponent<vexa::Text>();
    text.text = "as designed";
    auto& label = o.addComponent<Set_Lnague_Text>();
    // Set before the frame runs, since the label looks up its text during that frame and replaces
    // "as designed".
    label.Text_ID = 102;
    r.e.runFrames(1);
    // The test never assigns Ui_Text, so the label must have found the Text on its own object.
    EXPECT_EQ(label.Ui_Text, &text);
    EXPECT_EQ(text.text, "Devam et");
}

class ShippedLanguesTables : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingsComponents();
        auto& store = e.addModule(std::make_unique<vexa::AssetStore>(std::string(VEXA_SOURCE_DIR) + "/assets"));
        tables = store.loadAsset<LanguesTables>("data/langues_tables.json");
    }
    Engine e;
    // Declared after e, so this reference is released before the engine is destroyed.
    std::shared_ptr<LanguesTables> tables;
};

TEST_F(ShippedLanguesTables, EveryLanguageHoldsEveryIdentifierOfTheGameOnce) {
    const std::set<int> asked = {3, 4, 5, 11, 12, 14, 30, 35, 37, 38, 46, 47, 48, 49, 51, 63, 64, 65, 66, 67};
    std::set<Lanuges> seen;
    std::set<int> englishIds;
    for (const LanguesProfile& p : tables->Profile) {
        // getText reads only the first profile of a language, so the texts of a second one would
        // never be shown.
        EXPECT_TRUE(seen.insert(p.SelectLangues).second) << "two profiles for " << languesName(p.SelectLangues);
        std::set<int> ids;
        for (const TxtProfile& t : p.txts) {
            EXPECT_TRUE(ids.insert(t.id).second) << languesName(p.SelectLangues) << " repeats text " << t.id;
            EXPECT_FALSE(t.txt.empty()) << languesName(p.SelectLangues) << " text " << t.id;
        }
        for (int id : asked) EXPECT_TRUE(ids.count(id)) << languesName(p.SelectLangues) << " lacks text " << id;
        if (p.SelectLangues == Lanuges::English) {
            englishIds = ids;
        } else if (!englishIds.empty()) {
            // Equality works both ways: an identifier that only English has fails, and so does one
            // that English lacks.
            EXPECT_EQ(ids, englishIds) << languesName(p.SelectLangues);
        }
    }
    EXPECT_EQ(seen, (std::set<Lanuges>{Lanuges::English, Lanuges::Turkish, Lanuges::Kurdish, Lanuges::Deutsch}));
}

TEST_F(ShippedLanguesTables, TheUiFontDrawsEveryLetterTheyUse) {
    const std::filesystem::path file = vexa::findUiFont();
    if (file.empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    vexa::Font font(file);
    // These letters are checked even if no shipped text uses them; the texts' own letters are
    // added below.
    std::u32string letters = U"şŞğĞıİçÇêÊîÎûÛäÄöÖüÜß";
    for (const LanguesProfile& p : tables->Profile)
        for (const TxtProfile& t : p.txts) letters += vexa::plainText(vexa::parseRichText(t.txt, {}, false));
    for (char32_t c : letters) {
        if (c == U' ') continue;
        EXPECT_NE(c, U'\uFFFD') << "a text is not valid UTF-8";
        EXPECT_TRUE(font.hasGlyph(c)) << "no glyph for U+" << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace vexa_game::test
