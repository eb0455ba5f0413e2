// The race-wide pause, the pause panel, the touch pause button and the touch controls after it.
#include <gtest/gtest.h>

#include "menu/menu_manager.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "race/game_pause.h"
#include "race/mobile_init_after_pause.h"
#include "race/pause_manager.h"
#include "race/pause_mobile.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

// Checks how a race is stopped and resumed, from the flags of its single parts up to the pages and
// touch controls around it. This snapshot copies each part's pause flag, so one helper can fill it
// and another can compare it with a single expected value. The tests build a scene, run a frame so
// that its components start, then call the pause methods directly. Most of those calls toggle, so
// the state before a call decides the result.
struct PausedParts {
    bool countdown, manager, lapCounter, camP1, camP2;
    std::vector<bool> cars, ais;
};

// Needs a built scene whose roster entries all hold a car with a CarAI, since both are
// dereferenced without a check.
PausedParts flags(RaceScene& s) {
    PausedParts p{s.countdown->b_Pause, s.manager->b_Pause, s.lapCounter->b_Pause, s.camP1->b_Pause,
                  s.camP2->b_Pause, {}, {}};
    for (CarController* car : s.roster()) {
        p.cars.push_back(car->b_Pause);
        p.ais.push_back(car->getComponent<CarAI>()->b_Pause);
    }
    return p;
}

void expectAll(const PausedParts& p, bool paused) {
    EXPECT_EQ(p.countdown, paused);
    EXPECT_EQ(p.manager, paused);
    EXPECT_EQ(p.lapCounter, paused);
    EXPECT_EQ(p.camP1, paused);
    EXPECT_EQ(p.camP2, paused);
    for (bool b : p.cars) EXPECT_EQ(b, paused);
    for (bool b : p.ais) EXPECT_EQ(b, paused);
}

TEST(PauseManager, EachCallTogglesEveryPartOfTheRace) {
    RaceScene s;
    // Two players are needed to bring in the second camera, which the scene creates inactive. The
    // assertion below confirms it is on before its flag is compared.
    s.settings(kGameMode_Arcade, 2);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    auto& pause = s.e.createObject("PauseManager").addComponent<PauseManager>();
    s.build();
    s.frames(1);
    ASSERT_TRUE(s.camP2->gameObject().activeSelf());
    expectAll(flags(s), false);
    pause.PauseGame();
    expectAll(flags(s), true);
    pause.PauseGame();
    expectAll(flags(s), false);
}

TEST(PauseManager, SkipsMissingParts) {
    RaceScene s;
    // The scene is never built, so there is no manager, countdown, lap counter or camera to find.
    // Together with a tagged car that has no controller, the test passes if the call simply
    // returns.
    auto& pause = s.e.createObject("PauseManager").addComponent<PauseManager>();
    GameObject& loneCar = s.e.createObject("Car");
    loneCar.tag = "Car";  // no car component
    s.frames(1);
    pause.PauseGame();
    SUCCEED();
}

TEST(PauseManager, ParticleEffectsFreezeAndThoseThatWereStoppedPlay) {
    RaceScene s;
    auto& pause = s.e.createObject("PauseManager").addComponent<PauseManager>();
    auto effect = [&](const char* name, bool playing) -> ParticleSystem& {
        GameObject& o = s.e.createObject(name);
        o.tag = "ParticleSystem";
        auto& p = o.addComponent<ParticleSystem>();  // plays on awake
        // Stopped before the first frame, so this effect enters the pause without having run.
        if (!playing) p.stop();
        return p;
    };
    ParticleSystem& dust = effect("Dust", true);
    ParticleSystem& flames = effect("Flames", false);
    // Two frames are 0.56 s, time for the running effect to emit the particles that are counted
    // next.
    s.frames(2);
    const int dustParticles = dust.particleCount();
    ASSERT_GT(dustParticles, 0);

    pause.PauseGame();
    EXPECT_TRUE(dust.isPaused());
    EXPECT_TRUE(flames.isPlaying()) << "an effect stopped when the pause began starts playing";
    s.frames(2);
    EXPECT_EQ(dust.particleCount(), dustParticles) << "a frozen effect holds its particles";

    // The second call flips both effects again, so the one that was stopped at first ends up
    // paused, not stopped.
    pause.PauseGame();
    EXPECT_TRUE(dust.isPlaying());
    // No frame has run since the resume, so an equal count shows that the particles were kept and
    // not cleared.
    EXPECT_EQ(dust.particleCount(), dustParticles) << "resumed where it stopped, not restarted";
    EXPECT_TRUE(flames.isPaused());
}

TEST(GamePause, StopsTheGameClockBehindThePanel) {
    RaceScene s;
    GameObject& panelObject = s.e.createObject("Canvas_Pause");
    panelObject.setActive(false);
    auto& click = s.e.createObject("Click").addComponent<AudioSource>();
    // Without this the source would play by itself, and the check on the click would pass whatever
    // the pause did.
    click.playOnAwake = false;
    click.clip = s.audio.clip("click");
    // The component sits on an object of its own, so hiding the panel does not switch off the
    // component that has to bring it back.
    auto& panel = s.e.createObject("PausePanel").addComponent<Game_Pause>();
    panel.Canvar_Pause = &panelObject;
    panel.Sound_Click = &click;
    s.frames(1);
    panel.PauseGame();
    EXPECT_FLOAT_EQ(s.e.time().timeScale, 0);
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_TRUE(click.isPlaying());
    panel.ResumeGame();
    EXPECT_FLOAT_EQ(s.e.time().timeScale, 1);
    EXPECT_FALSE(panelObject.activeSelf());
}

