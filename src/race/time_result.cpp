/*
 * Turns the race's live results into the rows of the board, then turns the same rows into
 * championship standings. On each update, cars that LapCounter reports as finished get a row, with
 * PositionCounter holding the next place to fill. Every new row also adds one entry to listScore,
 * listPoints and listCarPosition, so one index means the same car in the three lists. Leaving the
 * page fills in the missing rows and hands points and slots to the championship manager, and Part2
 * then rewrites the existing rows from the sorted lists it is given. start() must have run before
 * Part2, which uses the navigation helper made there.
 */
#include "race/time_result.h"

#include "championship/championship_unlock.h"

#include <cmath>

#include <fmt/format.h>

#include "car/car_controller.h"
#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "championship/championship_points.h"
#include "championship/championship_unlock.h"
#include "menu/obj_stamp.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_system.h"
#include "race/championship_link.h"
#include "race/lap_counter.h"
#include "race/update_sprite_scale.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr float kRowHeight = 40;  // reference pixels per row of the content's height
}

// listScore, TimeIsCalulated and changeBtnNavigation are not bound here: they are working state
// that the code fills at run time.
void TimeResult::reflect(vexa::Fields<TimeResult>& f) {
    f("lapCounter", &TimeResult::lapCounter)("useCarName", &TimeResult::useCarName)(
        "stringForPlayerText", &TimeResult::stringForPlayerText)("stringForCPUText", &TimeResult::stringForCPUText)(
        "objScoreContent", &TimeResult::objScoreContent)("objScore", &TimeResult::objScore)(
        "PositionCounter", &TimeResult::PositionCounter)("b_btn_NextTrack", &TimeResult::b_btn_NextTrack)(
        "objNextPage", &TimeResult::objNextPage)("objNextTrack", &TimeResult::objNextTrack)(
        "objRestartChampionship", &TimeResult::objRestartChampionship)("txt_ScreenTitle", &TimeResult::txt_ScreenTitle)(
        "s_NewTitleGlobalresult", &TimeResult::s_NewTitleGlobalresult)(
        "s_NewTitleFinalResult", &TimeResult::s_NewTitleFinalResult)("objTxt_Time", &TimeResult::objTxt_Time)(
        "listPoints", &TimeResult::listPoints)("listCarPosition", &TimeResult::listCarPosition)(
        "grp_Medal", &TimeResult::grp_Medal)("objStamp_01", &TimeResult::objStamp_01)(
        "objStamp_02", &TimeResult::objStamp_02)("objStamp_03", &TimeResult::objStamp_03)(
        "updateSpriteScale", &TimeResult::updateSpriteScale)("fadeSpeed", &TimeResult::fadeSpeed)(
        "btn_MainMenu", &TimeResult::btn_MainMenu)("btn_NextPage", &TimeResult::btn_NextPage)(
        "btn_NextTrack", &TimeResult::btn_NextTrack)("btn_RestartChampionship", &TimeResult::btn_RestartChampionship);
}

void TimeResult::start() {
    // Vexa_NextTrackOrRestartChampionship refuses to go on until this stamp's animation has ended.
    launch(objStamp_01);
    // Part2 uses this pointer without a null test, so it has to exist before the page can turn.
    changeBtnNavigation = std::make_unique<Vexa_ChangeButtonNavigation>();
    select(btn_NextPage);
}

void TimeResult::update() {
    // The search repeats each frame until the start line object carries a LapCounter; one that is
    // already assigned is kept.
    if (!lapCounter)
        if (GameObject* o = engine().find(kObject_StartLine_lapCounter)) lapCounter = o->getComponent<LapCounter>();
    // Once the page has turned, no more rows may come from here, because the remaining ones were
    // added in one go and the board may already show standings.
    if (!b_btn_NextTrack && lapCounter) addFinishedRows();
    fadeSounds();
}

