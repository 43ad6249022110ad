// The end screens as shipped: opening one hides the world, the HUD and the levels; the complete
// screen counts its coins and then its experience up on real time with six coin sounds each, pays
// the level's rewards and kill target through the header and opens the next level only from the
// last open one; both screens report their buttons with the pressed button; the fail screen shows
// the hint it is given.
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/LevelCompleteFail.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/HeaderFooter.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Services/AdService.h"
#include "ScreensFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ScreensTesting::ScreensFixture;
using SingleSceneTemplate::Constants;
using Hint = Constants::LevelFailHintEnum;

class ScreensEndTest : public ScreensFixture {
protected:
    LevelCompleteFail* complete = nullptr;
    LevelCompleteFail* fail = nullptr;
    Level* record = nullptr;
    LevelScript* level = nullptr;
    GamePlayManager* hub = nullptr;

    void SetUp() override {
        ScreensFixture::SetUp();
        complete = Get<LevelCompleteFail>("/LevelComplete");
        fail = Get<LevelCompleteFail>("/LevelFail");
        ASSERT_TRUE(complete && fail);
        record = GameObject::Create("Hunt_1")->AddComponent<Level>();
        record->coinsReward = 150;
        record->XPReward = 40;
        record->totalKillCount = 3;
        level = GameObject::Create("Level1")->AddComponent<LevelScript>();
        level->levelData = record;
        // A chapter of two levels, playing the first.
        auto* chapter = GameObject::Create("Chapter1")->AddComponent<ChapterScript>();
        GameObject* secondLevel = GameObject::Create("Level2");
        secondLevel->AddComponent<LevelScript>();
        chapter->levelArray = {&level->gameObject(), secondLevel};
        // Only the hub's level, chapters and HUD are asked for: it stays asleep, so none of its own
        // set-up runs.
        GameObject* hubObject = GameObject::Create("GamePlayManager");
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GamePlayManager>();
        hub->_currentLevelScript = level;
        hub->chapters = {chapter};
        hub->HudCanvas = Object("/Hud");
        GamePlayManager::instance = hub;
    }
    void TearDown() override {
        if (GamePlayManager::instance == hub) GamePlayManager::instance = nullptr;
    }
    HeaderFooter* MakeHeader() {
        GameObject* object = GameObject::Create("HeaderFooter");
        return object->AddComponent<HeaderFooter>();
    }
    static std::size_t CoinSounds() { return Log::CountContaining("Coins skipped"); }
    /// Opens the complete screen as the level-end sequence does.
    void OpenComplete() {
        Show("/LevelComplete");
        complete->showLevelComplete();
    }
};

TEST_F(ScreensEndTest, OpeningEitherScreenHidesTheWorldTheHudAndTheLevels) {
    for (const char* screen : {"/LevelComplete", "/LevelFail"}) {
        for (const char* behind : {"/Env", "/Hud", "/Levels"}) Show(behind);
        Show(screen);
        for (const char* behind : {"/Env", "/Hud", "/Levels"})
            EXPECT_FALSE(Object(behind)->activeSelf()) << screen << " leaves " << behind;
        Show(screen, false);
    }
}