// A page switcher with 16 pages, page 5 shown.
Menu_Manager& pages(RaceScene& s) {
    // The canvas stays under construction until its page list is filled, so the switcher never
    // starts with missing pages. Sixteen are needed because the online pause opens index 15.
    GameObject& canvas = s.e.createObjectUnderConstruction("Canvas_MainMenu", s.e.activeScene());
    auto& menu = canvas.addComponent<Menu_Manager>();
    for (int i = 0; i < 16; ++i) {
        GameObject& page = s.e.createObjectUnderConstruction("Page" + std::to_string(i), s.e.activeScene());
        page.transform().setParent(&canvas.transform(), false);
        menu.List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
        page.setActive(i == 5);
    }
    s.e.finishConstruction(canvas);
    return menu;
}

TEST(PauseMobile, OpensThePausePageAndPausesTheRace) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.e.addModule(std::make_unique<UiSystem>(1280, 720));
    auto& pauseManager = s.e.createObject("PauseManager").addComponent<PauseManager>();
    (void)pauseManager;
    GameObject& es = s.e.createObject("EventSystem");
    auto& events = es.addComponent<EventSystem>();
    auto& module = es.addComponent<StandaloneInputModule>();
    // A value other than "Submit" makes it visible that opening the page sets the name.
    module.submitButton = "Other";
    Menu_Manager& menu = pages(s);
    GameObject& sound = s.e.createObject("btn_Sound");
    // Page 0 starts hidden, so the button to be selected only becomes active once the pause page
    // is shown.
    sound.transform().setParent(&menu.List_GroupCanvas[0]->transform(), false);
    sound.addComponent<Button>();
    auto& button = s.e.createObject("PauseButton").addComponent<PauseMobile>();
    button.canvas_MainMenu = &menu;
    s.build();
    s.frames(1);
    button.DisplayUIPauseMenu();
    EXPECT_EQ(events.currentSelectedGameObject(), &sound);
    EXPECT_EQ(module.submitButton, "Submit");
    EXPECT_EQ(menu.CurrentPage, 0);
    EXPECT_TRUE(menu.List_GroupCanvas[0]->gameObject().activeSelf());
    EXPECT_FALSE(menu.List_GroupCanvas[5]->gameObject().activeSelf());
    // The test never assigns this field, so the component must have found the event system itself.
    EXPECT_EQ(button.eventSystem, s.e.find("EventSystem"));
    EXPECT_TRUE(s.manager->b_Pause);
    EXPECT_TRUE(s.roster()[0]->b_Pause);
}

TEST(PauseMobile, OnlineOnlyOpensTheOnlinePage) {
    RaceScene s;
    s.settings(kGameMode_OnlineMultiPlayer, 1);
    s.inventorySlots({{"Car0"}});
    s.e.createObject("PauseManager").addComponent<PauseManager>();
    Menu_Manager& menu = pages(s);
    auto& button = s.e.createObject("PauseButton").addComponent<PauseMobile>();
    button.canvas_MainMenu = &menu;
    s.build();
    s.frames(1);
    button.DisplayUIPauseMenu();
    // Online the race goes on behind the page: the manager and countdown flags must stay clear
    // although a PauseManager is in the scene.
    EXPECT_EQ(menu.CurrentPage, 15);
    EXPECT_FALSE(s.manager->b_Pause);
    EXPECT_FALSE(s.countdown->b_Pause);
}

TEST(RaceIsFinished, FinishPageThenResultsAfterTwoSecondsOfUnpausedPlay) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    Menu_Manager& menu = pages(s);
    GameObject& touch = s.e.createObject("Canvas_MobileButtons");
    // The references are set in the callback because it runs before the manager's construction is
    // finished.
    s.build([&](Game_Manager& m) {
        m.canvas_MainMenu = &menu;
        m.canvasMobileInputs = &touch;
    });
    s.frames(1);
    s.manager->RaceIsFinished();
    EXPECT_FALSE(touch.activeSelf());
    EXPECT_EQ(menu.CurrentPage, 10);
    s.frames(4);  // 1.4 s: the call itself counted the frame it came in
    s.manager->Pause();
    // Twenty frames are 5.6 s, well past the 2 s wait, so a timer that ran on during the pause
    // would have changed the page.
    s.frames(20);
    EXPECT_EQ(menu.CurrentPage, 10) << "the wait stops while paused";
    s.manager->Pause();
    // Counting the call's own frame, 8 frames of 0.28 s make 2.24 s, while 7 made only 1.96 s. The
    // results page follows one frame after the wait is over.
    s.frames(3);  // 2 s reached
    EXPECT_EQ(menu.CurrentPage, 10);
    s.frames(1);
    EXPECT_EQ(menu.CurrentPage, 6);
}

TEST(MobileInitAfterPause, BringsBackOnlyControlsThatWereShown) {
    for (bool shownAtStart : {true, false}) {
        RaceScene s;
        GameObject& canvas = s.e.createObject("Canvas_MobileButtons");
        canvas.setActive(shownAtStart);
        auto& restore = s.e.createObject("Restore").addComponent<MobileInitAfterPause>();
        restore.MobileInputCanvas = &canvas;
        // The component notes at its start whether the controls are shown, so the canvas must have
        // its state before this frame and may be hidden only afterwards.
        s.frames(1);
        EXPECT_EQ(restore.b_MobileInputActivated, shownAtStart);
        canvas.setActive(false);  // hidden behind the pause menu
        // Both runs hide the canvas first, so its state now depends on the noted flag alone: shown
        // again if it was shown at the start, still hidden if not.
        restore.ActivateMobileInput();
        EXPECT_EQ(canvas.activeSelf(), shownAtStart);
    }
}

} // namespace
} // namespace race_test