// Rows strictly in finishing order: a finished car waits until every car ahead has its row.
void TimeResult::addFinishedRows() {
    const size_t n = lapCounter->raceFinished.size();
    // A change in the number of cars, as on the first frame with a roster, clears the marks and
    // resizes the content. Eight cars give a height of 8 * 40 = 320.
    if (TimeIsCalulated.size() != n) {
        TimeIsCalulated.assign(n, false);
        if (objScoreContent) objScoreContent->sizeDelta = {0, kRowHeight * static_cast<float>(n)};
    }
    // Passes until one adds nothing, so cars already through behind a new row come at once.
    for (bool added = true; added;) {
        // Say slot 0 finished second and slot 3 first, both since the last frame. Pass one skips
        // slot 0, as PositionCounter is 1, and adds slot 3; pass two adds slot 0 as place 2; pass
        // three adds nothing and ends the loop.
        added = false;
        for (size_t i = 0; i < n && i < lapCounter->carPosition.size(); ++i)
            if (lapCounter->raceFinished[i] && !TimeIsCalulated[i] && lapCounter->carPosition[i] == PositionCounter) {
                Vexa_InstantiateScorePrefab(static_cast<int>(i));
                added = true;
            }
    }
}

void TimeResult::fadeSounds() {
    if (!lapCounter) return;
    // Steps are scaled by the frame time, so the fade does not depend on the frame rate. Engines
    // settle at 0.1 rather than silence: from 0.5 at the default fadeSpeed of 0.1 that takes four
    // seconds. Skid and impact sounds drop to 0 at a full unit of volume per second.
    const float dt = time().deltaTime;
    for (CarController* car : lapCounter->carController) {
        if (!car) continue;
        if (car->audio_) car->audio_->volume = vexa::mathf::moveTowards(car->audio_->volume, 0.1f, fadeSpeed * dt);
        if (car->objSkid_Sound) car->objSkid_Sound->volume = vexa::mathf::moveTowards(car->objSkid_Sound->volume, 0, dt);
        if (car->obj_CarImpact_Sound)
            car->obj_CarImpact_Sound->volume = vexa::mathf::moveTowards(car->obj_CarImpact_Sound->volume, 0, dt);
    }
}

// Digits are cut off, not rounded, and a colon stands before the milliseconds. 62.5 gives minutes
// 1, seconds 2 and millis 500, so "1:02:500"; 5.25 has no minutes and gives "05:250".
std::string TimeResult::F_Timer(float value) {
    const int minutes = static_cast<int>(std::floor(value / 60.f));
    const int seconds = static_cast<int>(std::floor(std::fmod(value, 60.f)));
    const int millis = static_cast<int>(std::floor(std::fmod(value * 1000.f, 1000.f)));
    if (minutes == 0) return fmt::format("{:02}:{:03}", seconds, millis);
    return fmt::format("{}:{:02}:{:03}", minutes, seconds, millis);
}

void TimeResult::PlayerName(int value, vexa::Text* objNameTxt) const {
    // A slot outside the roster leaves the text as it was.
    if (!objNameTxt || !lapCounter || value < 0 || value >= static_cast<int>(lapCounter->carController.size())) return;
    const CarController* car = lapCounter->carController[static_cast<size_t>(value)];
    // A car numbered 2 counts as a human's only while b_AutoAcceleration is off; otherwise it is
    // labelled like the computer's cars. An empty roster entry ends in the CPU label, numbered
    // from 1, so slot 3 shows 4.
    if (car && car->playerNumber == 1) objNameTxt->text = stringForPlayerText + "1";
    else if (car && car->playerNumber == 2 && !car->b_AutoAcceleration) objNameTxt->text = stringForPlayerText + "2";
    else if (car && useCarName) objNameTxt->text = car->gameObject().name;
    else objNameTxt->text = stringForCPUText + " " + std::to_string(value + 1);
}

// The index is the child's place in the row template. It gives null for a missing child or one
// without a Text, so a template with fewer columns works as long as callers test the result.
vexa::Text* TimeResult::rowText(const GameObject& row, size_t child) const {
    const auto& children = row.transform().children();
    return child < children.size() ? children[child]->gameObject().getComponent<vexa::Text>() : nullptr;
}

int TimeResult::carCount() const { return lapCounter ? static_cast<int>(lapCounter->carController.size()) : 0; }

