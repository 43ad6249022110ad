// The menu scene's flow: screens by number with their header and footer, locked and open level
// cards, the recommended-weapon check, the interstitial breaks around the store, the rate prompt's
// rhythm, the back key's latch, and the backdrop tour behind the main menu.
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelInfo.h"
#include "Gameplay/LiveEnemiesController.h"
#include "Menus/AboutUS.h"
#include "Menus/GameManager.h"
#include "Menus/LevelSelection.h"
#include "Menus/MainMenu.h"
#include "Menus/ModeSelection.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Store.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using namespace SingleSceneTemplate;

// Builds the menu's object tree in code, wires it into a GameManager, and drives it as a player
// would: a test sets SessionManager's static fields, then calls ShowScreen, LevelClicked or
// ShowAd, and reads the outcome from activeSelf flags. The tree stays inactive until Open, so
// preferences and session fields set before that call are in place when the menu comes up. Time
// passes only through RunFrame, in steps of a sixtieth of a second. A second, smaller fixture sets
// up just a camera, a cover image and a list of viewpoints for the moving backdrop.
constexpr double frameStep = 1.0 / 60.0;

/// An asset root whose loading scene is a single marker object, so a started level is visible
/// without running the real loading scene.
Engine::Options OptionsWithMarkerLoadingScene(const TestSupport::TempFolder& folder) {
    folder.Write("scenes/LoadingScene.json", R"({"objects": [{"name": "LoadingMarker"}]})");
    Engine::Options options;
    options.assetRoot = folder.root.string();
    return options;
}

// The order of Child calls under one parent gives the index GetChild sees later. Locked and
// ShownChild depend on that order, so a new child belongs after the existing ones.
GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* child = GameObject::Create(name);
    child->transform().SetParent(&parent->transform(), false);
    child->SetActive(active);
    return child;
}

/// A menu with two chapters of four level cards each, the four screens, the header and footer
/// containers and the dialogs, wired as the menu scene wires them.
class MenuFlowTest : public ::testing::Test {
protected:
    TestSupport::TempFolder assets;
    Engine engine{OptionsWithMarkerLoadingScene(assets)};
    GameObject* root = GameObject::Create("Menu");
    GameManager* manager = nullptr;
    MainMenu* mainMenu = nullptr;
    LevelSelection* levels = nullptr;
    Store* store = nullptr;
    AboutUS* about = nullptr;
    GameObject* header = nullptr;
    GameObject* footer = nullptr;
    GameObject* levelLocked = nullptr;
    GameObject* recommendedGun = nullptr;
    GameObject* exitDialog = nullptr;
    GameObject* rateUs = nullptr;
    GameObject* overlay = nullptr;
    Ref<GameObject> overlayHandle;
    GameObject* modes = nullptr;
    std::vector<ChapterScript*> chapters;

