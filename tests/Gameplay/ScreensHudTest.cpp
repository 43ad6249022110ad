// The HUD, objective and pause screens as shipped: the read-outs the hub feeds (ammunition, kills,
// zoom, health), the touch controls' down and up events with the pressed object, the pause event
// with its interstitial one real second later, the objective screen's texts from its record and
// its start button, and the pause screen's three buttons.
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/GamePlayUIManager.h"
#include "Gameplay/ObjectiveScreen.h"
#include "Gameplay/PauseScrene.h"
#include "Menus/Session/Constants.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/UI/Image.h"
#include "ScreensFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ScreensTesting::ScreensFixture;
using SingleSceneTemplate::Constants;

// The tests drive the screens either by calling the HUD's methods directly or by sending pointer
// presses and keys through the fixture and running frames. Results are read back from texts,
// images and active flags, from the count of ad requests, or from locals filled by handlers on the
// screens' static events. Those handlers capture the locals by reference, so each ScopedConnection
// is declared after the locals it fills and is destroyed before them. A second fixture loads the
// gameplay scene, where the game's own manager rather than a test handler reacts to the start
// button and the player's hits.
class ScreensHudTest : public ScreensFixture {
protected:
    // Points into the loaded scene, which owns the component. It must not be used once a test has
    // destroyed /Hud.
    GamePlayUIManager* hud = nullptr;
    void SetUp() override {
        // The base loads the scene and runs one frame, so it has to come before any lookup by
        // path.
        ScreensFixture::SetUp();
        hud = Get<GamePlayUIManager>("/Hud");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use hud
        // without a null check.
        ASSERT_NE(hud, nullptr);
    }
};

TEST_F(ScreensHudTest, TheTemplateWiresEveryReadOut) {
    // Get records a failure of its own when the path or component is missing, so two null pointers
    // cannot pass as a match.
    EXPECT_EQ(hud->clipText.Get(), Get<Text>("/Hud/AmmoPanel/Count"));
    EXPECT_EQ(hud->killCountText.Get(), Get<Text>("/Hud/KillsPanel/Count"));
    EXPECT_EQ(hud->zoomFactorText.Get(), Get<Text>("/Hud/ZoomPanel/Factor"));
    EXPECT_EQ(hud->_sliderController.Get(),
              Get<QuillCustomeSlider::SliderController>("/Hud/ZoomSliderHolder/ZoomSlider"));
    EXPECT_EQ(hud->healthBarFiller.Get(), Get<Image>("/Hud/HealthBar/Filler"));
    EXPECT_EQ(hud->timer.Get(), Object("/Hud/TimerDisplay"));
    // Overlays and the countdown start hidden: the hub shows them.
    for (const auto& overlay : {hud->bloodImage, hud->mirrorImage, hud->timer}) {
        // Stops the test before the next line dereferences a null overlay.
        ASSERT_NE(overlay.Get(), nullptr);
        EXPECT_FALSE(overlay->activeSelf()) << overlay->name();
    }
}

TEST_F(ScreensHudTest, TheAmmunitionPanelShowsTheRifleTakenIntoTheLevel) {
    Image* icon = Get<Image>("/Hud/AmmoPanel/Icon");
    // The order matters: 6 comes right after 5 and so expects Rifle5 to remain. Placed after 3, it
    // would have to expect Rifle3.
    const std::pair<int, const char*> cases[] = {
        {3, "Icon/Rifle3"}, {5, "Icon/Rifle5"}, {6, "Icon/Rifle5"}, {1, "Icon/Rifle1"}};
    for (const auto& [weapon, sprite] : cases) {
        SessionManager::currentSelectedGunIndex = weapon;  // 6 has no picture: the last one stays
        // The HUD is already active, so it is switched off first to make the next Show a real
        // activation. The icon is checked only after that.
        Show("/Hud", false);
        Show("/Hud");
        EXPECT_EQ(icon->sprite, sprite) << weapon;
    }
}

