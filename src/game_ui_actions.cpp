// Each action is registered under the component's scene-file name and its operation's name.
#include "game_ui_actions.h"

#include "championship/championship_m.h"
#include "championship/menu_transition.h"
#include "championship/v2_championship.h"
#include "input/setup_inputs.h"
#include "input/update_car_setting_in_ui.h"
#include "menu/audio_manager.h"
#include "menu/car_selection.h"
#include "menu/click_sounds.h"
#include "menu/ctr_panel.h"
#include "menu/load_a_scene.h"
#include "menu/loading.h"
#include "menu/main_menu_manage_chooses.h"
#include "menu/manage_audio.h"
#include "menu/menu_manager.h"
#include "menu/obj_stamp.h"
#include "menu/quality_selector.h"
#include "menu/select_a_sprite.h"
#include "menu/switch.h"
#include "menu/toggle_sound_manager.h"
#include "menu/track_selection.h"
#include "menu/ui_buttons.h"
#include "platform/assets/asset_store.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_system.h"
#include "race/game_pause.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "race/mobile_init_after_pause.h"
#include "race/pause_manager.h"
#include "race/pause_menu_buttons.h"
#include "race/pause_mobile.h"
#include "race/time_result.h"
#include "race/track/track_builder.h"

namespace vexa_game {

namespace {

using Args = vexa::UiCallArgs;

// An operation without arguments.
template <class T> void addPlain(vexa::UiActions& a, const char* component, const char* method, void (T::*op)()) {
    // The member pointer is captured by value, so the stored action stays valid after this helper
    // returns. Arguments given in the scene file are dropped. Since T is named at each call, a
    // method inherited from a base class also converts to the expected pointer type; a const
    // method, or one with parameters, even defaulted ones, does not fit and needs its own lambda.
    a.add<T>(component, method, std::function<void(T&, const Args&)>([op](T& t, const Args&) { (t.*op)(); }));
}

// The number comes from the wired event through asInt and is handed on unchecked, so each
// operation has to cope with any value that a scene file may hold.
template <class T> void addInt(vexa::UiActions& a, const char* component, const char* method, void (T::*op)(int)) {
    a.add<T>(component, method,
             std::function<void(T&, const Args&)>([op](T& t, const Args& x) { (t.*op)(x.asInt()); }));
}

// The two strings are what scene files refer to, while the member pointer is checked by the
// compiler. Renaming a method in C++ therefore breaks the build here, but changing a string
// compiles and leaves existing wiring without its action.
void addMenuActions(vexa::UiActions& a) {
    addInt<Menu_Manager>(a, "Menu_Manager", "GoToOtherPageWithHisNumber", &Menu_Manager::GoToOtherPageWithHisNumber);
    addPlain<ManageAudio>(a, "ManageAudio", "audioFadeIn", &ManageAudio::audioFadeIn);
    addPlain<ManageAudio>(a, "ManageAudio", "audioFadeOut", &ManageAudio::audioFadeOut);
    // Both sound operations take a number, but they are separate entries, so a widget's wiring
    // decides which of the two runs.
    addInt<ManageAudio>(a, "ManageAudio", "PlayASound", &ManageAudio::PlayASound);
    addInt<ManageAudio>(a, "ManageAudio", "PlayASoundFromAudioSource", &ManageAudio::PlayASoundFromAudioSource);
    addPlain<objStamp>(a, "objStamp", "AP_LogoAnimation", &objStamp::AP_LogoAnimation);
    addPlain<SelectASprite>(a, "SelectASprite", "F_Sprite_ON", &SelectASprite::F_Sprite_ON);
    addPlain<SelectASprite>(a, "SelectASprite", "F_Sprite_OFF", &SelectASprite::F_Sprite_OFF);
    // Quality and resolution each take a number, while ValidateResolution takes none: it can work
    // only with what the component already holds.
    addInt<QualitySelector>(a, "QualitySelector", "ChooseQualitySettings", &QualitySelector::ChooseQualitySettings);
    addInt<QualitySelector>(a, "QualitySelector", "ChooseResolution", &QualitySelector::ChooseResolution);
    addPlain<QualitySelector>(a, "QualitySelector", "ValidateResolution", &QualitySelector::ValidateResolution);
    addPlain<CtrPanel>(a, "CtrPanel", "Click_Prev", &CtrPanel::Click_Prev);
    addPlain<CtrPanel>(a, "CtrPanel", "Click_Next", &CtrPanel::Click_Next);
    // No helper covers float arguments, so the conversion is written out. The lambda receives the
    // component at call time and captures nothing.
    a.add<AudioManager>("AudioManager", "ChangeGlobalVolume",
                        std::function<void(AudioManager&, const Args&)>(
                            [](AudioManager& m, const Args& x) { m.ChangeGlobalVolume(x.asFloat()); }));
    // Same pattern for a bool: the wired value is passed on as the argument, so this operation is
    // told a state, unlike the argument-free GamePadMuteUnMuteSound below.
    a.add<AudioManager>("AudioManager", "MuteUnmuteAudio",
                        std::function<void(AudioManager&, const Args&)>(
                            [](AudioManager& m, const Args& x) { m.MuteUnmuteAudio(x.asBool()); }));
    addPlain<ToggleSoundManager>(a, "ToggleSoundManager", "GamePadMuteUnMuteSound",
                                 &ToggleSoundManager::GamePadMuteUnMuteSound);
    addPlain<Switch>(a, "Switch", "OnClickSwitchButton", &Switch::OnClickSwitchButton);
    // The car operations take a number from the widget, whereas the entry from the track selection
    // takes none, which is why the two initialisers use different helpers.
    addInt<CarSelection>(a, "CarSelection", "initCarSelection", &CarSelection::initCarSelection);
    addPlain<CarSelection>(a, "CarSelection", "initCarSelectionFromTrackSelection",
                           &CarSelection::initCarSelectionFromTrackSelection);
    addInt<CarSelection>(a, "CarSelection", "lastCar", &CarSelection::lastCar);
    addInt<CarSelection>(a, "CarSelection", "NextCar", &CarSelection::NextCar);
    // Calling through a lambda lets the text convert to the parameter type of the method; a member
    // pointer passed to addText would need exactly a const std::string& parameter. addText is also
    // defined only after this function.
    a.add<LoadAScene>("LoadAScene", "Vexa_LoadAScene", std::function<void(LoadAScene&, const Args&)>(
                                                          [](LoadAScene& l, const Args& x) { l.Vexa_LoadAScene(x.asText()); }));
    // Scenes can be asked for by text or by number. The two operations have separate names because
    // an action is looked up by name, not by argument type.
    addInt<LoadAScene>(a, "LoadAScene", "LoadASceneWithThisNumber", &LoadAScene::LoadASceneWithThisNumber);
    addPlain<LoadAScene>(a, "LoadAScene", "ReloadAScene", &LoadAScene::ReloadAScene);
    addInt<LoadAScene>(a, "LoadAScene", "Vexa_LoadMenuScene", &LoadAScene::Vexa_LoadMenuScene);
    addInt<Loading>(a, "Loading", "LoadLevel", &Loading::LoadLevel);
    addPlain<TrackSelection>(a, "TrackSelection", "BackFromTrackSelection", &TrackSelection::BackFromTrackSelection);
    addPlain<TrackSelection>(a, "TrackSelection", "Vexa_ActivateMoreThan4Cars",
                             &TrackSelection::Vexa_ActivateMoreThan4Cars);
}

template <class T>
void addText(vexa::UiActions& a, const char* component, const char* method, void (T::*op)(const std::string&)) {
    // The text is bound to a const reference for the length of the call only, so an operation that
    // needs it later has to copy it.
    a.add<T>(component, method,
             std::function<void(T&, const Args&)>([op](T& t, const Args& x) { (t.*op)(x.asText()); }));
}

// The alias M only shortens the member pointers; the registered component name is still spelled
// out in full on each line.
void addMainMenuActions(vexa::UiActions& a) {
    using M = MainMenuManageChooses;
    addText<M>(a, "MainMenuManageChooses", "Choose_Solo_Or_Multi", &M::Choose_Solo_Or_Multi);
    addText<M>(a, "MainMenuManageChooses", "Choose_GameMode", &M::Choose_GameMode);
    // Here the registered name differs from the method: scene files say E_Load_LCD and loadScene
    // runs. Bringing the string in line with the method would cut off scenes that use the old
    // name.
    addText<M>(a, "MainMenuManageChooses", "E_Load_LCD", &M::loadScene);
    addPlain<M>(a, "MainMenuManageChooses", "Vexa_PressButtonChampionship", &M::Vexa_PressButtonChampionship);
    addPlain<M>(a, "MainMenuManageChooses", "Vexa_PressButtonArcadeTrial", &M::Vexa_PressButtonArcadeTrial);
    addPlain<M>(a, "MainMenuManageChooses", "Vexa_PressButtonBackFromChampionship",
                &M::Vexa_PressButtonBackFromChampionship);
    addPlain<M>(a, "MainMenuManageChooses", "Vexa_PressButtonBackFromArcadeTrial",
                &M::Vexa_PressButtonBackFromArcadeTrial);
    addPlain<M>(a, "MainMenuManageChooses", "Vexa_PressButtonOnlineMultiplayer",
                &M::Vexa_PressButtonOnlineMultiplayer);
    // These buttons pass nothing from the widget, so whatever an operation depends on has to come
    // from the component or the rest of the game.
    addPlain<UIButtons>(a, "UIButtons", "LastScene", &UIButtons::LastScene);
    addPlain<UIButtons>(a, "UIButtons", "NextScene", &UIButtons::NextScene);
    addPlain<UIButtons>(a, "UIButtons", "LoadASceneWhenPlayIsPressed_MainMenu",
                        &UIButtons::LoadASceneWhenPlayIsPressed_MainMenu);
    addPlain<UIButtons>(a, "UIButtons", "Unlock_A_Lock", &UIButtons::Unlock_A_Lock);
    addPlain<UIButtons>(a, "UIButtons", "chooseDifficulty", &UIButtons::chooseDifficulty);
    addPlain<UIButtons>(a, "UIButtons", "F_QuitGame", &UIButtons::F_QuitGame);
    addPlain<UIButtons>(a, "UIButtons", "UIButtonUpdateLeaderboardSystem", &UIButtons::UIButtonUpdateLeaderboardSystem);
    addPlain<UIButtons>(a, "UIButtons", "ShowRewardedAd", &UIButtons::ShowRewardedAd);
    addPlain<UIButtons>(a, "UIButtons", "F_Reward", &UIButtons::F_Reward);
    addPlain<ClickSounds>(a, "ClickSounds", "Click", &ClickSounds::Click);
}

// Two components offer PauseGame. They do not clash, because the component name is part of each
// registration; a wired event has to name the intended one.
void addRaceActions(vexa::UiActions& a) {
    addPlain<PauseManager>(a, "PauseManager", "PauseGame", &PauseManager::PauseGame);
    addPlain<Game_Pause>(a, "Game_Pause", "PauseGame", &Game_Pause::PauseGame);
    addPlain<Game_Pause>(a, "Game_Pause", "ResumeGame", &Game_Pause::ResumeGame);
    addPlain<PauseMobile>(a, "PauseMobile", "DisplayUIPauseMenu", &PauseMobile::DisplayUIPauseMenu);
    addPlain<MobileInitAfterPause>(a, "MobileInitAfterPause", "ActivateMobileInput",
                                   &MobileInitAfterPause::ActivateMobileInput);
    addPlain<PauseMenuButtons>(a, "PauseMenuButtons", "Resume", &PauseMenuButtons::Resume);
    addPlain<PauseMenuButtons>(a, "PauseMenuButtons", "Close", &PauseMenuButtons::Close);
    addPlain<PauseMenuButtons>(a, "PauseMenuButtons", "Restart", &PauseMenuButtons::Restart);
    addPlain<PauseMenuButtons>(a, "PauseMenuButtons", "MainMenu", &PauseMenuButtons::MainMenu);
    addPlain<LapCounter>(a, "LapCounter", "Key", &LapCounter::Key);
    // TimeResult and MenuTransition both register Vexa_RestartChampionship and
    // Vexa_LoadNextChampionshipTrack, so a change to one of these names has to be made for the
    // right component.
    addPlain<TimeResult>(a, "TimeResult", "Vexa_NextTrackOrRestartChampionship",
                         &TimeResult::Vexa_NextTrackOrRestartChampionship);
    addPlain<TimeResult>(a, "TimeResult", "Vexa_RestartChampionship", &TimeResult::Vexa_RestartChampionship);
    addPlain<TimeResult>(a, "TimeResult", "Vexa_LoadNextChampionshipTrack", &TimeResult::Vexa_LoadNextChampionshipTrack);
    // Letter entry is split into argument-free steps: the widgets only say which step to take, and
    // the letter itself is not part of the call.
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "Display_Next_Letter", &LeaderboardSystem::Display_Next_Letter);
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "Display_Last_Letter", &LeaderboardSystem::Display_Last_Letter);
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "AddLetter", &LeaderboardSystem::AddLetter);
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "SupprLetter", &LeaderboardSystem::SupprLetter);
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "Validate", &LeaderboardSystem::Validate);
    addPlain<LeaderboardSystem>(a, "LeaderboardSystem", "UpdateLeaderboard", &LeaderboardSystem::UpdateLeaderboard);
    addPlain<UpdateCarSettingInUI>(a, "UpdateCarSettingInUI", "updateAllCarInputsWhenExitInputMenu",
                                   &UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu);
}

