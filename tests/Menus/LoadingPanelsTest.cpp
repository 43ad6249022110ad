// The panels beside the menus, through their shipped templates: settings sliders storing the
// volumes, the rate prompt on every third main-menu visit until rated or declined for good, the
// about-us links, the exit dialog and the coin panel; and the terrain reduction at 3072 MB.
#include "Ads/Services/AdsUtility.h"
#include "Ads/VardoAdSdkHelper.h"
#include "Menus/AboutUS.h"
#include "Menus/MainMenu.h"
#include "Menus/QualityManager.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Screen.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;

// One frame of this length follows each load, showing and tap in the helpers below, so their
// effects have arrived before the test looks.
constexpr double frameStep = 1.0 / 60;

// The panels come from the shipped templates, so these tests also fail if a template loses a
// button or renames a path used here.
class LoadingPanelsTest : public ::testing::Test {
protected:
    // A scene holding every panel as the menu scene places them, and a main menu to visit.
    TestSupport::TempFolder overlay;
    // Must stay declared after overlay: its initialiser calls Options, which writes the scene file
    // into that folder, and members are built in the order of declaration.
    Engine engine{Options()};

    // Runs while the fixture is still being constructed, so it may use overlay and nothing
    // declared later. The main menu is written as inactive, so no visit takes place until a test
    // shows it.
    Engine::Options Options() {
        overlay.Write("scenes/PanelsTest.json", R"({"objects": [
            {"name": "SoundManager", "components": [{"type": "SoundManager"}]},
            {"name": "Settings", "template": "prefabs/menus/Settings.json"},
            {"name": "AboutUs", "template": "prefabs/menus/AboutUs.json"},
            {"name": "RatePrompt", "template": "prefabs/menus/RatePrompt.json"},
            {"name": "ExitDialog", "template": "prefabs/menus/ExitDialog.json"},
            {"name": "CoinPanel", "template": "prefabs/menus/CoinPanel.json"},
            {"name": "MainMenu", "active": false,
             "components": [{"type": "MainMenu", "rateUs": "/RatePrompt", "aboutUs": "/AboutUs"}]}]})");
        Engine::Options options;
        options.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets";
        // The test scene lives in the temporary folder while the templates it names come from the
        // shipped assets, so nothing is written into the source tree.
        options.assetOverlays = {overlay.root.string()};
        return options;
    }

    void SetUp() override {
        // Taps are aimed at the centres of screen rectangles, so the layout needs the same screen
        // size in each test.
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        Log::Clear();
        AdsUtility::ResetState();
    }
    // The memory size is static state that the terrain test raises up to 16384; without this it
    // would carry over into later tests.
    void TearDown() override { Device::SetSystemMemorySize(0); }

    void Load() {
        // LoadNow returns the error as text, empty on success, so a failure prints its reason.
        ASSERT_EQ(engine.scenes.LoadNow("PanelsTest"), "");
        engine.RunFrame(frameStep);
    }
    /// The object at that path, shown or hidden.
    static GameObject& Find(const std::string& path) {
        // Goes through hidden objects too, as the panels must be found before they are shown.
        for (GameObject* object : GameObject::AllObjects(true))
            if (object->Path() == path) return *object;
        ADD_FAILURE() << "no " << path;
        // Any existing object will do: the failure is already recorded, and a reference has to
        // refer to something.
        return *GameObject::AllObjects(true).front();
    }
    void Show(const std::string& path) {
        Find(path).SetActive(true);
        engine.RunFrame(frameStep);
    }
    /// A tap on the element's centre, as a finger would make it.
    void Tap(const std::string& path) {
        // The tap goes through the interface input at a screen position and does not call the
        // button itself. The panel has to be shown first, and an element lying over the button
        // would change the outcome.
        const Vector2 centre = Find(path).GetComponent<RectTransform>()->ScreenRect().Center();
        InterfaceInput::Current().PointerDown(centre, 0);
        InterfaceInput::Current().PointerUp(centre, 0);
        engine.RunFrame(frameStep);
    }
    static bool Shown(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        // A missing object counts as not shown. Since activeInHierarchy also looks at the parents,
        // a panel under a hidden parent does not count either.
        return object && object->activeInHierarchy();
    }
    static int Interstitials(int placement) { return DriverHooks::Current().AdRequestCount("interstitial", std::to_string(placement)); }
};

