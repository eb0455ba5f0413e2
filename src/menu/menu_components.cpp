/*
 * Ties each menu component class to the text name by which scene files refer to it, all in the one
 * global registry. The call has to come before a scene that uses these components is loaded. A new
 * menu component needs its header included above and its own entry in the function.
 */
#include "menu/menu_components.h"

#include "menu/audio_manager.h"
#include "menu/car_selection.h"
#include "menu/click_sounds.h"
#include "menu/ctr_panel.h"
#include "menu/init_page.h"
#include "menu/load_a_scene.h"
#include "menu/loading.h"
#include "menu/loading_bar.h"
#include "menu/main_menu.h"
#include "menu/main_menu_init.h"
#include "menu/main_menu_manage_chooses.h"
#include "menu/manage_audio.h"
#include "menu/menu_manager.h"
#include "menu/menu_page_focus.h"
#include "menu/obj_grow.h"
#include "menu/obj_ref_main_menu.h"
#include "menu/obj_stamp.h"
#include "menu/obj_translate.h"
#include "menu/quality_selector.h"
#include "menu/rotate.h"
#include "menu/select_a_sprite.h"
#include "menu/simple_rotation.h"
#include "menu/simple_scale.h"
#include "menu/switch.h"
#include "menu/toggle_sound_manager.h"
#include "menu/track_picture_image.h"
#include "menu/track_selection.h"
#include "menu/ui_buttons.h"
#include "menu/vexa_button_tasks.h"

namespace vexa_game {

void registerMenuComponents() {
    // The reference matters: the entries must go into the shared registry itself, not into a local
    // copy.
    auto& r = vexa::ComponentRegistry::global();
    // The text is what scene files are matched against, so it must stay the same even if the C++
    // class is renamed. The type argument alone ties the name to a class; for example, "Switch"
    // creates a Switch whatever header it comes from.
    r.add<Menu_Manager>("Menu_Manager");
    r.add<ManageAudio>("ManageAudio");
    r.add<objStamp>("objStamp");
    r.add<objGrow>("objGrow");
    r.add<objTranslate>("objTranslate");
    r.add<Rotate>("Rotate");
    r.add<SimpleRotation>("SimpleRotation");
    r.add<SimpleScale>("SimpleScale");
    r.add<SelectASprite>("SelectASprite");
    r.add<QualitySelector>("QualitySelector");
    r.add<CtrPanel>("CtrPanel");
    r.add<ToggleSoundManager>("ToggleSoundManager");
    r.add<Switch>("Switch");
    r.add<TrackPictureImage>("TrackPictureImage");
    r.add<CarSelection>("CarSelection");
    r.add<LoadAScene>("LoadAScene");
    r.add<Loading>("Loading");
    r.add<LoadingBar>("LoadingBar");
    r.add<objRef_MainMenu>("objRef_MainMenu");
    r.add<AudioManager>("AudioManager");
    r.add<InitPage>("InitPage");
    r.add<MainMenuInit>("MainMenuInit");
    r.add<MainMenuManageChooses>("MainMenuManageChooses");
    r.add<MainMenu>("MainMenu");
    r.add<UIButtons>("UIButtons");
    r.add<Vexa_ButtonTasks>("Vexa_ButtonTasks");
    r.add<TrackSelection>("TrackSelection");
    r.add<MenuPageFocus>("MenuPageFocus");
    r.add<ClickSounds>("ClickSounds");
}

} // namespace vexa_game
