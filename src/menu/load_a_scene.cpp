/*
 * Turns each menu request into a routine that starts a background load, by scene name or by build
 * index.
 */
#include "menu/load_a_scene.h"

#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "state/scene_names.h"

namespace vexa_game {


void LoadAScene::reflect(vexa::Fields<LoadAScene>&) {}

void LoadAScene::Vexa_LoadAScene(const std::string& scenName) { startRoutine("E_Load_LCD", E_Load_LCD(scenName)); }

void LoadAScene::ReloadAScene() { startRoutine("E_Load_LCD", E_Load_LCD(engine().scenes().activeSceneName())); }

void LoadAScene::LoadASceneWithThisNumber(int value) {
    startRoutine("E_Load_LCD_With_Int", E_Load_LCD_With_Int(value));
}

void LoadAScene::Vexa_LoadMenuScene(int loadingScreen) {
    // The loading page is optional: without the canvas or its page manager the menu is loaded all
    // the same.
    if (GameObject* canvas = engine().find(kObject_Canvas_MainMenu))
        if (auto* pages = canvas->getComponent<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(loadingScreen);
    startRoutine("E_Load_LCD", E_Load_LCD(std::string(kScene_Menu)));
}

// The name is taken by value so that the routine owns its copy.
vexa::Routine LoadAScene::E_Load_LCD(std::string value) {
    // Activation is allowed from the start: the scene replaces this one once it is ready.
    engine().scenes().loadSceneAsync(value);
    // Without this statement the function would not be a coroutine.
    co_return;
}

vexa::Routine LoadAScene::E_Load_LCD_With_Int(int value) {
    // Two frame ends pass before the load begins.
    co_await vexa::endOfFrame();
    co_await vexa::endOfFrame();
    engine().scenes().loadSceneAsync(value);
}

} // namespace vexa_game
