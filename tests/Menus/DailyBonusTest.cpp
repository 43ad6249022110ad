// The daily bonus over several runs of the game (each run a new engine on the same saves): the
// first offer, the claim and what it stores, the next run at 23:59 h, 24 h, 47:59 h and 48 h after a
// claim, the end of the series, an offer not taken, a menu that is not ready, a return to the menu in
// the same run; and the stored date-time that reads back to the same moment to the tick.
#include "Menus/DailyBonus.h"
#include "Menus/GameManager.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/LocalDateTime.h"
#include "Menus/Session/TimeManagement.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/WallClock.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Platform;
using Sniper::DailyBonus;
using Sniper::LocalDateTime;
using Sniper::TimeManagement;

constexpr double frame = 1.0 / 60;
const std::string dontShow = "DAILY_BONUS_DONT_SHOW_AGAIN";
const std::string number = "DAILY_BONUS_NUMBER_";
const std::string lastTime = "DAILY_BONUS_LAST_TIME_";

LocalDateTime At(const std::string& text) {
    const std::optional<double> seconds = WallClock::Parse(text);
    EXPECT_TRUE(seconds) << text;
    return LocalDateTime(static_cast<std::int64_t>(seconds.value_or(0)) * LocalDateTime::ticksPerSecond);
}

/// One run of the game on the saves of the test: its engine, with the menu's bonus objects.
class GameRun {
public:
    GameRun(const TestSupport::TempFolder& saves, const std::string& now, bool menuReady = true,
            bool timeCheck = true)
        : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                 .dataDir = saves.root.string()}) {
        SceneLoader::ClearTemplates();
        Log::Clear();
        WallClock::Set(*WallClock::Parse(now));
        OpenMenu(menuReady, timeCheck);
    }
    /// What the menu scene brings: the time check, the manager, the header and the bonus.
    void OpenMenu(bool menuReady = true, bool timeCheck = true) {
        if (timeCheck) GameObject::Create("TimeManagement")->AddComponent<TimeManagement>();
        menu = GameObject::Create("GameManager")->AddComponent<SingleSceneTemplate::GameManager>();
        menu->isInitialized = menuReady;
        header = Place("prefabs/menus/HeaderFooter.json")->GetComponent<HeaderFooter>();
        bonus = Place("prefabs/menus/DailyBonus.json")->GetComponent<DailyBonus>();
    }
    GameObject* Place(const std::string& file) {
        std::string error;
        GameObject* shipped = SceneLoader::LoadTemplate(file, error);
        EXPECT_TRUE(shipped) << error;
        return shipped ? Instantiate(*shipped) : GameObject::Create("missing");
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += frame) engine.RunFrame(frame);
    }
    bool PanelShown() const { return bonus->dailyBonusUIObject->activeSelf(); }
    /// The day on offer (1-based), or 0 when the panel is closed.
    int Offered() const { return PanelShown() ? bonus->currentBonus + 1 : 0; }
    Button& Card(int day) const { return *bonus->dailyBonuses.at(day - 1).bonusButton; }

    Engine engine;
    SingleSceneTemplate::GameManager* menu = nullptr;
    HeaderFooter* header = nullptr;
    DailyBonus* bonus = nullptr;
};

/// Claims the bonus on offer in a run of its own, exactly at that moment.
void ClaimAt(const TestSupport::TempFolder& saves, const std::string& now, int expectedDay) {
    GameRun run(saves, now);
    run.Advance(1.5);
    ASSERT_EQ(run.Offered(), expectedDay);
    WallClock::Set(*WallClock::Parse(now));
    run.bonus->GiveBonus(expectedDay - 1);
    run.Advance(1.5);  // the coins count up
}

class DailyBonusTest : public ::testing::Test {
protected:
    TestSupport::TempFolder saves;
    void ClaimAt(const std::string& now, int expectedDay) { ::ClaimAt(saves, now, expectedDay); }
};