    void SetUp() override {
        Preferences::DeleteAll();
        SessionManager::SetInitialValues();
        root->SetActive(false);
        header = Child(root, "Header");
        footer = Child(root, "Footer");
        for (int k = 0; k < 4; ++k) {
            Child(header, "Header" + std::to_string(k));
            Child(footer, "Footer" + std::to_string(k));
        }
        levelLocked = Child(root, "LevelLocked", false);
        recommendedGun = Child(root, "RecommendedGun", false);
        exitDialog = Child(root, "ExitDialogue", false);
        overlay = Child(root, "DummyLoading", false);
        overlayHandle = overlay;
        modes = Child(root, "ModeSelection", false);
        modes->AddComponent<ModeSelection>();

        GameObject* mainObject = Child(root, "MainMenu");
        mainMenu = mainObject->AddComponent<MainMenu>();
        rateUs = Child(mainObject, "RateUs", false);
        mainMenu->rateUs = rateUs;

        GameObject* aboutObject = Child(root, "AboutUs", false);
        about = aboutObject->AddComponent<AboutUS>();
        mainMenu->aboutUs = aboutObject;

        GameObject* storeObject = Child(root, "Store", false);
        store = storeObject->AddComponent<Store>();
        for (int weapon = 0; weapon < 5; ++weapon) {
            store->_weaponsArray.push_back(Child(storeObject, "Model" + std::to_string(weapon), false));
            store->gunsCost.push_back(1000 * weapon);
        }

        GameObject* levelObject = Child(root, "LevelSelection", false);
        levels = levelObject->AddComponent<LevelSelection>();
        levels->levelLocked = levelLocked;
        levels->recommendedGun = recommendedGun;
        GameObject* pictures = Child(recommendedGun, "RecommendedWeapon");
        for (int rifle = 1; rifle <= 5; ++rifle) Child(pictures, "Rifle" + std::to_string(rifle), false);
        levels->recommendedWeapon = pictures;
        for (int chapter = 0; chapter < 2; ++chapter) {
            chapters.push_back(MakeChapter(levelObject, chapter));
            levels->chapters.push_back(chapters.back());
        }
        levels->levelsContent = chapters[0]->chapterObject;

        manager = root->AddComponent<GameManager>();
        manager->_mainMenuObj = mainMenu;
        manager->_levelSelectionObj = levels;
        manager->_storeObj = store;
        manager->_aboutUS = about;
        manager->ExitDialogue = exitDialog;
        manager->modeSelection = modes;
        manager->dummyLoading = overlay;
        manager->_screenSpecificHeader = header;
        manager->_screenSpecificFooter = footer;
    }

    /// Cards 0..3 of a chapter: a button, its number and a record recommending weapon j + 1.
    ChapterScript* MakeChapter(GameObject* parent, int number) {
        GameObject* chapterObject = Child(parent, "Chapter" + std::to_string(number));
        auto* chapter = chapterObject->AddComponent<ChapterScript>();
        // The cards sit in an inactive list below the object that carries the ChapterScript, so a
        // chapter's cards can be shown or hidden without touching the script's own object.
        GameObject* list = Child(chapterObject, "Cards", false);
        chapter->chapterObject = list;
        for (int j = 0; j < 4; ++j) {
            GameObject* card = Child(list, "Card" + std::to_string(j));
            card->AddComponent<Button>();
            Child(card, "Number");
            // Must stay the second child, after Number: Locked looks for the lock at index 1.
            Child(card, "Lock", false);
            auto* record = Child(card, "Record")->AddComponent<Level>();
            record->recommendedWeapon = j + 1;
            record->objectiveString = "Hunt " + std::to_string(j);
            auto* info = card->AddComponent<LevelInfo>();
            info->LevelNumber = j;
            info->levelData = record;
            chapter->levelArray.push_back(card);
        }
        return chapter;
    }