// The argument is the roster slot; the place comes from PositionCounter, so callers must add cars
// in order of place.
void TimeResult::Vexa_InstantiateScorePrefab(int value) {
    const auto i = static_cast<size_t>(value);
    // Marked before the early return below, so that addFinishedRows stops picking this car even
    // when there is no row template.
    if (i < TimeIsCalulated.size()) TimeIsCalulated[i] = true;
    if (!objScore || !lapCounter) return;
    GameObject& row = vexa::instantiate(*objScore, objScoreContent ? &objScoreContent->transform() : nullptr);
    row.setActive(true);
    // Points depend on the place and the size of the roster, and are worked out in every game
    // mode; the mode decides further down whether the row shows them.
    const int points = championshipPoints(carCount(), PositionCounter);
    if (vexa::Text* t = rowText(row, 0)) t->text = std::to_string(PositionCounter);
    PlayerName(value, rowText(row, 1));
    // A slot without a recorded time shows as "00:000".
    if (vexa::Text* t = rowText(row, 2)) t->text = F_Timer(i < lapCounter->carTime.size() ? lapCounter->carTime[i] : 0);
    row.name = std::to_string(PositionCounter);
    // These three must grow together: Vexa_CalculateResult receives slots and points as parallel
    // lists, and Part2 walks the rows by the same index.
    listScore.push_back(&row);
    listPoints.push_back(points);
    listCarPosition.push_back(value);
    if (prefsOf(*this).getString(std::string(kWhich_GameMode)) == kGameMode_Championship)
        if (vexa::Text* t = rowText(row, 3)) t->text = "+" + std::to_string(points);
    markRow(row, PositionCounter, value);
    // Raised last, because the text, points, name and colours above all use the place of this row.
    PositionCounter += 1;
}

// Uses the same test for a human as PlayerName, so label and colour agree when a row is added.
bool TimeResult::isHuman(int slot) const {
    if (!lapCounter || slot < 0 || slot >= carCount()) return false;
    const CarController* car = lapCounter->carController[static_cast<size_t>(slot)];
    return car && (car->playerNumber == 1 || (car->playerNumber == 2 && !car->b_AutoAcceleration));
}

// The podium colours on places 1 to 3 and the human players' labels in the primary colour, by
// the style roles of the row's texts (rows without them keep their look).
void TimeResult::markRow(const GameObject& row, int place, int slot) const {
    static const char* const podium[] = {"podium1", "podium2", "podium3"};
    // A row without that text, or whose text has no StyleRole, is left alone.
    const auto restyle = [&](size_t child, const char* role) {
        vexa::Text* t = rowText(row, child);
        auto* s = t ? t->gameObject().getComponent<vexa::StyleRole>() : nullptr;
        if (!s) return;
        s->textColor = role;
        s->apply();
    };
    // Place 2 takes podium[1], place 4 the plain "text" role. The plain role is set outright
    // because Part2 marks the same rows again for other cars, and a highlight from the race order
    // must not stay behind.
    restyle(0, place >= 1 && place <= 3 ? podium[place - 1] : "text");
    restyle(1, isHuman(slot) ? "primary" : "text");
}

void TimeResult::Vexa_NextTrackOrRestartChampionship() {
    // A press during the animation changes nothing, so the button can simply be pressed again.
    if (objStamp_01 && !objStamp_01->Vexa_CheckIfAnimationEnded()) return;
    if (!lapCounter) return;
    b_btn_NextTrack = true;
    // From here each car counts as finished, including those still on the road; their current
    // carPosition becomes their result.
    lapCounter->raceFinished.assign(lapCounter->raceFinished.size(), true);
    const int n = carCount();
    // Carries on after the last row: with 5 rows and 8 cars, p runs from 6 to 8. The mark is
    // tested too, so a car that already has a row does not get a second one.
    for (int p = static_cast<int>(listScore.size()) + 1; p <= n; ++p)
        for (size_t s = 0; s < lapCounter->carPosition.size(); ++s)
            if (lapCounter->carPosition[s] == p && (s >= TimeIsCalulated.size() || !TimeIsCalulated[s]))
                Vexa_InstantiateScorePrefab(static_cast<int>(s));
    if (championshipM* m = findChampionshipManager(engine())) m->Vexa_CalculateResult(listCarPosition, listPoints);
}

