// The loading scene: the intro video on the first pass of a run only, the background load held
// back for 5 s of game time, the time scale put back to 1, the progress bar, an intro cut short by
// a key, and a target outside the scene names.
#include "Menus/LoadingScene.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;
using Scenes = SingleSceneTemplate::Constants::SceneNameEnum;

constexpr double frameStep = 1.0 / 60;
constexpr double introSeconds = 4.0;  // the clip the build makes
constexpr double activationDelay = 5.0;

class LoadingSceneTest : public ::testing::Test {
protected:
    // Small stand-ins for the scenes it loads, so only the loading scene itself is under test.
    TestSupport::TempFolder standIns;
    Engine engine{Options()};

    Engine::Options Options() {
        standIns.Write("scenes/MenuScene.json", R"({"objects": [{"name": "MenuMarker"}]})");
        standIns.Write("scenes/GamePlayScene.json", R"({"objects": [{"name": "GameplayMarker"}]})");
        Engine::Options options;
        options.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets";
        options.assetOverlays = {(std::filesystem::path(SNIPER_BINARY).parent_path() / "generated").string(),
                                 standIns.root.string()};
        return options;
    }

    void SetUp() override {
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        SessionManager::SetInitialValues();
        Log::Clear();
    }

    static std::string SceneName() { return SceneManager::ActiveScene()->name(); }
    static LoadingScene* Loading() {
        GameObject* object = GameObject::Find("/LoadingScene");
        return object ? object->GetComponent<LoadingScene>() : nullptr;
    }
    static VideoPlayer* Intro() {
        LoadingScene* loading = Loading();
        return loading ? loading->introVideo.Get() : nullptr;
    }

    void Enter() {
        ASSERT_EQ(engine.scenes.LoadNow("LoadingScene"), "");
        engine.RunFrame(frameStep);
    }
    /// Runs frames until done() holds or limit seconds of real time have passed; returns the seconds run.
    double RunUntil(const std::function<bool()>& done, double limit = 20) {
        const double start = Time::realtimeSinceStartup();
        while (!done() && Time::realtimeSinceStartup() - start < limit) engine.RunFrame(frameStep);
        return Time::realtimeSinceStartup() - start;
    }
    void RunSeconds(double seconds) {
        const double end = Time::realtimeSinceStartup() + seconds;
        while (Time::realtimeSinceStartup() < end - 1e-9) engine.RunFrame(frameStep);
    }
};

TEST_F(LoadingSceneTest, FirstPassPlaysTheIntroThenShowsTheMenuFiveSecondsAfterTheLoadStarts) {
    Time::SetTimeScale(0);  // left paused by the scene before
    Enter();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(Intro());
    EXPECT_TRUE(Intro()->isPlaying());
    EXPECT_TRUE(GameObject::Find("/IntroVideo"));
    EXPECT_EQ(Loading()->operation(), nullptr) << "nothing loads while the intro plays";

    const double intro = RunUntil([] { return !Intro()->isPlaying(); });
    EXPECT_NEAR(intro, introSeconds, 3 * frameStep);
    EXPECT_FALSE(SessionManager::isFirstLaunch);
    EXPECT_FALSE(GameObject::Find("/IntroVideo")) << "the black screen goes with the video";
    ASSERT_TRUE(Loading()->operation());
    EXPECT_EQ(Loading()->operation()->sceneName(), "MenuScene");

    // Half way through the wait the bar shows half; the menu is built but held back.
    const double loadStart = Time::time();
    RunSeconds(activationDelay / 2);
    EXPECT_NEAR(Loading()->progressBar->fillAmount, 0.5f, 0.02f);
    const std::string& shown = Loading()->progressText->text;
    EXPECT_TRUE(shown == "Loading... 49%" || shown == "Loading... 50%") << shown;
    RunSeconds(activationDelay / 2 - 2 * frameStep);
    EXPECT_EQ(SceneName(), "LoadingScene");
    EXPECT_EQ(Log::CountContaining("Loading complete"), 0u);

    RunUntil([] { return SceneName() == "MenuScene"; }, 1);
    EXPECT_EQ(SceneName(), "MenuScene");
    EXPECT_NEAR(Time::time() - loadStart, activationDelay, 3 * frameStep);
    EXPECT_EQ(Log::CountContaining("Loading complete"), 1u);
    EXPECT_TRUE(GameObject::Find("/MenuMarker"));
}

TEST_F(LoadingSceneTest, LaterPassesOfTheRunGoStraightToTheLoad) {
    Enter();
    RunUntil([] { return SceneName() == "MenuScene"; });
    ASSERT_EQ(Log::CountContaining("Video started"), 1u);

    // The menu starts a level: through the loading scene to the gameplay scene, without the video.
    SessionManager::loadingSceneIndex = Scenes::GamePlayScene;
    Enter();
    EXPECT_FALSE(GameObject::Find("/IntroVideo"));
    EXPECT_FALSE(Intro()->isPlaying());
    ASSERT_TRUE(Loading()->operation());
    EXPECT_EQ(Loading()->operation()->sceneName(), "GamePlayScene");
    const double took = RunUntil([] { return SceneName() == "GamePlayScene"; });
    EXPECT_NEAR(took, activationDelay, 3 * frameStep);

    // And back to the menu the same way.
    SessionManager::loadingSceneIndex = Scenes::MenuScene;
    Enter();
    EXPECT_NEAR(RunUntil([] { return SceneName() == "MenuScene"; }), activationDelay, 3 * frameStep);
    EXPECT_EQ(Log::CountContaining("Video started"), 1u);
}

TEST_F(LoadingSceneTest, AKeyCutsTheIntroShortAndTheLoadStartsAtOnce) {
    Enter();
    RunSeconds(1);
    TouchControls::Current().KeyChanged("Return", true);
    engine.RunFrame(frameStep);
    EXPECT_TRUE(Intro()->skipped());
    EXPECT_FALSE(SessionManager::isFirstLaunch);
    EXPECT_TRUE(Loading()->operation());
    const double took = RunUntil([] { return SceneName() == "MenuScene"; });
    EXPECT_NEAR(took, activationDelay, 3 * frameStep);
}

TEST_F(LoadingSceneTest, ATargetOutsideTheSceneNamesLeavesTheLoadingSceneUp) {
    SessionManager::isFirstLaunch = false;
    SessionManager::loadingSceneIndex = static_cast<Scenes>(9);
    Enter();
    ASSERT_TRUE(Loading()->operation());
    EXPECT_TRUE(Loading()->operation()->failed());
    RunSeconds(activationDelay + 1);
    EXPECT_EQ(SceneName(), "LoadingScene");
    EXPECT_FLOAT_EQ(Loading()->progress(), 0);
}

} // namespace