TEST_F(LoadingPanelsTest, SettingsShowTheVolumesAndStoreWhatTheSlidersSet) {
    // Stored before the scene is loaded, so the sliders have something other than their own scene
    // values to show.
    Preferences::SetFloat("Music", 0.3f);
    Preferences::SetFloat("Sound", 0.7f);
    Load();
    Show("/Settings");
    Slider* music = Find("/Settings/Panel/Music/Slider").GetComponent<Slider>();
    Slider* sound = Find("/Settings/Panel/Sound/Slider").GetComponent<Slider>();
    Slider* quality = Find("/Settings/Panel/Quality/Slider").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(music->value, 0.3f);
    EXPECT_FLOAT_EQ(sound->value, 0.7f);
    EXPECT_FLOAT_EQ(quality->value, 1) << "the quality slider keeps its scene value";

    // SetValue stands in for a drag: it has to reach the sound manager at once and the preferences
    // for the next start.
    music->SetValue(0.25f);
    EXPECT_FLOAT_EQ(SoundManager::Instance->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.25f);
    sound->SetValue(0.55f);
    EXPECT_FLOAT_EQ(SoundManager::Instance->SoundVolume(), 0.55f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound"), 0.55f);

    // The quality slider only leaves its value in "Quality".
    quality->SetValue(0.5f);
    // The fallback of -1 cannot be mistaken for a slider value, so a missing key would show up as
    // a failure.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Quality", -1), 0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound"), 0.55f);
    EXPECT_FLOAT_EQ(SoundManager::Instance->MusicVolume(), 0.25f);

    Tap("/Settings/Panel/Close");
    EXPECT_FALSE(Shown("/Settings"));
}

TEST_F(LoadingPanelsTest, RatePromptComesOnEveryThirdVisitUntilRatedOrDeclinedForGood) {
    struct Case {
        const char* button;
        std::vector<int> shownOnVisits;
        int rateUsAfter;
    };
    const std::vector<Case> cases = {
        {"NotNow", {3, 6, 9, 12}, 0},
        {"Never", {3}, 1},
        {"Rate", {3}, 1},
    };
    for (const Case& test : cases) {
        Preferences::DeleteAll();
        Load();
        std::vector<int> shown;
        for (int visit = 1; visit <= 12; ++visit) {
            Find("/MainMenu").SetActive(false);
            Show("/MainMenu");
            if (!Shown("/RatePrompt")) continue;
            shown.push_back(visit);
            Tap("/RatePrompt/Panel/" + std::string(test.button));
            EXPECT_FALSE(Shown("/RatePrompt")) << test.button << " closes it";
        }
        EXPECT_EQ(shown, test.shownOnVisits) << test.button;
        EXPECT_EQ(Preferences::GetInt("RateUs"), test.rateUsAfter) << test.button;
    }
    // Only the rate button went to the store: the game's own page.
    ASSERT_EQ(Device::openedURLs().size(), 1u);
    EXPECT_EQ(Device::openedURLs()[0], GameConfig::Current().OwnStorePage());
    EXPECT_EQ(Device::openedURLs()[0].rfind("https://", 0), 0u) << "a desktop opens web pages, not app-store ones";
}

TEST_F(LoadingPanelsTest, AboutUsOpensTheConfiguredPagesAndReportsItsTwoButtons) {
    Load();
    Show("/AboutUs");
    std::vector<int> reported;
    // The event is static and the listener writes to a local vector, so the connection has to be
    // removed before the test returns.
    const Connection listening = AboutUS::onAUbuttonclick.Add([&](int index) { reported.push_back(index); });
    for (int i = 0; i < 4; ++i) Tap("/AboutUs/Panel/Social" + std::to_string(i));
    Tap("/AboutUs/Panel/PrivacyPolicy");
    const GameConfig& config = GameConfig::Current();
    const std::vector<std::string> expected = {config.social[0], config.social[1], config.social[2], config.social[3],
                                               config.privacyPolicy};
    EXPECT_EQ(Device::openedURLs(), expected);
    for (const std::string& address : expected) EXPECT_EQ(Device::CheckURL(address), "") << address;

    // Called directly, as the panel's taps above cover the links that do open pages. The number of
    // opened addresses must stay as it was.
    Find("/AboutUs").GetComponent<AboutUS>()->btnAction(5);
    EXPECT_EQ(Device::openedURLs().size(), expected.size()) << "other indices open nothing";
    EXPECT_TRUE(reported.empty()) << "the links are not navigation";
    Tap("/AboutUs/Panel/MoreGames");
    Tap("/AboutUs/Panel/Back");
    // More Games reports 0 and Back reports 1, in the order of the taps.
    EXPECT_EQ(reported, (std::vector<int>{0, 1}));
    AboutUS::onAUbuttonclick.Remove(listening);
}

// Two openings are needed to tell a request on each showing from one made just once. Quitting is
// read as a flag on the device, so the test process itself keeps running.
TEST_F(LoadingPanelsTest, ExitDialogAsksForAnInterstitialEachTimeItOpensAndYesQuits) {
    Load();
    EXPECT_EQ(Interstitials(0), 0);
    Show("/ExitDialog");
    EXPECT_EQ(Interstitials(0), 1);
    Tap("/ExitDialog/Panel/No");
    EXPECT_FALSE(Shown("/ExitDialog"));
    EXPECT_FALSE(Device::quitRequested());
    Show("/ExitDialog");
    EXPECT_EQ(Interstitials(0), 2);
    Tap("/ExitDialog/Panel/Yes");
    EXPECT_TRUE(Device::quitRequested());
}

TEST_F(LoadingPanelsTest, CoinPanelAsksForTheCoinVideoAndCloses) {
    Load();
    Show("/CoinPanel");
    Tap("/CoinPanel/Panel/WatchVideo");
    EXPECT_EQ(Find("/CoinPanel").GetComponent<VardoAdSdkHelper>()->index, 0) << "the coin reward";
    // The log line is the evidence that the tap reached the rewarded video helper; index 0 alone
    // could also be a value that was there before.
    EXPECT_EQ(Log::CountContaining("Rewarded Button Clicked... showRewardedVideo"), 1u);
    Tap("/CoinPanel/Panel/Close");
    EXPECT_FALSE(Shown("/CoinPanel"));
}

// The limit itself belongs to the reduced side, so 3072 and 3073 are tested next to each other,
// with one size well away on either side.
TEST_F(LoadingPanelsTest, TerrainIsReducedOnDevicesWithUpTo3072MB) {
    struct Case {
        int megabytes;
        bool reduced;
    };
    for (const Case test : {Case{1024, true}, Case{3072, true}, Case{3073, false}, Case{16384, false}}) {
        Device::SetSystemMemorySize(test.megabytes);
        GameObject* terrainObject = GameObject::Create("Terrain");
        auto* terrain = terrainObject->AddComponent<TerrainSettings>();
        // Taken from the fresh component before the manager exists. On larger devices the four
        // fields must still equal these values.
        const float kept[] = {terrain->detailObjectDistance, terrain->detailObjectDensity, terrain->treeDistance,
                              terrain->treeBillboardDistance};
        GameObject* managerObject = GameObject::Create("QualityManager");
        // The terrain is assigned before the first frame runs, and the values are read after it.
        managerObject->AddComponent<QualityManager>()->Env_Terrain = terrainObject;
        engine.RunFrame(frameStep);
        const auto expect = [&](float field, float reduced, float kept, const char* what) {
            EXPECT_FLOAT_EQ(field, test.reduced ? reduced : kept) << test.megabytes << " MB: " << what;
        };
        expect(terrain->detailObjectDistance, 12, kept[0], "detail distance");
        expect(terrain->detailObjectDensity, 0.15f, kept[1], "detail density");
        expect(terrain->treeDistance, 100, kept[2], "tree distance");
        expect(terrain->treeBillboardDistance, 1000, kept[3], "billboard distance");
        // Both go before the next case, so an earlier manager or terrain cannot influence the
        // following size.
        Platform::Destroy(terrainObject);
        Platform::Destroy(managerObject);
        engine.RunFrame(frameStep);
    }
}

} // namespace