TEST_F(ScreensEndTest, TheRewardsCountUpCoinsFirstThenExperienceOnRealTime) {
    Time::SetTimeScale(0.08f);  // the finale of bullet time may still be slowing the game
    OpenComplete();
    EXPECT_EQ(Log::CountContaining("Show complete 0"), 1u);
    EXPECT_EQ(TextAt("/LevelComplete/Panel/Rewards/Coins/Amount"), "0");
    EXPECT_EQ(TextAt("/LevelComplete/Panel/Rewards/XP/Amount"), "40");

    struct Sample {
        double at;
        int coins, xp;
        std::size_t sounds;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        Frames(1);
        samples.push_back({(i + 1) * frame, std::stoi(TextAt("/LevelComplete/Panel/Rewards/Coins/Amount")),
                           std::stoi(TextAt("/LevelComplete/Panel/Rewards/XP/Amount")), CoinSounds()});
    }
    auto at = [&](double seconds) { return samples[static_cast<std::size_t>(seconds / frame) - 1]; };

    // Coins: from 0 to 150 over the first second, never going back.
    EXPECT_GT(at(0.5).coins, 0);
    EXPECT_LT(at(0.5).coins, 150);
    EXPECT_EQ(at(1.1).coins, 150);
    // Experience: the full amount until its count starts at 1 s, then from 0 to 40 in the second second.
    EXPECT_EQ(at(0.9).xp, 40);
    EXPECT_LT(at(1.2).xp, 40);
    EXPECT_GT(at(1.7).xp, 0);
    EXPECT_LT(at(1.7).xp, 40);
    EXPECT_EQ(at(2.2).xp, 40);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_GE(samples[i].coins, samples[i - 1].coins) << samples[i].at;
        if (samples[i].at > 1.1) {
            EXPECT_GE(samples[i].xp, samples[i - 1].xp) << samples[i].at;
        }
    }
    // Six coin sounds 0.12 s apart for each count: twelve in all.
    EXPECT_EQ(at(0.2).sounds, 2u);
    EXPECT_EQ(at(0.9).sounds, 6u);
    EXPECT_EQ(at(1.9).sounds, 12u);
    EXPECT_EQ(samples.back().sounds, 12u);
}

TEST_F(ScreensEndTest, CompletionPaysTheRewardsAndTheLevelsTargetThroughTheHeader) {
    Preferences::SetInt(Constants::coins, 1000);
    Preferences::SetInt(Constants::xp, 20);
    Preferences::SetInt(Constants::kills, 7);
    HeaderFooter* header = MakeHeader();
    level->killCount = 5;  // more than the target: only the target counts

    OpenComplete();
    EXPECT_EQ(header->TotalCoins(), 1150);
    EXPECT_EQ(header->TotalXps(), 60);
    EXPECT_EQ(header->TotalKills(), 10);
    EXPECT_EQ(Preferences::GetInt(Constants::coins), 1150);
    EXPECT_EQ(Preferences::GetInt(Constants::xp), 60);
    EXPECT_EQ(Preferences::GetInt(Constants::kills), 10);
}

TEST_F(ScreensEndTest, WithoutAHeaderNothingIsPaidButTheScreenStillCounts) {
    Preferences::SetInt(Constants::coins, 1000);
    OpenComplete();
    Run(2.2);
    EXPECT_EQ(Preferences::GetInt(Constants::coins), 1000);
    EXPECT_EQ(Log::CountContaining("no header/footer"), 1u);
    EXPECT_EQ(TextAt("/LevelComplete/Panel/Rewards/Coins/Amount"), "150");
}

TEST_F(ScreensEndTest, OnlyCompletingTheLastOpenLevelOpensTheNext) {
    struct Case {
        int chapter, levelNumber;
        int stored;  // -1: nothing stored yet
        int expected;
    };
    const Case cases[] = {
        {0, 0, -1, 2},  // first level, fresh install
        {0, 0, 3, 3},   // an older level again: nothing opens
        {0, 2, 3, 4},   // the last open one
        {2, 1, 2, 3},   // each chapter has its own key
        {1, 4, 3, 3},   // a level past the open ones changes nothing
    };
    for (const Case& c : cases) {
        const std::string key = Constants::LevelsUnlockedKey(c.chapter);
        if (c.stored < 0) Preferences::DeleteKey(key);
        else Preferences::SetInt(key, c.stored);
        SessionManager::currentChapterNumber = c.chapter;
        SessionManager::currentLevelNumber = c.levelNumber;
        complete->showLevelComplete();
        EXPECT_EQ(Preferences::GetInt(key, -1), c.expected) << key << " level " << c.levelNumber;
    }
}

TEST_F(ScreensEndTest, WithoutACurrentLevelNothingIsCountedOrOpened) {
    hub->_currentLevelScript = nullptr;
    OpenComplete();
    Run(2.2);
    EXPECT_EQ(TextAt("/LevelComplete/Panel/Rewards/Coins/Amount"), "0");
    EXPECT_FALSE(Preferences::HasKey(Constants::LevelsUnlockedKey(0)));
    EXPECT_EQ(CoinSounds(), 0u);
}

