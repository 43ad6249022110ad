// The header's totals (assets/prefabs/menus/HeaderFooter.json): read from the stored values when it
// is enabled, each change stored and shown; the coin count-up on real time that stores every step,
// plays the coin sound six times and ends at the sum; gains and purchases made during a count-up,
// and a header that goes away before it ends.
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double frame = 1.0 / 60;

class StoreHeaderTest : public ::testing::Test {
protected:
    StoreHeaderTest() : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}) {}

    void SetUp() override {
        SceneLoader::ClearTemplates();
        Log::Clear();
        // A manager without a coins source logs each coin sound it is asked for: the tests count those.
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    HeaderFooter* PlaceHeader() {
        std::string error;
        GameObject* shipped = SceneLoader::LoadTemplate("prefabs/menus/HeaderFooter.json", error);
        EXPECT_TRUE(shipped) << error;
        return shipped ? Instantiate(*shipped)->GetComponent<HeaderFooter>() : nullptr;
    }
    static int StoredCoins() { return Preferences::GetInt("Coins", -1); }
    static std::size_t CoinSounds() { return Log::CountContaining("Coins skipped"); }
    static GameObject* CoinEffect(HeaderFooter& header) {
        GameObject* pill = header.coinsText->gameObject().ParentObject();
        return pill->ChildAt(pill->ChildCount() - 1);
    }

    Engine engine;
};

TEST_F(StoreHeaderTest, ShowsTheStoredTotalsAndStoresEachChange) {
    Preferences::SetInt("Coins", 1234);
    Preferences::SetInt("XP", 56);
    Preferences::SetInt("Kills", 7);
    HeaderFooter* header = PlaceHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(HeaderFooter::Instance, header);
    EXPECT_EQ(header->coinsText->text, "1234");
    EXPECT_EQ(header->xpText->text, "56");
    EXPECT_EQ(header->TotalKills(), 7);

    header->SetTotalCoins(40);
    header->SetTotalXps(90);
    header->SetTotalKills(8);
    EXPECT_EQ(StoredCoins(), 40);
    EXPECT_EQ(Preferences::GetInt("XP", -1), 90);
    EXPECT_EQ(Preferences::GetInt("Kills", -1), 8);
    EXPECT_EQ(header->coinsText->text, "40");
    EXPECT_EQ(header->xpText->text, "90");

    // A second header (another screen's) does not take the registration, and shows every change.
    HeaderFooter* second = PlaceHeader();
    EXPECT_EQ(HeaderFooter::Instance, header);
    EXPECT_EQ(second->coinsText->text, "40");
    header->SetTotalCoins(45);
    EXPECT_EQ(second->coinsText->text, "45");
    EXPECT_EQ(second->TotalCoins(), 45);
}

TEST_F(StoreHeaderTest, TheHeaderOnScreenCountsForAHiddenOne) {
    Preferences::SetInt("Coins", 10);
    HeaderFooter* registered = PlaceHeader();
    HeaderFooter* shown = PlaceHeader();
    registered->gameObject().SetActive(false);
    registered->AddCoins(90);
    engine.RunFrame(frame);
    engine.RunFrame(frame);
    EXPECT_TRUE(CoinEffect(*shown)->activeSelf());
    for (int i = 0; i < 80; ++i) engine.RunFrame(frame);
    EXPECT_EQ(shown->coinsText->text, "100");
    EXPECT_EQ(StoredCoins(), 100);
    EXPECT_EQ(CoinSounds(), 6u);
}

TEST_F(StoreHeaderTest, CountUpStoresEveryStepAndEndsAtTheSum) {
    Preferences::SetInt("Coins", 250);
    HeaderFooter* header = PlaceHeader();
    ASSERT_TRUE(header);
    // The count-up runs on real time: a paused game still counts.
    Time::SetTimeScale(0);
    const double start = Time::realtimeSinceStartup();
    header->AddCoins(100);
    EXPECT_EQ(StoredCoins(), 250);

    std::vector<int> stored;
    double reachedAt = -1;
    bool effectShown = false;
    while (Time::realtimeSinceStartup() - start < 1.5) {
        engine.RunFrame(frame);
        stored.push_back(StoredCoins());
        EXPECT_EQ(header->coinsText->text, std::to_string(stored.back()));
        effectShown = effectShown || CoinEffect(*header)->activeSelf();
        if (reachedAt < 0 && stored.back() == 350) reachedAt = Time::realtimeSinceStartup() - start;
    }
    EXPECT_TRUE(effectShown);
    EXPECT_FALSE(CoinEffect(*header)->activeSelf());
    EXPECT_EQ(stored.back(), 350);
    EXPECT_EQ(header->TotalCoins(), 350);
    // One frame's wait, then 1 s of eased counting: the last coin is in only near its end.
    EXPECT_GT(reachedAt, 0.9);
    EXPECT_LE(reachedAt, 1.0 + 2 * frame);
    for (std::size_t i = 1; i < stored.size(); ++i) ASSERT_GE(stored[i], stored[i - 1]) << "frame " << i;
    std::vector<int> distinct(stored.begin(), stored.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 30u) << "every step is stored";
    EXPECT_EQ(CoinSounds(), 6u);
}

TEST_F(StoreHeaderTest, GainsAndSpendingDuringACountUpAreAllKept) {
    Preferences::SetInt("Coins", 250);
    HeaderFooter* header = PlaceHeader();
    ASSERT_TRUE(header);
    header->AddCoins(100);
    for (int i = 0; i < 30; ++i) engine.RunFrame(frame);
    header->AddCoins(50);
    header->SetTotalCoins(header->TotalCoins() - 200);  // a purchase half-way
    for (int i = 0; i < 120; ++i) engine.RunFrame(frame);
    EXPECT_EQ(StoredCoins(), 250 + 100 + 50 - 200);
    EXPECT_FALSE(CoinEffect(*header)->activeSelf());
}

TEST_F(StoreHeaderTest, AHeaderThatGoesAwayStillPaysTheWholeGain) {
    Preferences::SetInt("Coins", 250);
    HeaderFooter* header = PlaceHeader();
    ASSERT_TRUE(header);
    header->AddCoins(100);
    for (int i = 0; i < 20; ++i) engine.RunFrame(frame);
    ASSERT_LT(StoredCoins(), 350);
    Destroy(&header->gameObject());
    engine.RunFrame(frame);
    EXPECT_EQ(StoredCoins(), 350);

    // Hidden before its first frame, or already inactive: the coins go on at once.
    header = PlaceHeader();
    header->AddCoins(10);
    header->gameObject().SetActive(false);
    EXPECT_EQ(StoredCoins(), 360);
    header->AddCoins(5);
    EXPECT_EQ(StoredCoins(), 365);
    for (int i = 0; i < 90; ++i) engine.RunFrame(frame);
    EXPECT_EQ(StoredCoins(), 365);
}

} // namespace