TEST_F(DailyBonusTest, FirstRunOffersDayOneAndTheClaimStoresTheNextDay) {
    GameRun run(saves, "2026-03-01T20:00:00");
    run.Advance(0.9);
    EXPECT_FALSE(run.PanelShown()) << "the decision waits 1 s";
    run.Advance(0.3);
    ASSERT_EQ(run.Offered(), 1);
    EXPECT_EQ(run.bonus->dailyBonuses.size(), 7u);

    // Only today's card takes a tap; the others are dimmed; today's pulses.
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(run.Card(day).interactable, day == 1);
        for (Image* image : run.Card(day).gameObject().GetComponentsInChildren<Image>(true))
            EXPECT_FLOAT_EQ(image->color.a, day == 1 ? 1.0f : DailyBonus::dimmedAlpha);
    }
    run.Advance(0.5);
    EXPECT_GT(run.Card(1).transform().localScale().x, 1.02f);
    EXPECT_FLOAT_EQ(run.Card(2).transform().localScale().x, 1.0f);

    const int coins = run.bonus->dailyBonuses[0].integer;
    run.bonus->GiveBonus(0);
    EXPECT_FALSE(run.PanelShown());
    EXPECT_FALSE(run.Card(1).interactable);
    EXPECT_EQ(Preferences::GetInt(dontShow, -1), 0);
    EXPECT_EQ(Preferences::GetInt(number, -1), 1);
    const std::optional<LocalDateTime> stored = LocalDateTime::FromText(Preferences::GetString(lastTime));
    ASSERT_TRUE(stored);
    // The moment of the claim: the clock has run on by the frames played.
    EXPECT_NEAR(static_cast<double>((*stored - At("2026-03-01T20:00:00")).ticks) / LocalDateTime::ticksPerSecond, 1.7,
                0.01);
    run.Advance(1.5);
    EXPECT_EQ(Preferences::GetInt("Coins", -1), coins);
}

TEST_F(DailyBonusTest, TheNextDayIsOfferedFrom24HoursAfterTheClaimUntil48) {
    struct Case {
        const char* now;
        int offered;
        int storedNumber;
    };
    // Claimed on 1 March at 20:00:00.
    const Case cases[] = {
        {"2026-03-02T19:59:00", 0, 1},  // 23:59 h
        {"2026-03-02T19:59:59", 0, 1},  // a second short of a day
        {"2026-03-02T20:00:00", 2, 1},  // 24 h
        {"2026-03-03T19:59:00", 2, 1},  // 47:59 h
        {"2026-03-03T20:00:00", 1, 0},  // 48 h: the series starts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        TestSupport::TempFolder ownSaves;
        ::ClaimAt(ownSaves, "2026-03-01T20:00:00", 1);
        GameRun run(ownSaves, c.now);
        run.Advance(2.5);  // a restart decides twice, 1 s apart
        EXPECT_EQ(run.Offered(), c.offered);
        EXPECT_EQ(Preferences::GetInt(number, -1), c.storedNumber);
        EXPECT_EQ(Preferences::HasKey(lastTime), c.offered != 1);
    }
}

TEST_F(DailyBonusTest, ADayOnOfferThatIsNotTakenIsOfferedAgain) {
    ClaimAt("2026-03-01T20:00:00", 1);
    {
        GameRun run(saves, "2026-03-02T21:00:00");
        run.Advance(1.5);
        EXPECT_EQ(run.Offered(), 2);
    }
    ClaimAt("2026-03-02T22:00:00", 2);
    GameRun run(saves, "2026-03-03T23:00:00");
    run.Advance(1.5);
    EXPECT_EQ(run.Offered(), 3);
}

TEST_F(DailyBonusTest, AfterTheLastDayOfTheSeriesNothingIsOfferedAgain) {
    {
        GameRun run(saves, "2026-03-01T20:00:00");
        Preferences::SetInt(dontShow, 1);
        Preferences::SetInt(number, 6);
        Preferences::SetString(lastTime, At("2026-02-28T19:00:00").ToText());
    }
    ClaimAt("2026-03-01T20:00:00", 7);
    EXPECT_FALSE(GameRun(saves, "2026-03-01T20:00:00").engine.preferences.HasKey(lastTime));
    for (const char* later : {"2026-03-02T20:00:00", "2026-03-05T20:00:00"}) {
        GameRun run(saves, later);
        run.Advance(1.5);
        EXPECT_EQ(run.Offered(), 0) << later;
        EXPECT_EQ(Preferences::GetInt(dontShow, -1), 0);
    }
}