void addInputActions(vexa::UiActions& a) {
    // The bool from the event is passed straight through, so one operation serves both directions
    // and a toggle can be wired to it.
    a.add<SetupInputs>("SetupInputs", "EnableDisabled_SetupInput",
                       std::function<void(SetupInputs&, const Args&)>(
                           [](SetupInputs& s, const Args& x) { s.EnableDisabled_SetupInput(x.asBool()); }));
    addPlain<SetupInputs>(a, "SetupInputs", "InitWhenButtonInputsIsPressed", &SetupInputs::InitWhenButtonInputsIsPressed);
    addInt<SetupInputs>(a, "SetupInputs", "ControllerType", &SetupInputs::ControllerType);
    addPlain<SetupInputs>(a, "SetupInputs", "DefaultInputsParameters", &SetupInputs::DefaultInputsParameters);
    addPlain<SetupInputs>(a, "SetupInputs", "StopAllInputRoutines", &SetupInputs::StopAllInputRoutines);
}

// For v2_Championship the scroll operations need no argument, since the component keeps its window
// start itself.
void addChampionshipActions(vexa::UiActions& a) {
    addPlain<v2_Championship>(a, "v2_Championship", "NextChamp", &v2_Championship::NextChamp);
    addPlain<v2_Championship>(a, "v2_Championship", "LastChamp", &v2_Championship::LastChamp);
    // The wired number is a slot from 0 to 2, not a championship index; the component adds its
    // window start. With the window at 2, slot 1 selects championship 3.
    addInt<v2_Championship>(a, "v2_Championship", "SelectANewChampionship", &v2_Championship::SelectANewChampionship);
    addPlain<v2_Championship>(a, "v2_Championship", "Vexa_LoadFirstChampionshipTrack",
                              &v2_Championship::Vexa_LoadFirstChampionshipTrack);
    // Only stores the slot that Vexa_SelectLastChampionship will focus later. A number outside the
    // slot list does no harm there: the lookup gives null and the focus stays where it is.
    addInt<v2_Championship>(a, "v2_Championship", "Vexa_RememberChampionship",
                            &v2_Championship::Vexa_RememberChampionship);
    addPlain<v2_Championship>(a, "v2_Championship", "Vexa_SelectLastChampionship",
                              &v2_Championship::Vexa_SelectLastChampionship);
    // Only sets the value, 0 for the next track or 1 for a restart; the call itself loads nothing.
    addInt<MenuTransition>(a, "MenuTransition", "Vexa_Change_whichButtonIsPressed",
                           &MenuTransition::Vexa_Change_whichButtonIsPressed);
    addPlain<MenuTransition>(a, "MenuTransition", "Vexa_RestartChampionship", &MenuTransition::Vexa_RestartChampionship);
    addPlain<MenuTransition>(a, "MenuTransition", "Vexa_LoadNextChampionshipTrack",
                             &MenuTransition::Vexa_LoadNextChampionshipTrack);
    addPlain<championshipM>(a, "championshipM", "Vexa_Init_Championship", &championshipM::Vexa_Init_Championship);
    // The same manager operation can also be reached through Vexa_LoadFirstChampionshipTrack
    // above, which finds the manager first; wiring it directly needs the manager as the event's
    // target.
    addPlain<championshipM>(a, "championshipM", "Vexa_LoadASceneWhenPlayIsPressed_MainMenu",
                            &championshipM::Vexa_LoadASceneWhenPlayIsPressed_MainMenu);
}

} // namespace

// No component appears in more than one group, so the groups do not depend on their order. A new
// group has to be called here to reach the widgets.
void addGameUiActions(vexa::UiActions& actions) {
    addMenuActions(actions);
    addMainMenuActions(actions);
    addRaceActions(actions);
    addInputActions(actions);
    addChampionshipActions(actions);
}

// A module that is absent is skipped without a message, so an engine with assets but no UI gets
// just the track generator. Nothing is retried later: both modules have to be in the engine before
// this call.
void prepareGameEngine(vexa::Engine& engine) {
    if (auto* assets = engine.findModule<vexa::AssetStore>()) addTrackGenerator(*assets);
    // The actions go into the table of this engine's UI system, so a second engine needs its own
    // call, unlike the component registration, which is done once per process.
    if (auto* ui = engine.findModule<vexa::UiSystem>()) addGameUiActions(ui->actions());
}

} // namespace vexa_game
