// Consent and start-up: the first-run question with no ad call before the answer, the stored answer
// used on the next run, the dependency check on its worker thread, and the design events that reach
// (or do not reach) the analytics file.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Ads/ConsentScript.h"
#include "AdsFixture.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Services/Device.h"
#include "Platform/UI/Button.h"

namespace {

using AdsTesting::AdsFixture;
using Platform::Log;
using Platform::Preferences;

// Loads a one-object scene holding the consent dialog and follows an answer from the button press
// into the preferences, the ad service and the analytics file. A test usually calls StartRun,
// answers with Press, then WaitForAnalytics, because design events are written only once the ad
// service is ready and the dependency check has passed. The stored preferences are what link one
// run to the next. This function turns the event file into JSON values, and gives an empty list
// when the file cannot be opened.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class ConsentTest : public AdsFixture {
protected:

    // The object is a scene root named ConsentScript, which the paths used by Consent and Press
    // depend on.
    void SetUp() override {
        assets.Write("scenes/ConsentTest.json",
                     R"({"objects": [{"name": "ConsentScript", "template": "prefabs/ads/ConsentDialog.json"}]})");
    }
    /// The first scene of a run, with the consent template in it.
    void StartRun() {
        // LoadNow returns an error text, empty on success. A failed assertion here leaves only
        // this helper; the calling test still goes on.
        ASSERT_EQ(engine().scenes.LoadNow("ConsentTest"), "");
        Frames(2);
    }
    // Gives null when the object is absent as well as when it lacks the component, so Dialog can
    // pass the null on to the test's assertion.
    ConsentScript* Consent() {
        auto* root = Platform::GameObject::Find("/ConsentScript");
        return root ? root->GetComponent<ConsentScript>() : nullptr;
    }
    /// The dialog as the component took it (Find does not see it once it is hidden).
    Platform::GameObject* Dialog() {
        auto* consent = Consent();
        return consent ? consent->dialog.Get() : nullptr;
    }
    // Call it only while the dialog is shown: the object and its button are used without a null
    // test, and Find does not see a hidden dialog.
    void Press(const char* button) {
        Platform::GameObject::Find(std::string("/ConsentScript/Dialog/Panel/") + button)
            ->GetComponent<Platform::Button>()
            ->Press();
    }
    // The order matters: the check starts from the ready event, so waiting for it before the
    // service is ready would find no check under way. The limit of 600 frames keeps a service that
    // never gets ready from hanging the test.
    void WaitForAnalytics() {
        for (int i = 0; i < 600 && !ads().initialized(); ++i) Frames(1);
        Frames(1);  // the ready event starts the check
        analytics().WaitForCheck();
    }
    // Combines the initialize request, both banner views and the request counts of the three ad
    // kinds, so a call by one of these routes is enough to make it false.
    bool NoAdCallYet() {
        return !ads().initializeRequested() && !AdsUtility::BannerViewNormal && !AdsUtility::BannerViewRectangle &&
               Requests("banner", 0) == 0 && Requests("interstitial", 0) == 0 && Requests("rewarded", 4) == 0;
    }
};

TEST_F(ConsentTest, TheFirstRunAsksAndCallsNoAdServiceBeforeTheAnswer) {
    StartRun();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->name(), "Dialog");
    EXPECT_TRUE(Dialog()->activeInHierarchy());
    // Three seconds with the question unanswered give a delayed or timed start the chance to show
    // itself.
    Run(3);
    EXPECT_TRUE(NoAdCallYet());

    Press("Yes");
    EXPECT_FALSE(Dialog()->activeInHierarchy());
    EXPECT_EQ(Preferences::GetInt("ConsentAccepted"), 1);
    EXPECT_EQ(Preferences::GetInt("ConsentValue"), 1);
    EXPECT_TRUE(ads().initializeRequested());
    EXPECT_TRUE(ads().consent());
    EXPECT_TRUE(AdsUtility::BannerViewNormal && AdsUtility::BannerViewRectangle);
    EXPECT_EQ(Log::CountContaining("consent: True"), 1u);
}

TEST_F(ConsentTest, ANoIsStoredAndTheNextRunStartsWithoutAskingWithConsentFalse) {
    StartRun();
    Press("No");
    EXPECT_EQ(Preferences::GetInt("ConsentAccepted"), 1);
    EXPECT_EQ(Preferences::GetInt("ConsentValue"), 0);
    EXPECT_FALSE(ads().consent());
    EXPECT_FALSE(analytics().personalDataAllowed());
    Frames(1);  // the frame's end makes the writes durable

    // After the restart the answer can come only from the preferences, since no button is pressed
    // in the second run.
    Restart();
    StartRun();
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_TRUE(ads().initializeRequested());
    EXPECT_FALSE(ads().consent());
    EXPECT_FALSE(analytics().personalDataAllowed());
    EXPECT_EQ(Log::CountContaining("consent: False"), 1u);
}