    void Open() {
        root->SetActive(true);
        engine.RunFrame(frameStep);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frameStep)); i < n; ++i) engine.RunFrame(frameStep);
    }
    GameObject* Card(int chapter, int level) const {
        return chapters[static_cast<std::size_t>(chapter)]->levelArray[static_cast<std::size_t>(level)].Get();
    }
    static bool Locked(GameObject* card) {
        return !card->GetComponent<Button>()->interactable && card->transform().GetChild(1)->gameObject().activeSelf();
    }
    static int ShownChild(GameObject* container) {
        int shown = -1;
        for (std::size_t i = 0; i < container->transform().childCount(); ++i)
            if (container->transform().GetChild(i)->gameObject().activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // Started: the loading overlay shows, or the loading scene has already replaced the menu (and the
    // overlay with it: it is read through a weak reference, never through the freed object).
    bool LevelStarted() const {
        if (SessionManager::loadingSceneIndex != Constants::SceneNameEnum::GamePlayScene) return false;
        const GameObject* shown = overlayHandle.Get();
        return shown ? shown->activeSelf() : SceneManager::ActiveScene()->name() == "LoadingScene";
    }
};

TEST_F(MenuFlowTest, EachScreenNumberShowsItsScreenAndItsHeaderAndFooter) {
    // The from screen is shown before the one under test, so a row also checks that the previous
    // screen is put away. The last row goes from level selection to screen 5, which shows the
    // store with header and footer 2.
    struct Case {
        int from, screen;
        bool mainMenu, levelSelection, store;
        int headerFooter;
    };
    const std::vector<Case> table = {
        {0, 0, true, false, false, 0}, {0, 1, false, true, false, 1}, {0, 2, false, false, true, 2}, {1, 5, false, false, true, 2},
    };
    Open();
    for (const Case& c : table) {
        SessionManager::screenNo = c.from;
        manager->ShowScreen();
        SessionManager::screenNo = c.screen;
        manager->ShowScreen();
        EXPECT_EQ(mainMenu->gameObject().activeSelf(), c.mainMenu) << c.screen;
        EXPECT_EQ(levels->gameObject().activeSelf(), c.levelSelection) << c.screen;
        EXPECT_EQ(store->gameObject().activeSelf(), c.store) << c.screen;
        EXPECT_EQ(ShownChild(header), c.headerFooter) << c.screen;
        EXPECT_EQ(ShownChild(footer), c.headerFooter) << c.screen;
    }
    SessionManager::screenNo = 3;
    manager->ShowScreen();
    EXPECT_TRUE(about->gameObject().activeSelf());
    EXPECT_EQ(ShownChild(header), 3);
}

TEST_F(MenuFlowTest, AFreshInstallOpensTheFirstLevelOfEveryChapterOnly) {
    Open();
    SessionManager::screenNo = 1;
    manager->ShowScreen();
    for (int chapter = 0; chapter < 2; ++chapter)
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(Locked(Card(chapter, level)), level > 0) << chapter << "/" << level;

    // The stored number is a count, kept per chapter. With 3 for chapter 1, levels 0, 1 and 2 open
    // and level 3 stays locked, while chapter 0 still has only its first level open.
    Preferences::SetInt("LevelsUnlocked1", 3);
    // The cards pick up the new count when the screen is enabled, so it is switched off and on
    // again.
    levels->gameObject().SetActive(false);
    levels->gameObject().SetActive(true);
    EXPECT_FALSE(Locked(Card(1, 2)));
    EXPECT_TRUE(Locked(Card(1, 3)));
    EXPECT_TRUE(Locked(Card(0, 1)));
}

TEST_F(MenuFlowTest, ALockedCardShowsTheLockedDialogAndChangesNothingElse) {
    Open();
    SessionManager::currentLevelNumber = 0;
    // With no stored progress only level 0 is open, so card 2 is locked. The current level has to
    // stay at 0, unlike a click on an open card, which stores its number even when a dialog holds
    // the start back.
    levels->LevelClicked(2);
    EXPECT_TRUE(levelLocked->activeSelf());
    EXPECT_EQ(SessionManager::currentLevelNumber, 0);
    EXPECT_FALSE(LevelStarted());
    levels->LevelLockedOkClicked();
    EXPECT_FALSE(levelLocked->activeSelf());
}

TEST_F(MenuFlowTest, AnOpenLevelStartsUnlessTheEquippedWeaponIsBelowItsRecommendation) {
    // Opens all four cards, so only the weapon check can hold a level back.
    Preferences::SetInt("LevelsUnlocked0", 4);
    Open();
    // Weapon numbers here count from 1. Card 2 recommends 3, and 2 is below it, so the dialog
    // opens; card 1 recommends 2, which the equipped weapon meets exactly, so the level starts.
    SessionManager::currentSelectedGunIndex = 2;

    levels->LevelClicked(2);  // recommends weapon 3
    EXPECT_TRUE(recommendedGun->activeSelf());
    for (int rifle = 1; rifle <= 5; ++rifle)
        EXPECT_EQ(levels->recommendedWeapon->transform().GetChild(static_cast<std::size_t>(rifle - 1))->gameObject().activeSelf(),
                  rifle == 3)
            << "the dialog shows rifle 3's picture only";
    EXPECT_FALSE(LevelStarted());
    // The level number and the recommended weapon are kept although nothing started, so the store
    // can be opened on that weapon next.
    EXPECT_EQ(SessionManager::currentLevelNumber, 2);
    EXPECT_EQ(manager->recommendedWeaponIndex, 3);

    recommendedGun->SetActive(false);
    levels->LevelClicked(1);  // recommends weapon 2
    EXPECT_FALSE(recommendedGun->activeSelf());
    EXPECT_TRUE(LevelStarted());
    engine.RunFrame(frameStep);
    EXPECT_EQ(SceneManager::ActiveScene()->name(), "LoadingScene");
}

TEST_F(MenuFlowTest, AStoreOpenedOnTheRecommendedWeaponStartsTheLevelWhenLeft) {
    Preferences::SetInt("LevelsUnlocked0", 4);
    Open();
    // Set by hand here; a click on an under-equipped level leaves the same field filled. Screen 5
    // turns the 1-based 4 into store index 3.
    manager->recommendedWeaponIndex = 4;
    SessionManager::screenNo = 5;
    manager->ShowScreen();
    EXPECT_TRUE(manager->isRecommendedWeapon);
    EXPECT_EQ(store->currentWeaponIndex, 3) << "weapon number 4 is the store's fourth weapon";

    manager->ShowAd(7);
    EXPECT_FALSE(manager->isRecommendedWeapon);
    EXPECT_FALSE(store->gameObject().activeSelf());
    EXPECT_TRUE(LevelStarted()) << "no interstitial break first";
    EXPECT_EQ(DriverHooks::Current().AdRequestCount("interstitial", "7"), 0);
}

TEST_F(MenuFlowTest, LeavingTheStoreRunsAnInterstitialBreakThenOffersTheModes) {
    Open();
    SessionManager::screenNo = 2;
    manager->ShowScreen();
    // Entering the store raises the overlay too. It has to be down again first, or the checks
    // below could be seeing the entry break instead of the one ShowAd begins.
    Run(4.6);  // the entry break
    ASSERT_FALSE(overlay->activeSelf());

    manager->ShowAd(3);
    EXPECT_TRUE(overlay->activeSelf());
    Run(0.3);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(modes->activeSelf());
    // Together with the 0.3 s above this makes 4.6 s, by which time the overlay is gone. The mode
    // screen must wait for that and not appear with the overlay still up.
    Run(4.3);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(modes->activeSelf());
}

TEST_F(MenuFlowTest, ScreenSixClicksTheLevelAfterTheCurrentOne) {
    Preferences::SetInt("LevelsUnlocked0", 3);
    // All set before Open, since the menu reads the screen number as it comes up. Level 1 leads to
    // level 2, which is open because three are unlocked, and weapon 5 is above its recommended 3,
    // so no dialog steps in.
    SessionManager::currentLevelNumber = 1;
    SessionManager::currentSelectedGunIndex = 5;
    SessionManager::screenNo = 6;
    Open();
    EXPECT_EQ(SessionManager::currentLevelNumber, 2);
    EXPECT_TRUE(LevelStarted());
}

TEST_F(MenuFlowTest, TheRatePromptComesOnEveryThirdShowingUntilAnswered) {
    std::vector<int> shownOn;
    Open();
    for (int showing = 1; showing <= 10; ++showing) {
        // Loop pass 8 is the ninth showing, the next multiple of three, so the stored answer is
        // what keeps 9 out of the list.
        if (showing == 8) Preferences::SetInt("RateUs", 1);  // rated: never again
        // Hidden by hand first, so a prompt left over from the previous pass is not counted again.
        rateUs->SetActive(false);
        mainMenu->gameObject().SetActive(false);
        mainMenu->gameObject().SetActive(true);
        if (rateUs->activeSelf()) shownOn.push_back(showing + 1);  // the opening showing came first
    }
    EXPECT_EQ(shownOn, (std::vector<int>{3, 6}));
}

TEST_F(MenuFlowTest, TheBackKeyOpensTheExitDialogOncePerSecondAndNotOverTheRatePrompt) {
    Open();
    // Holds the key for one frame and releases it for another, so each call counts as a new press.
    auto pressBack = [&] {
        TouchControls::Current().Hold("Back");
        engine.RunFrame(frameStep);
        TouchControls::Current().Release("Back");
        engine.RunFrame(frameStep);
    };
    pressBack();
    EXPECT_TRUE(exitDialog->activeSelf());
    exitDialog->SetActive(false);
    Run(0.5);
    pressBack();
    EXPECT_FALSE(exitDialog->activeSelf()) << "a second press within a second";
    // The next press comes about 1.17 s after the first, so the one-second latch no longer
    // explains a closed dialog; only the rate prompt does.
    Run(0.6);
    rateUs->SetActive(true);
    pressBack();
    EXPECT_FALSE(exitDialog->activeSelf()) << "the rate prompt is open";
    rateUs->SetActive(false);
    // This press comes 40 frames, about 0.67 s, after the one ignored at half a second, and two
    // frames after the one blocked by the prompt. It can only open the dialog if ignored presses
    // do not restart the one-second wait.
    pressBack();
    EXPECT_TRUE(exitDialog->activeSelf());
}

TEST_F(MenuFlowTest, ChoosingAModeSetsTheChapterAndShowsItsObjectsOnly) {
    auto* selection = modes->GetComponent<ModeSelection>();
    GameObject* hidden = Child(root, "HiddenByModes");
    GameObject* shown = Child(root, "ShownByModes", false);
    selection->objectsToDisable = {hidden};
    selection->objectsToEnable = {shown};
    for (int i = 0; i < 3; ++i) selection->modes.push_back(Child(root, "Mode" + std::to_string(i)));
    Open();
    // Activating the mode screen is what applies the two object lists; SelectMode afterwards
    // stores the index as the chapter, leaves only that mode's object active and closes the
    // screen.
    modes->SetActive(true);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(shown->activeSelf());

    selection->SelectMode(1);
    EXPECT_EQ(SessionManager::currentChapterNumber, 1);
    EXPECT_FALSE(selection->modes[0]->activeSelf());
    EXPECT_TRUE(selection->modes[1]->activeSelf());
    EXPECT_FALSE(selection->modes[2]->activeSelf());
    EXPECT_FALSE(modes->activeSelf());
}

// ---- the backdrop tour ----

class BackdropTourTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* camera = GameObject::Create("MM_Camera");
    GameObject* cover = GameObject::Create("Bg");

    // The holder stays inactive until the camera, cover and viewpoints are assigned, so the tour
    // starts with its full list. Viewpoints lie at x = 10, 20, 30 and so on, while the camera
    // starts at 0, which lets a test tell from x alone where the camera is.
    LiveEnemiesController* MakeTour(int viewpoints) {
        camera->AddComponent<Camera>();
        GameObject* holder = GameObject::Create("Backdrop");
        holder->SetActive(false);
        auto* tour = holder->AddComponent<LiveEnemiesController>();
        tour->MM_Camera = camera;
        tour->Bg = cover->AddComponent<Image>();
        for (int i = 0; i < viewpoints; ++i) {
            GameObject* viewpoint = GameObject::Create("View" + std::to_string(i));
            viewpoint->transform().SetPosition({10.0f * static_cast<float>(i + 1), 0, 0});
            tour->Cameras.push_back(viewpoint);
        }
        holder->SetActive(true);
        return tour;
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frameStep)); i < n; ++i) engine.RunFrame(frameStep);
    }
};