TEST_F(ScreensHudTest, UpdateTextSetsOnlyTheReadOutItsExactKeyNames) {
    struct Case {
        const char* key;
        const char* ammo;
        const char* kills;
        const char* zoom;
    };
    const Case cases[] = {
        {"Ammo", "Ammo!", "k", "z"},
        {"Kills", "a", "Kills!", "z"},
        {"ZoomFactor", "a", "k", "ZoomFactor!"},
        {"ammo", "a", "k", "z"},  // another case is another key
        {"KILLS", "a", "k", "z"},
        {"Zoom", "a", "k", "z"},
        {"", "a", "k", "z"},
    };
    for (const Case& c : cases) {
        // All three texts are reset for each key, so nothing left by an earlier row can satisfy a
        // later one.
        hud->clipText->text = "a";
        hud->killCountText->text = "k";
        hud->zoomFactorText->text = "z";
        // The value is the key plus "!", so a write to the wrong read-out shows which key caused
        // it. For "Zoom" a looser match would leave "Zoom!" in a text that must still read "z".
        hud->UpdateText(c.key, std::string(c.key) + "!");
        EXPECT_EQ(hud->clipText->text, c.ammo) << c.key;
        EXPECT_EQ(hud->killCountText->text, c.kills) << c.key;
        EXPECT_EQ(hud->zoomFactorText->text, c.zoom) << c.key;
    }
}

TEST_F(ScreensHudTest, BulletsShowLeftOverMagazineAndHealthFillsItsBar) {
    // The first argument ends up after the slash and the second before it: (10, 0) reads "0/10"
    // and (5, 3) reads "3/5". Unequal values make swapped arguments visible.
    hud->updateRemainingBullets(10, 0);
    EXPECT_EQ(TextAt("/Hud/AmmoPanel/Count"), "0/10");
    hud->updateRemainingBullets(5, 3);
    EXPECT_EQ(TextAt("/Hud/AmmoPanel/Count"), "3/5");

    Image* filler = Get<Image>("/Hud/HealthBar/Filler");
    hud->UpdateHealthFiller(0.35f);
    EXPECT_FLOAT_EQ(filler->fillAmount, 0.35f);
    hud->UpdateHealthFiller(-20);  // a killing blow leaves an empty bar, not a negative one
    EXPECT_FLOAT_EQ(filler->fillAmount, 0);
}

TEST_F(ScreensHudTest, TouchControlsReportDownAndUpWithTheirOwnObject) {
    // One list takes both events, so the final comparison checks their order as well as their
    // number.
    std::vector<std::string> heard;
    ScopedConnection down(GamePlayUIManager::OnButtonDown, GamePlayUIManager::OnButtonDown.Add([&](GameObject* obj) {
        heard.push_back("down " + (obj ? obj->tag() : "<none>"));
    }));
    ScopedConnection up(GamePlayUIManager::OnButtonUp, GamePlayUIManager::OnButtonUp.Add([&](GameObject* obj) {
        heard.push_back("up " + (obj ? obj->tag() : "<none>"));
    }));

    for (const char* control : {"/Hud/FireButton", "/Hud/ReloadButton", "/Hud/ZoomButton"}) {
        Down(control);
        Frames(3);  // held: the down is reported once
        Up(control);
        Frames(1);
    }
    // Three controls with one down and one up each give six entries. A down repeated during the
    // held frames would add another and fail the comparison.
    EXPECT_EQ(heard, (std::vector<std::string>{"down FireButton", "up FireButton", "down ReloadButton",
                                               "up ReloadButton", "down ZoomButton", "up ZoomButton"}));
}

TEST_F(ScreensHudTest, PauseIsRaisedAtOnceAndTheInterstitialFollowsOneRealSecondLater) {
    int pauses = 0;
    // The hub stops the game and hides the HUD at once, as it does on this event.
    ScopedConnection pause(GamePlayUIManager::OnPauseBtnEvent, GamePlayUIManager::OnPauseBtnEvent.Add([&] {
        ++pauses;
        // With the scale at 0, a delay counted in game time would never end, so the request below
        // can only come from a real-time wait. The scale is left at 0 here, and the next fixture
        // sets it back to 1 before building its engine.
        Time::SetTimeScale(0);
        // The HUD that received the tap is inactive during the wait, so the pending request must
        // outlive its deactivation.
        Show("/Hud", false);
    }));

    Tap("/Hud/PauseButton");
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(Requests("interstitial", 2), 0);
    // 0.95 s is 57 frames of 1/60 s, just short of the second. The 0.1 s run below adds 6, for 63
    // frames or 1.05 s, so the request has to fall between the two checks.
    Run(0.95);
    EXPECT_EQ(Requests("interstitial", 2), 0);
    Run(0.1);
    EXPECT_EQ(Requests("interstitial", 2), 1);
    // Another 120 frames show that the request is made once and does not repeat.
    Run(2);
    EXPECT_EQ(Requests("interstitial", 2), 1);
    EXPECT_EQ(pauses, 1);
}