// carName holds roster slots in standings order, and carPoints the points at the same index.
void TimeResult::Vexa_NextTrackOrRestartChampionship_Part2(std::vector<int> carName, std::vector<int> carPoints) {
    if (objNextPage) objNextPage->setActive(false);
    b_btn_NextTrack = true;
    championshipM* m = findChampionshipManager(engine());
    const _Championship* champ = m ? m->currentChampionship() : nullptr;
    const int tracks = champ ? static_cast<int>(champ->scenesName.size()) : 0;
    // The index counts from 0. With 4 tracks, index 2 moves on to 3 and shows the next-track page,
    // while index 3 takes the other branch and ends at 4. Without a manager the final page is
    // shown as well.
    if (m && m->currentTrackInTheList < tracks - 1) {
        if (objNextTrack) objNextTrack->setActive(true);
        m->currentTrackInTheList += 1;
        if (txt_ScreenTitle) txt_ScreenTitle->text = s_NewTitleGlobalresult;
        launch(objStamp_02);
        if (updateSpriteScale) updateSpriteScale->Vexa_UpdateNextTrackSprite();
        select(btn_NextTrack);
        changeBtnNavigation->Vexa_NewButtonNavigation(btn_MainMenu, btn_NextTrack, "Right");
    } else {
        if (objRestartChampionship) objRestartChampionship->setActive(true);
        if (m) m->currentTrackInTheList += 1;
        if (txt_ScreenTitle) txt_ScreenTitle->text = s_NewTitleFinalResult;
        launch(objStamp_03);
        if (updateSpriteScale) updateSpriteScale->Vexa_UpdateTrackSprite();
        select(btn_MainMenu);
        changeBtnNavigation->Vexa_NewButtonNavigation(btn_MainMenu, btn_RestartChampionship, "Right");
    }
    if (objTxt_Time) objTxt_Time->setActive(false);

    const int players = prefsOf(*this).getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    // No rows are created here: row j is reused for place j + 1, and the shorter of the two lists
    // sets the end.
    for (size_t j = 0; j < listScore.size() && j < carName.size(); ++j) {
        const GameObject& row = *listScore[j];
        const int s = carName[j];
        if (vexa::Text* t = rowText(row, 0)) t->text = std::to_string(j + 1);
        if (vexa::Text* t = rowText(row, 1)) {
            const CarController* car = lapCounter && s >= 0 && s < carCount() ? lapCounter->carController[static_cast<size_t>(s)] : nullptr;
            // Here the label goes by slot and the stored number of players: slot 0 is player 1,
            // and slot 1 is player 2 when two play.
            if (s == 0 && (players == 1 || players == 2)) t->text = stringForPlayerText + "1";
            else if (s == 1 && players == 2) t->text = stringForPlayerText + "2";
            else if (useCarName && car) t->text = car->gameObject().name;
            else t->text = stringForCPUText + " " + std::to_string(s + 1);
        }
        // The time belongs to the race just driven, not to the standings, so its column is hidden.
        if (vexa::Text* t = rowText(row, 2)) t->gameObject().setActive(false);
        markRow(row, static_cast<int>(j) + 1, s);
        // Overwrites the "+" figure of this race with the points from the standings.
        if (vexa::Text* t = rowText(row, 3); t && j < carPoints.size()) t->text = std::to_string(carPoints[j]);
    }
    Vexa_checkIfNewChampionshipNeedToBeUnlocked(carName, carPoints);
}

void TimeResult::Vexa_checkIfNewChampionshipNeedToBeUnlocked(const std::vector<int>& carName, const std::vector<int>&) {
    championshipM* m = findChampionshipManager(engine());
    if (!m) {
        print("No more Championship not Available");
        return;
    }
    const int players = prefsOf(*this).getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    // The medal appears only when this very check reports an unlock; other outcomes leave it as it
    // is.
    if (checkChampionshipUnlock(*m, carName, players) == ChampionshipUnlock::Unlocked && grp_Medal)
        grp_Medal->setActive(true);
}

void TimeResult::Vexa_RestartChampionship() {
    if (championshipM* m = findChampionshipManager(engine())) m->Vexa_Init_Championship();
}

// Part2 has already moved currentTrackInTheList on, so the index is not touched here.
void TimeResult::Vexa_LoadNextChampionshipTrack() {
    if (championshipM* m = findChampionshipManager(engine())) m->Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
}

// The object is switched on before its animation starts, so a stamp may wait inactive in the
// scene. A stamp that is not assigned is skipped.
void TimeResult::launch(objStamp* stamp) {
    if (!stamp) return;
    stamp->gameObject().setActive(true);
    stamp->AP_LogoAnimation();
}

// Gives keyboard and gamepad input a button to start from. Without an event system or a button,
// the current selection stays.
void TimeResult::select(vexa::Button* button) {
    GameObject* o = engine().find(kObject_EventSystem);
    auto* events = o ? o->getComponent<vexa::EventSystem>() : nullptr;
    if (events && button) events->setSelectedGameObject(&button->gameObject());
}

} // namespace vexa_game