TEST_F(BackdropTourTest, TheCameraVisitsTheViewpointsInOrderForEver) {
    MakeTour(3);
    std::vector<float> visited;
    for (int frame = 0; frame < 60 * 40 && visited.size() < 5; ++frame) {
        engine.RunFrame(frameStep);
        const float x = camera->transform().position().x;
        // Only exact positive multiples of 10 count, which leaves out the starting point and
        // anything between viewpoints. Frames spent at one viewpoint add a single entry. Five
        // entries from three viewpoints show the wrap from 30 back to 10; the frame limit of 40 s
        // ends the loop if the camera stalls.
        if (std::fmod(x, 10.0f) == 0 && x > 0 && (visited.empty() || visited.back() != x)) visited.push_back(x);
    }
    EXPECT_EQ(visited, (std::vector<float>{10, 20, 30, 10, 20}));
    EXPECT_GT(camera->GetComponent<Camera>()->fieldOfView, 65.0f);
}

// Each stop widens the view from 65 to 85 on its own: a stop shorter than the widening must not let the
// previous stop's widening go on writing over the new one.
TEST_F(BackdropTourTest, EveryStopStartsAt65AndWidensTowards85) {
    MakeTour(3);
    const Camera* lens = camera->GetComponent<Camera>();
    std::vector<std::vector<float>> stops(1); // the field of view in each frame, a new list from each cut
    float lastX = 0;
    for (int frame = 0; frame < 60 * 60 && stops.size() < 9; ++frame) {
        engine.RunFrame(frameStep);
        const float x = camera->transform().position().x;
        if (x != lastX && std::fmod(x, 10.0f) == 0) stops.emplace_back();
        lastX = x;
        stops.back().push_back(lens->fieldOfView);
    }
    ASSERT_GE(stops.size(), 8u);
    stops.pop_back(); // cut short by the end of the run
    for (std::size_t stop = 1; stop < stops.size(); ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        const std::vector<float>& trace = stops[stop];
        auto narrowest = std::min_element(trace.begin(), trace.end());
        EXPECT_NEAR(*narrowest, 65.0f, 0.5f) << "the stop did not start at 65";
        EXPECT_TRUE(std::is_sorted(narrowest, trace.end())) << "the view narrows during a stop";
        // A stop lasts at least 2.7 s: past half of the 4.5 s widening.
        EXPECT_GT(trace.back(), 72.0f);
        EXPECT_LE(trace.back(), 85.0f);
    }
}

