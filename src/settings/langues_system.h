#pragma once
// The label texts of the four interface languages, looked up by a small identifier.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_base.h"

namespace vexa_game {

// The value names double as the language's label in the settings panel.
enum class Lanuges { English0 = 0, Turkish = 1, English = 2, Kurdish = 3, Deutsch = 4 };

// "English0", "Turkish", ...
std::string languesName(Lanuges l);

struct TxtProfile {
    static void reflect(vexa::Fields<TxtProfile>& f);

    std::string txt;  // the label text
    int id = 0;       // the text identifier
};

struct LanguesProfile {
    static void reflect(vexa::Fields<LanguesProfile>& f);

    std::string LanguesAbout;  // a designer's note
    Lanuges SelectLangues = Lanuges::English0;
    std::vector<TxtProfile> txts;
};

// The tables kept in their own file, so every scene shares one set.
class LanguesTables : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<LanguesTables>& f);

    std::vector<LanguesProfile> Profile;
};

class LanguesSystem : public Component {
public:
    static void reflect(vexa::Fields<LanguesSystem>& f);

    // The most recently created table; every reader goes through it.
    static LanguesSystem* instance;

    Lanuges LanugesSelect = Lanuges::English;
    std::vector<LanguesProfile> Profile;
    // Fills Profile when the scene leaves it empty.
    std::shared_ptr<LanguesTables> languesTables;
    // Takes the language from "lng" when created (scenes outside the career screens, which map it on start).
    bool readStoredLanguage = false;

    void awake() override;
    void onDestroy() override;

    // The text in the selected language. A missing language or identifier falls back to English,
    // then to the identifier itself, and the log names what is missing once.
    std::string getText(int id);

private:
    const TxtProfile* find(Lanuges language, int id) const;
    const LanguesProfile* profile(Lanuges language) const;
    void reportMissing(Lanuges language, int id);

    std::set<std::pair<int, int>> reported_;  // (language, id); id -1 for a whole language
};

// Sets `l` from the stored language code: "en", "de", "kr", "tr" in that order; any other code leaves it.
void mapStoredLanguage(const std::string& code, Lanuges& l);

} // namespace vexa_game