namespace {

TEST(LoadingConfigTest, ABadConfigurationFileIsNamedWithThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"privacyPolicy\": \"https://a.example\",\n  oops\n}", "data/config.json: line 3, column 3: not valid JSON"},
        {"[]", "data/config.json: expected an object at the top"},
        {R"({"store": {"developerPage": 7}})", "data/config.json: store.developerPage: expected a text"},
        {R"({"social": ["https://a.example"]})", "data/config.json: social: expected a list of 4 texts"},
        {R"({"achievements": ["a", "b", "c", "d", "e", "f", "g", 8]})", "data/config.json: achievements[7]: expected a text"},
    };
    for (const Case& test : cases) {
        GameConfig config;
        // A marker value: if Parse filled the configuration before finding the error, it would be
        // overwritten.
        config.leaderboard = "kept";
        std::string error;
        EXPECT_FALSE(GameConfig::Parse(test.text, "data/config.json", config, error)) << test.text;
        EXPECT_EQ(error, test.message);
        EXPECT_EQ(config.leaderboard, "kept") << "a bad file changes nothing";
    }
    // Keys left out read as empty; the store page needs both the prefix and the id.
    GameConfig config;
    std::string error;
    ASSERT_TRUE(GameConfig::Parse(R"({"applicationId": "com.example.game"})", "data/config.json", config, error));
    // The id alone is not enough. With the prefix still empty the result is empty too, not a bare
    // id that might be opened as an address.
    EXPECT_EQ(config.OwnStorePage(), "");
    config.storeDetailsPrefix = "market://details?id=";
    EXPECT_EQ(config.OwnStorePage(), "market://details?id=com.example.game");
    // The eight achievements have indices 0 to 7, so 8 is the first one past the end and -1 lies
    // before the start. Both give an empty text and do not read outside the list.
    EXPECT_EQ(config.Achievement(8), "");
    EXPECT_EQ(config.Social(-1), "");
}

} // namespace