TEST_F(ScreensHudTest, TheBackKeyPausesWhileTheHudShows) {
    int pauses = 0;
    ScopedConnection pause(GamePlayUIManager::OnPauseBtnEvent, GamePlayUIManager::OnPauseBtnEvent.Add([&] {
        ++pauses;
        // Hiding the HUD here sets up the second half of the test, where the same key must have no
        // effect.
        Show("/Hud", false);
    }));
    // The key stays down for 6 frames and then up for 6, so the second Hold is a fresh press and
    // not a continuation of the first.
    Platform::TouchControls::Current().Hold("Back");
    Run(0.1);
    Platform::TouchControls::Current().Release("Back");
    Run(0.1);
    EXPECT_EQ(pauses, 1) << "held for several frames, it pauses once";
    Platform::TouchControls::Current().Hold("Back");
    Run(0.1);
    Platform::TouchControls::Current().Release("Back");
    EXPECT_EQ(pauses, 1) << "a hidden HUD takes no back key";
}

TEST_F(ScreensHudTest, PauseWithNoListenerStillAsksForTheInterstitial) {
    // Nothing in this test connects to OnPauseBtnEvent, so the call must get past raising an event
    // without listeners and still start the wait.
    hud->pauseButtonAction();
    Run(1.05);
    EXPECT_EQ(Requests("interstitial", 2), 1);
}

TEST_F(ScreensHudTest, LeavingTheSceneWithinTheSecondDropsThePauseInterstitial) {
    hud->pauseButtonAction();
    Run(0.5);
    // The HUD goes 30 frames into the wait. The following 60 bring the total to 1.5 s, well past
    // the moment the request would have been made.
    Destroy(Object("/Hud"));  // home or restart from the pause screen loads another scene
    Run(1);
    EXPECT_EQ(Requests("interstitial", 2), 0);
}

TEST_F(ScreensHudTest, TheObjectiveScreenShowsItsRecordAndItsStartButtonRaisesTheClick) {
    auto* objective = Get<ObjectiveScreen>("/ObjectiveScreen");
    ObjectiveScreenModel model;
    model.objectiveTxt = "Hunt the lone boar by the river.";
    model.coins = 150;
    model.rewardXP = 40;
    // The coins and XP checked below are this model's 150 and 40, while the objective line is
    // expected to differ from objectiveTxt.
    objective->dataModel(model);
    // This has to run before the tap: the handler expects a banner request for placement 6, and
    // the last checks dereference BannerViewNormal.
    AdsUtility::initBannerObjects();
    std::vector<GameObject*> clicked;
    ScopedConnection click(ObjectiveScreen::onOBJbuttonclick,
                           ObjectiveScreen::onOBJbuttonclick.Add([&](GameObject* btn) {
                               clicked.push_back(btn);
                               // The banner has moved to its gameplay placement before play starts.
                               EXPECT_EQ(Requests("banner", 6), 1);
                           }));

    Show("/ObjectiveScreen");
    Run(0.5);  // the panel grows in
    EXPECT_EQ(TextAt("/ObjectiveScreen/Panel/Objective"), "Kill all animals before they escape.");
    EXPECT_EQ(TextAt("/ObjectiveScreen/Panel/Rewards/Coins/Amount"), "150");
    EXPECT_EQ(TextAt("/ObjectiveScreen/Panel/Rewards/XP/Amount"), "40");

    Tap("/ObjectiveScreen/Panel/StartButton/Label");  // the label passes its tap to the button
    // Must be fatal, because the lines below index clicked[0].
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], Object("/ObjectiveScreen/Panel/StartButton"));
    EXPECT_TRUE(clicked[0]->CompareTag(Constants::TAG_BTN_OBJECTIVE_START));
    EXPECT_TRUE(AdsUtility::BannerViewNormal->shown());
    EXPECT_EQ(AdsUtility::BannerViewNormal->placement(), 6);
}

