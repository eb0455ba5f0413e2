// Language tables. A table without the asked text is a configuration fault: the player sees English
// (or the identifier) and the log says what is missing, once per language and text.
#include "settings/langues_system.h"

#include <array>

#include "platform/assets/field_traits.h"
#include "state/pref_keys.h"

namespace vexa_game {

LanguesSystem* LanguesSystem::instance = nullptr;

// The array order must follow the enum's values. A value outside it, such as 7, gives "Lanuges 7";
// a negative one becomes a huge index and takes the same path.
std::string languesName(Lanuges l) {
    static constexpr std::array<const char*, 5> kNames = {"English0", "Turkish", "English", "Kurdish", "Deutsch"};
    const auto i = static_cast<size_t>(l);
    return i < kNames.size() ? kNames[i] : "Lanuges " + std::to_string(static_cast<int>(l));
}

void TxtProfile::reflect(vexa::Fields<TxtProfile>& f) { f("txt", &TxtProfile::txt)("id", &TxtProfile::id); }

void LanguesProfile::reflect(vexa::Fields<LanguesProfile>& f) {
    f("LanguesAbout", &LanguesProfile::LanguesAbout)("SelectLangues", &LanguesProfile::SelectLangues)(
        "txts", &LanguesProfile::txts);
}

void LanguesTables::reflect(vexa::Fields<LanguesTables>& f) { f("Profile", &LanguesTables::Profile); }

void LanguesSystem::reflect(vexa::Fields<LanguesSystem>& f) {
    f("LanugesSelect", &LanguesSystem::LanugesSelect)("Profile", &LanguesSystem::Profile)(
        "languesTables", &LanguesSystem::languesTables)("readStoredLanguage", &LanguesSystem::readStoredLanguage);
}

void mapStoredLanguage(const std::string& code, Lanuges& l) {
    if (code == "en") l = Lanuges::English;
    else if (code == "de") l = Lanuges::Deutsch;
    else if (code == "kr") l = Lanuges::Kurdish;
    else if (code == "tr") l = Lanuges::Turkish;
}

void LanguesSystem::awake() {
    // Texts set in the scene win over the shared tables, which are taken whole or not at all,
    // never merged.
    if (Profile.empty() && languesTables) Profile = languesTables->Profile;
    if (readStoredLanguage)
        mapStoredLanguage(prefsOf(*this).getString(std::string(kLng), std::string(kLng_Default)), LanugesSelect);
    instance = this;
}

void LanguesSystem::onDestroy() {
    // Another system may have woken since and taken over instance; its pointer must survive this
    // one's destruction.
    if (instance == this) instance = nullptr;
}

const LanguesProfile* LanguesSystem::profile(Lanuges language) const {
    for (const LanguesProfile& p : Profile)
        if (p.SelectLangues == language) return &p;
    return nullptr;
}

// Null means either that the language has no profile or that its profile lacks the id;
// reportMissing tells the two apart. With duplicates the first match wins.
const TxtProfile* LanguesSystem::find(Lanuges language, int id) const {
    if (const LanguesProfile* p = profile(language))
        for (const TxtProfile& t : p->txts)
            if (t.id == id) return &t;
    return nullptr;
}

void LanguesSystem::reportMissing(Lanuges language, int id) {
    const bool noProfile = profile(language) == nullptr;
    // A missing language is keyed with -1 whatever the id, so asking for texts 5 and 9 in it logs
    // one line. insert reports false for a pair already present.
    if (!reported_.insert({static_cast<int>(language), noProfile ? -1 : id}).second) return;
    if (noProfile)
        warn("LanguesSystem: no texts for the language " + languesName(language) + "; English is shown");
    else
        warn("LanguesSystem: no text " + std::to_string(id) + " in " + languesName(language) + "; English is shown");
}

std::string LanguesSystem::getText(int id) {
    if (const TxtProfile* t = find(LanugesSelect, id)) return t->txt;
    reportMissing(LanugesSelect, id);
    // The selected language was searched above, so it is skipped here; English goes before
    // English0.
    for (Lanuges english : {Lanuges::English, Lanuges::English0}) {
        if (english == LanugesSelect) continue;
        if (const TxtProfile* t = find(english, id)) return t->txt;
    }
    // With English selected, the first report has already covered this id. With Deutsch selected
    // and text 12 in none of the tables, both languages are reported and the player sees "12".
    if (LanugesSelect != Lanuges::English) reportMissing(Lanuges::English, id);
    return std::to_string(id);
}

} // namespace vexa_game