TEST_F(ConsentTest, TheStoredAnswerStartsTheServicesAtOnceAndTheObjectOutlivesSceneLoads) {
    // Writing both keys before StartRun puts the preferences in the state an earlier run with a
    // "No" would leave.
    Preferences::SetInt("ConsentAccepted", 1);
    Preferences::SetInt("ConsentValue", 0);
    StartRun();
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_TRUE(ads().initializeRequested());
    EXPECT_FALSE(ads().consent());
    EXPECT_EQ(Log::CountContaining("consent: False"), 1u);

    // Every scene change passes the loading scene again: its copy of the object steps aside.
    ASSERT_EQ(engine().scenes.LoadNow("BenchEmpty"), "");
    Frames(2);
    ASSERT_EQ(engine().scenes.LoadNow("ConsentTest"), "");
    Frames(2);
    // The scene was loaded twice but the service may start only once, so the second copy must not
    // act on the stored answer again.
    EXPECT_EQ(Log::CountContaining("Ad service started with consent"), 1u);
    int consentObjects = 0;
    // Find returns a single object and could not reveal a duplicate, so the roots of every live
    // scene are counted. Each comparison adds 0 or 1 to the total.
    const auto live = Platform::SceneManager::LiveScenes();
    for (std::size_t i = 0; i < live.count; ++i)
        for (auto* root : live.items[i]->roots()) consentObjects += root->GetComponent<ConsentScript>() != nullptr;
    EXPECT_EQ(consentObjects, 1);
    EXPECT_NE(Platform::GameObject::Find("/ConsentScript"), nullptr);
}

TEST_F(ConsentTest, TheReadyServiceLoadsTheFirstRewardedVideoAndChecksAnalytics) {
    StartRun();
    Press("Yes");
    WaitForAnalytics();
    Frames(1);  // the worker's log line reaches the debug log at the next frame
    EXPECT_TRUE(CustomAnalytics::AnalyticsOKToUse);
    EXPECT_EQ(Log::CountContaining("analytics may be used"), 1u);
    // The test itself asks for no video: the ready service has to have started this load. The
    // extra 0.1 s carries the clock past the load time.
    Run(ads().settings().rewardedLoadSeconds + 0.1);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(4));

    CustomAnalytics::logDesignEvent("Watch Video To Get Coins Clicked");
    // Spaces in the event name become underscores, and the same changed name appears in the log,
    // in the file and in the test hooks.
    EXPECT_EQ(Log::Last(), "Analytics: Watch_Video_To_Get_Coins_Clicked");
    const auto lines = ReadLines(analytics().eventFile());
    // Exactly one line also shows that start-up and consent wrote no events of their own.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Watch_Video_To_Get_Coins_Clicked");
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[0]["run"], analytics().runId());
    EXPECT_EQ(hooks().LastAnalyticsEvent(), "Watch_Video_To_Get_Coins_Clicked");
}

TEST_F(ConsentTest, AskedAgainTheNewAnswerRestartsTheServicesWithIt) {
    StartRun();
    Press("Yes");
    WaitForAnalytics();
    Run(ads().settings().rewardedLoadSeconds + 0.1);
    ASSERT_TRUE(ads().IsRewardedVideoAvailable(4));

    Consent()->AskAgain();
    EXPECT_TRUE(Dialog()->activeInHierarchy());
    Press("No");
    EXPECT_FALSE(Dialog()->activeInHierarchy());
    EXPECT_EQ(Preferences::GetInt("ConsentValue"), 0);
    EXPECT_FALSE(ads().consent());
    EXPECT_FALSE(analytics().personalDataAllowed());
    EXPECT_FALSE(ads().initialized()) << "the ad service starts again";
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(4)) << "the video loaded under the old answer is dropped";
    EXPECT_EQ(Log::CountContaining("Ad service started with consent"), 1u) << "the handlers are not added twice";

    WaitForAnalytics();
    Frames(1);
    EXPECT_EQ(Log::CountContaining("Ad service initialized."), 2u);
    EXPECT_EQ(Log::CountContaining("analytics may be used"), 2u);
    Run(ads().settings().rewardedLoadSeconds + 0.1);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(4)) << "the first rewarded video loads again";
    CustomAnalytics::logDesignEvent("Play_Button_Clicked");
    const auto lines = ReadLines(analytics().eventFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_FALSE(lines.back().contains("run")) << "no personal data after the no";
}