TEST_F(ScreensHudTest, TheObjectiveScreenRefillsItsTextsEachTimeItOpens) {
    auto* objective = Get<ObjectiveScreen>("/ObjectiveScreen");
    ObjectiveScreenModel model;
    model.coins = 100;
    objective->dataModel(model);
    Show("/ObjectiveScreen");
    // The screen is closed before the new model arrives, so the next Show is a new opening.
    Show("/ObjectiveScreen", false);
    model.coins = 250;
    objective->dataModel(model);
    EXPECT_EQ(TextAt("/ObjectiveScreen/Panel/Rewards/Coins/Amount"), "100");  // set when it opens, not before
    Show("/ObjectiveScreen");
    EXPECT_EQ(TextAt("/ObjectiveScreen/Panel/Rewards/Coins/Amount"), "250");
}

TEST_F(ScreensHudTest, WithoutBannerViewsTheStartButtonStillStartsPlay) {
    int clicks = 0;
    ScopedConnection click(ObjectiveScreen::onOBJbuttonclick,
                           ObjectiveScreen::onOBJbuttonclick.Add([&](GameObject*) { ++clicks; }));
    Show("/ObjectiveScreen");
    Run(0.5);
    Tap("/ObjectiveScreen/Panel/StartButton");
    EXPECT_EQ(clicks, 1);
    // initBannerObjects is not called in this test. The fixture clears the log at its start, so
    // the single message belongs to this tap.
    EXPECT_EQ(Log::CountContaining("Banner Object is Null"), 1u);
}

TEST_F(ScreensHudTest, ThePauseScreenSlidesInWhilePausedAndReportsEachButtonByItsTag) {
    Time::SetTimeScale(0);
    std::vector<std::string> tags;
    ScopedConnection click(PauseScrene::onPausebuttonclick, PauseScrene::onPausebuttonclick.Add([&](GameObject* btn) {
        tags.push_back(btn ? btn->tag() : "<none>");
    }));
    // The text is set while the screen is still closed and read again at the end, so neither
    // opening the screen nor its buttons may overwrite it.
    Get<PauseScrene>("/PauseScreen")->gpText->SetText("Kill the two deer by the rocks.");
    Show("/PauseScreen");
    Run(0.6);  // real time: the slide runs although the game stands still

    for (const char* button : {"ResumeButton", "RestartButton", "HomeButton"}) {
        // The tap point is taken from the button's rectangle at this moment, so the slide should
        // be over by now. The 0.6 s above gives it 36 frames.
        Tap(std::string("/PauseScreen/Panel/") + button);
        Frames(1);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{std::string(Constants::TAG_BTN_PAUSE_RESUME),
                                              std::string(Constants::TAG_BTN_PAUSE_RESTART),
                                              std::string(Constants::TAG_BTN_PAUSE_HOME)}));
    EXPECT_EQ(TextAt("/PauseScreen/Panel/Objective"), "Kill the two deer by the rocks.");
}

// In the gameplay scene the hub feeds the health bar from the player's hits.
class ScreensInPlayTest : public ScreensFixture {
protected:
    // The base calls this from SetUp, not from its constructor, so the override takes effect and
    // this scene is the one loaded.
    const char* SceneName() const override { return "GamePlayScene"; }
};

TEST_F(ScreensInPlayTest, TheHealthBarFollowsThePlayersHitsAndTheBloodShowsAtZero) {
    // The objective screen is already open in this scene, so it is tapped without a Show. The HUD
    // must be active two frames later.
    Tap("/ObjectiveScreen/Panel/StartButton");
    Frames(2);
    ASSERT_TRUE(Object("/Hud")->activeInHierarchy());
    ASSERT_NE(GamePlayManager::instance, nullptr);
    PlayerController* player = GamePlayManager::instance->playerControllerScript.Get();
    ASSERT_NE(player, nullptr);
    Image* filler = Get<Image>("/Hud/HealthBar/Filler");
    GameObject* blood = Object("/Hud/BloodImage");
    // Starts from full health so that the fractions are exact: a hit of a quarter of the maximum
    // leaves 0.75 on the bar.
    player->hitPoints = player->maximumHitPoints;

    player->ApplyDamage(player->maximumHitPoints * 0.25f);
    EXPECT_NEAR(filler->fillAmount, 0.75f, 1e-4f);
    EXPECT_FALSE(blood->activeSelf());
    // Three quarters are left and a full maximum is taken, so the hit overshoots by a quarter. The
    // bar must still stop at 0.
    player->ApplyDamage(player->maximumHitPoints);
    EXPECT_FLOAT_EQ(filler->fillAmount, 0);
    EXPECT_TRUE(blood->activeSelf());
}

} // namespace