TEST_F(DailyBonusTest, AMenuWithoutATimeCheckGetsOne) {
    ClaimAt("2026-03-01T20:00:00", 1);
    GameRun run(saves, "2026-03-02T20:00:00", true, false);
    ASSERT_TRUE(TimeManagement::instance);
    run.Advance(1.5);
    EXPECT_EQ(run.Offered(), 2);
}

TEST_F(DailyBonusTest, ThePanelWaitsForTheMenuToBeReady) {
    GameRun run(saves, "2026-03-01T20:00:00", false);
    run.Advance(3);
    EXPECT_FALSE(run.PanelShown());
    run.menu->isInitialized = true;
    run.Advance(frame * 2);
    EXPECT_EQ(run.Offered(), 1);
}

TEST_F(DailyBonusTest, BackInTheMenuTheSameRunKeepsItsFirstTimeCheck) {
    GameRun run(saves, "2026-03-01T20:00:00");
    run.Advance(1.5);
    run.bonus->GiveBonus(0);
    TimeManagement* first = TimeManagement::instance;
    ASSERT_TRUE(first);

    // The menu again, a day later in the same run: its time check is destroyed, the first one kept.
    WallClock::Set(*WallClock::Parse("2026-03-02T21:00:00"));
    run.OpenMenu();
    run.Advance(1.5);
    EXPECT_EQ(TimeManagement::instance, first);
    EXPECT_EQ(Preferences::GetInt(dontShow, -1), 1) << "the new check saw the day pass";
    EXPECT_EQ(run.Offered(), 0) << "this run measured no day since the claim";
}

TEST(DailyBonusDateTimeTest, TheStoredTextReadsBackToTheSameMomentToTheTick) {
    const LocalDateTime::Fields moments[] = {
        {2026, 3, 1, 20, 0, 0, 0},
        {2024, 2, 29, 23, 59, 59, 9'999'999},  // a leap day's last tick
        {1969, 12, 31, 23, 59, 59, 1},         // before the count's start
        {2100, 1, 1, 0, 0, 0, 1234567},
    };
    for (const LocalDateTime::Fields& fields : moments) {
        const std::optional<LocalDateTime> moment = LocalDateTime::FromFields(fields);
        ASSERT_TRUE(moment) << fields.year;
        const std::optional<LocalDateTime> back = LocalDateTime::FromText(moment->ToText());
        ASSERT_TRUE(back) << moment->ToText();
        EXPECT_EQ(back->Ticks(), moment->Ticks());
        EXPECT_EQ(back->ToFields(), fields) << moment->ToText();
    }
    EXPECT_FALSE(LocalDateTime::FromFields({2026, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(LocalDateTime::FromFields({2026, 1, 1, 24, 0, 0, 0}));
    for (const char* bad : {"", "12ab", "1.5", " 12", "99999999999999999999"})
        EXPECT_FALSE(LocalDateTime::FromText(bad)) << bad;

    // Whole days are cut toward zero.
    const LocalDateTime claim = At("2026-03-01T20:00:00");
    EXPECT_EQ((At("2026-03-03T19:59:00") - claim).Days(), 1);
    EXPECT_EQ((At("2026-03-03T20:00:00") - claim).Days(), 2);
    EXPECT_EQ((At("2026-02-28T21:00:00") - claim).Days(), 0);
}

TEST(DailyBonusDateTimeTest, NowFollowsTheEngineClock) {
    Engine engine;
    WallClock::Set(*WallClock::Parse("2026-03-01T20:00:00") + 0.25);
    const LocalDateTime now = LocalDateTime::Now();
    EXPECT_EQ(now.Format(), "2026-03-01T20:00:00");
    EXPECT_EQ(now.ToFields().tick, LocalDateTime::ticksPerSecond / 4);
}

} // namespace