TEST_F(BackdropTourTest, TheCoverHidesTheCutsOnlyWhileNoScreenShowsInFront) {
    // The store's showroom is drawn under the cover: a cut made while it shows must not black it out.
    for (const bool storeShown : {false, true}) {
        SCOPED_TRACE(storeShown ? "store shown" : "backdrop shown");
        GameObject* store = GameObject::Create("Store");
        store->SetActive(storeShown);
        LiveEnemiesController* tour = MakeTour(2);
        tour->screenInFront = store;
        tour->Bg->color.a = 0;
        float darkest = 0;
        for (int frame = 0; frame < 60 * 15; ++frame) {
            engine.RunFrame(frameStep);
            // Keeps the highest alpha over 15 s, because a fade rises and falls between checks: 1
            // means the cover was fully opaque at some frame, 0 that it never appeared.
            darkest = std::max(darkest, tour->Bg->color.a);
        }
        EXPECT_EQ(darkest, storeShown ? 0.0f : 1.0f);
        EXPECT_NE(camera->transform().position(), Vector3(0)) << "the tour goes on behind the store";
        // Both passes share one engine, camera and cover. The first tour has to stop and the
        // camera return to the origin, or the second pass would be measuring the first tour's
        // fades and moves.
        tour->gameObject().SetActive(false);
        camera->transform().SetPosition(Vector3(0));
    }
}

TEST_F(BackdropTourTest, AnEmptyTourNeitherFadesNorZoomsNorMoves) {
    MakeTour(0);
    // Field of view 50 and a fully opaque cover are set by hand so that any zoom or fade during
    // the six seconds would show as a change.
    camera->GetComponent<Camera>()->fieldOfView = 50;
    cover->GetComponent<Image>()->color.a = 1;
    Run(6);
    EXPECT_EQ(camera->GetComponent<Camera>()->fieldOfView, 50);
    EXPECT_EQ(cover->GetComponent<Image>()->color.a, 1);
    EXPECT_EQ(camera->transform().position(), Vector3(0));
}

} // namespace