TEST_F(ScreensEndTest, EveryEndScreenButtonIsReportedWithItself) {
    std::vector<std::string> heard;
    ScopedConnection click(LevelCompleteFail::OnLevelEndBtnEvent,
                           LevelCompleteFail::OnLevelEndBtnEvent.Add([&](GameObject* btn) {
                               heard.push_back(btn ? btn->Path() + " " + btn->tag() : "<none>");
                           }));
    Show("/LevelComplete");
    Run(0.6);  // the panel grows in
    for (const char* button : {"HomeButton", "RetryButton", "NextButton"})
        Tap(std::string("/LevelComplete/Panel/") + button);
    Show("/LevelComplete", false);
    Show("/LevelFail");
    Run(0.8);  // the panel drops in
    for (const char* button : {"HomeButton", "RetryButton"}) Tap(std::string("/LevelFail/Panel/") + button);

    EXPECT_EQ(heard, (std::vector<std::string>{
                         "/LevelComplete/Panel/HomeButton TAG_BTN_LVLEND_HOME",
                         "/LevelComplete/Panel/RetryButton TAG_BTN_LVLEND_RETRY",
                         "/LevelComplete/Panel/NextButton TAG_BTN_LVLEND_NEXT",
                         "/LevelFail/Panel/HomeButton TAG_BTN_LVLEND_HOME",
                         "/LevelFail/Panel/RetryButton TAG_BTN_LVLEND_RETRY",
                     }));
}

TEST_F(ScreensEndTest, TheFailScreensSkipOfferSkipsTheLevelOnceTheVideoShows) {
    AdService& ads = AdService::Current();
    ads.Initialize(true);
    ads.LoadRewarded(4);
    Run(2.5);  // the service starts and the video loads
    ASSERT_TRUE(ads.IsRewardedVideoAvailable(4));
    Show("/LevelFail");
    Run(0.8);

    Tap("/LevelFail/Panel/SkipButton");
    EXPECT_EQ(Requests("rewarded", 4), 1);
    EXPECT_EQ(SessionManager::currentLevelNumber, 1);
    EXPECT_EQ(Preferences::GetInt(Constants::LevelsUnlockedKey(0)), 2);
}

TEST_F(ScreensEndTest, TheSkipOfferIsOnlyMadeWhenTheChapterHasANextLevel) {
    struct Case {
        int chapter, levelNumber;
        bool offered;
    };
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}};  // the last level; no such chapter
    for (const Case& c : cases) {
        SessionManager::currentChapterNumber = c.chapter;
        SessionManager::currentLevelNumber = c.levelNumber;
        Show("/LevelFail");
        EXPECT_EQ(Object("/LevelFail/Panel/SkipButton")->activeSelf(), c.offered)
            << "chapter " << c.chapter << " level " << c.levelNumber;
        Show("/LevelFail", false);
    }
}

TEST_F(ScreensEndTest, TheFailScreenShowsTheHintItIsGiven) {
    const std::pair<Hint, const char*> hints[] = {
        {Hint::PLAYER_DEATH, "You are DEAD, The Hunter Becomes the HUNTED"},
        {Hint::ANIMAL_ESCAPED, "You are Too SLOW, Pick UP the PACE!"},
        {Hint::WORK_DONE, "Too Slow. Animals are hidden now."},
        {Hint::OTHER_ANIMAL, "You Killed the Wrong Animal!"},
    };
    for (const auto& [hint, text] : hints) {
        fail->ShowFailHint(hint);
        EXPECT_EQ(TextAt("/LevelFail/Panel/HintBox/Hint"), text);
    }
    fail->ShowFailHint("TOO SLOW! HURRY UP NEXT TIME");  // the countdown's own line
    EXPECT_EQ(TextAt("/LevelFail/Panel/HintBox/Hint"), "TOO SLOW! HURRY UP NEXT TIME");
    complete->ShowFailHint(Hint::HEADSHOT);  // the complete screen has no hint text: nothing happens
}

} // namespace