TEST_F(ConsentTest, EventsBeforeTheCheckCompletesAreDropped) {
    // Half a second keeps the worker busy long enough for the second event to fall inside the
    // check. It has to be set before the ready event starts that check.
    analytics().settings().dependencySeconds = 0.5;
    StartRun();
    Press("Yes");
    CustomAnalytics::logDesignEvent("Play_Button_Clicked");  // the service is not even ready yet
    for (int i = 0; i < 600 && !ads().initialized(); ++i) Frames(1);
    Frames(1);
    CustomAnalytics::logDesignEvent("Play_Button_Clicked");  // the check is running
    EXPECT_FALSE(analytics().checkFinished());
    analytics().WaitForCheck();
    CustomAnalytics::logDesignEvent("Play_Button_Clicked");
    // Of three calls the first two are refused with a log line each, and only the third is
    // written. Refused events are not kept for later, or the count here would be 3.
    EXPECT_EQ(hooks().AnalyticsCount("Play_Button_Clicked"), 1);
    EXPECT_EQ(ReadLines(analytics().eventFile()).size(), 1u);
    EXPECT_EQ(Log::CountContaining("Analytics cannot be used"), 2u);
}

TEST_F(ConsentTest, AFailedCheckDisablesAnalyticsForTheRunButNotTheAds) {
    // The configured value is what the check is told to report, while status is what the log
    // should show. They differ in the second case, where 0 is configured but the blocked event
    // file turns the result into 1.
    struct Case {
        const char* what;
        int configured;
        int status;
    };
    for (const Case& c : {Case{"a dependency reported missing", 3, 3}, Case{"the event file cannot be made", 0, 1}}) {
        SCOPED_TRACE(c.what);
        // The restart gives each case a run of its own. The status, the folder and the stored
        // consent must all be in place before StartRun, which sets the chain leading to the check
        // in motion.
        Restart();
        analytics().settings().dependencyStatus = c.configured;
        if (c.status == 1) std::filesystem::create_directories(analytics().eventFile());  // a folder in its place
        Preferences::SetInt("ConsentAccepted", 1);
        Preferences::SetInt("ConsentValue", 1);
        StartRun();
        WaitForAnalytics();
        Frames(1);
        EXPECT_FALSE(CustomAnalytics::AnalyticsOKToUse);
        const std::string line = "Could not resolve all Analytics dependencies: " + std::to_string(c.status);
        EXPECT_EQ(Log::CountContaining(line), 1u);
        CustomAnalytics::logDesignEvent("Play_Button_Clicked");
        EXPECT_EQ(hooks().AnalyticsCount("Play_Button_Clicked"), 0);
        // Testing for a regular file rather than for existence matters in the second case, where a
        // folder stands at that path.
        EXPECT_FALSE(std::filesystem::is_regular_file(analytics().eventFile()));
        // An interstitial after the failed check shows that the ad service does not depend on the
        // analytics result.
        AdsUtility::showAd(2);
        EXPECT_NE(ads().interstitial(), nullptr);
        std::filesystem::remove_all(analytics().eventFile());
    }
}

TEST_F(ConsentTest, WithoutPersonalDataALineHoldsTheEventNameOnly) {
    // Each round leaves one of the two barriers in place: first consent is refused and the flag is
    // off, then consent is given and the flag forbids the data. Either one alone must strip the
    // line.
    for (const bool byFlag : {false, true}) {
        SCOPED_TRACE(byFlag ? "--no-analytics" : "consent no");
        // Without this the second round would also read the first round's line and the size check
        // would see 2.
        std::filesystem::remove(analytics().eventFile());
        Platform::AnalyticsService::ForbidPersonalData(byFlag);
        // The value passed equals byFlag: false in the consent round, true in the flag round.
        analytics().SetPersonalDataAllowed(!byFlag ? false : true);
        // Set by hand, so that events are written without starting the ad service or running the
        // check.
        CustomAnalytics::AnalyticsOKToUse = true;
        CustomAnalytics::logDesignEvent("Level 1 Started");
        const auto lines = ReadLines(analytics().eventFile());
        ASSERT_EQ(lines.size(), 1u);
        // Comparing the whole object makes an extra field fail, not just a time or run id.
        EXPECT_EQ(lines[0], (nlohmann::json{{"name", "Level_1_Started"}}));
    }
}

TEST_F(ConsentTest, TheDialogsLinksOpenTheConfiguredPages) {
    StartRun();
    Press("PrivacyPolicy");
    Press("Terms");
    const auto& opened = Platform::Device::openedURLs();
    // Only the two newest entries are compared, so addresses opened earlier in the list do not
    // matter.
    ASSERT_GE(opened.size(), 2u);
    auto* consent = Consent();
    EXPECT_EQ(opened[opened.size() - 2], consent->PrivacyPolicyLink);
    EXPECT_EQ(opened.back(), consent->TermConditionsLink);
}

} // namespace
