// The sound manager: each effect on its own source at the effect volume, restarting rather than
// layering, the silent values; the music tracks and their states; the stored volumes; missing
// sources and a missing manager; registration; the check-point sounds and the animation-event helpers.
#include "Menus/Session/CheckPointSoundHandler.h"
#include "Menus/PlaySound.h"
#include "Menus/ScratchHandler.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PreferenceStore.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using FX = SoundManager::FX;
using Music = SoundManager::Music;
using MusicState = SoundManager::MusicState;
using SourceField = Ref<AudioSource> SoundManager::*;

/// Every effect with a source, and the field it plays.
const std::vector<std::pair<FX, SourceField>> effectSources = {
    {FX::ButtonClick, &SoundManager::buttonClick}, {FX::LevelFail, &SoundManager::levelFail},
    {FX::LevelComplete, &SoundManager::levelComplete}, {FX::Scratch, &SoundManager::scratch},
    {FX::Alert, &SoundManager::alert}, {FX::HeadShot, &SoundManager::headShot},
    {FX::BodyShot, &SoundManager::bodyShot}, {FX::GlassBreak, &SoundManager::glassBreak},
    {FX::DialogBox, &SoundManager::dialogBox}, {FX::Fire, &SoundManager::fire},
    {FX::SlowMo, &SoundManager::slowMo}, {FX::Stamp, &SoundManager::stampSound},
    {FX::Whoosh, &SoundManager::whoosh}, {FX::Bear, &SoundManager::bear},
    {FX::Deer, &SoundManager::deer}, {FX::Dino, &SoundManager::dino},
    {FX::Wolf, &SoundManager::wolf}, {FX::Lion, &SoundManager::lion},
    {FX::Rhino, &SoundManager::rhino}, {FX::Hynea, &SoundManager::hynea},
};
// These four stay out of effectSources because PlayFX does not reach them: SetMusic drives the two
// tracks, and Coins() and Zoom() play the other two. Playing and StopAll walk both lists, so a new
// source field has to join one of them, or a wrong play on it would go unnoticed.
const std::vector<SourceField> otherSources = {&SoundManager::mainMenu, &SoundManager::gamePlay,
                                               &SoundManager::coins, &SoundManager::zoom};

// Each test gets its own fixture, so its own engine and its own clip. A test that wants a manager
// makes it with MakeManager, because several tests need the stored volumes set first, or no
// manager at all.
class SoundManagerTest : public ::testing::Test {
protected:
    Engine engine;
    // Two seconds outlast the longest stretch a test lets a source play, Run(30) or about half a
    // second, so a source found silent was stopped or paused and did not just reach the end of its
    // clip.
    std::shared_ptr<AudioClip> tone = AudioClip::Generate("Tone", 48000, 2.0, [](double) { return 0.25f; });

    void SetUp() override {
        engine.System<Audio>().AddClip(tone);
        // Some tests compare the whole of Log::Lines(), so whatever was logged before the test
        // body has to go.
        Log::Clear();
    }

    /// A manager whose sources are children, set before it is first enabled (as scene data does).
    SoundManager* MakeManager(bool withSources = true, std::string_view name = "SoundManager") {
        GameObject* root = GameObject::Create(name);
        // Enabling the manager reads the stored volumes and writes the music volume to both
        // tracks. The root is therefore switched off while the fields are filled, and
        // SetActive(true) below runs that step with the sources in place.
        root->SetActive(false);
        auto* manager = root->AddComponent<SoundManager>();
        if (withSources) {
            for (const auto& [fx, field] : effectSources) manager->*field = MakeSource(*root);
            for (SourceField field : otherSources) manager->*field = MakeSource(*root);
        }
        root->SetActive(true);
        return manager;
    }
    // Puts each source on a child object of its own, so every field refers to a different source
    // and Playing can tell them apart.
    AudioSource* MakeSource(GameObject& root) {
        auto* source = GameObject::Create("Source", &root.transform())->AddComponent<AudioSource>();
        // With playOnAwake left on, activating the root could start the source, and Playing would
        // report sounds that no request asked for.
        source->playOnAwake = false;
        source->SetClip(tone);
        return source;
    }
    // Lists the playing sources in table order, effects first and then otherSources. It follows
    // every reference without a null check, so the manager must have been made with its sources.
    static std::vector<AudioSource*> Playing(const SoundManager& manager) {
        std::vector<AudioSource*> playing;
        for (const auto& [fx, field] : effectSources)
            if ((manager.*field)->isPlaying()) playing.push_back((manager.*field).Get());
        for (SourceField field : otherSources)
            if ((manager.*field)->isPlaying()) playing.push_back((manager.*field).Get());
        return playing;
    }
    // Has the same precondition as Playing: every source field must be filled.
    static void StopAll(const SoundManager& manager) {
        for (const auto& [fx, field] : effectSources) (manager.*field)->Stop();
        for (SourceField field : otherSources) (manager.*field)->Stop();
    }
    // Advances the engine in steps of a sixtieth of a second, so Run(30) is about half a second of
    // playback.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60.0);
    }
};

// ---- effects ----

TEST_F(SoundManagerTest, EachEffectPlaysItsOwnSourceAtTheEffectVolume) {
    SoundManager* manager = MakeManager();
    // 0.3 differs from both the default 0.8 and the 1.0 written to each source below, so finding
    // it on the source shows that PlayFX put it there.
    manager->SetSoundVolume(0.3f);
    for (const auto& [fx, field] : effectSources) {
        // Silences the effect from the round before. Comparing the whole list with a single entry
        // then also catches a request that starts a second source.
        StopAll(*manager);
        AudioSource* expected = (manager->*field).Get();
        expected->volume = 1.0f;
        SoundManager::PlayFX(fx);
        EXPECT_EQ(Playing(*manager), std::vector<AudioSource*>{expected}) << "FX " << static_cast<int>(fx);
        EXPECT_FLOAT_EQ(expected->volume, 0.3f) << "FX " << static_cast<int>(fx);
    }
}

TEST_F(SoundManagerTest, SilentAndUnknownEffectsPlayNothing) {
    SoundManager* manager = MakeManager();
    // The first three are named effects without a source of their own. The last two are plain
    // numbers cast to FX, one of them negative, to show that a value outside the known effects is
    // tolerated.
    for (FX fx : {FX::CowHit, FX::Tiger_LionHit, FX::DeerHit, static_cast<FX>(23), static_cast<FX>(-1)}) {
        SoundManager::PlayFX(fx);
        EXPECT_TRUE(Playing(*manager).empty()) << "FX " << static_cast<int>(fx);
    }
    // With a manager registered, a silent value leaves no log line; compare the skipped lines
    // written when there is no manager.
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SoundManagerTest, ASecondRequestRestartsTheEffectAndANewVolumeWaitsForTheNextOne) {
    SoundManager* manager = MakeManager();
    SoundManager::PlayFX(FX::HeadShot);
    Run(30);
    AudioSource& headShot = *manager->headShot;
    // Thirty frames make about 0.5 s. The bound of 0.4 leaves slack for how finely playback time
    // advances, yet is far enough from zero to make the restart below visible.
    EXPECT_GT(headShot.time(), 0.4f);
    manager->SetSoundVolume(0.5f);
    // 0.8 was copied to the source when PlayFX started it. SetSoundVolume changes only the value
    // that the next PlayFX copies, so the source shows 0.5 after the second request.
    EXPECT_FLOAT_EQ(headShot.volume, 0.8f) << "a playing effect keeps its volume";

    SoundManager::PlayFX(FX::HeadShot);
    EXPECT_TRUE(headShot.isPlaying());
    EXPECT_FLOAT_EQ(headShot.time(), 0.0f) << "restarted from the start, not layered";
    EXPECT_FLOAT_EQ(headShot.volume, 0.5f);
}

// The two refused requests come first, and all four sources must still be playing after them. Only
// then are scratch and alert stopped, with headShot checked last as the one that goes on.
TEST_F(SoundManagerTest, StopFXStopsOnlyScratchAndAlert) {
    SoundManager* manager = MakeManager();
    for (FX fx : {FX::Scratch, FX::Alert, FX::HeadShot, FX::Fire}) SoundManager::PlayFX(fx);
    SoundManager::StopFX(FX::HeadShot);
    SoundManager::StopFX(FX::Fire);
    EXPECT_EQ(Playing(*manager).size(), 4u);
    SoundManager::StopFX(FX::Scratch);
    EXPECT_FALSE(manager->scratch->isPlaying());
    SoundManager::StopFX(FX::Alert);
    EXPECT_FALSE(manager->alert->isPlaying());
    EXPECT_TRUE(manager->headShot->isPlaying());
}

TEST_F(SoundManagerTest, WhooshWritesItsLogLine) {
    SoundManager* manager = MakeManager();
    SoundManager::PlayFX(FX::Whoosh);
    EXPECT_EQ(Log::Last(), "WHOOSH");
    EXPECT_TRUE(manager->whoosh->isPlaying());
}

TEST_F(SoundManagerTest, CoinsAndZoomPlayAtTheirOwnVolume) {
    SoundManager* manager = MakeManager();
    // 0.9 is neither the effect volume of 0.8 nor the untouched 1.0 of the zoom source, so a
    // Coins() that applied the effect volume would be caught.
    manager->coins->volume = 0.9f;
    manager->Coins();
    manager->Zoom();
    EXPECT_TRUE(manager->coins->isPlaying());
    EXPECT_TRUE(manager->zoom->isPlaying());
    EXPECT_FLOAT_EQ(manager->coins->volume, 0.9f);
    EXPECT_FLOAT_EQ(manager->zoom->volume, 1.0f);
}

// ---- music ----

TEST_F(SoundManagerTest, MusicStatesPlayPauseResumeAndStopTheTrackAtTheMusicVolume) {
    SoundManager* manager = MakeManager();
    AudioSource& track = *manager->gamePlay;
    // Enabling the manager already set the track to 0.4. Raising it to 1 makes the check below
    // prove that Play writes the music volume again.
    track.volume = 1.0f;
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
    EXPECT_TRUE(track.isPlaying());
    EXPECT_FLOAT_EQ(track.volume, 0.4f);
    EXPECT_FALSE(manager->mainMenu->isPlaying());
    Run(30);

    SoundManager::SetMusic(Music::GamePlay, MusicState::Pause);
    EXPECT_FALSE(track.isPlaying());
    // The position is taken after the pause and compared after another half second of frames, then
    // again on resuming. Pause keeps the position, while Stop further down returns it to zero.
    const float heldAt = track.time();
    Run(30);
    EXPECT_FLOAT_EQ(track.time(), heldAt) << "a paused track holds its place";

    SoundManager::SetMusic(Music::GamePlay, MusicState::UnPause);
    EXPECT_TRUE(track.isPlaying());
    EXPECT_FLOAT_EQ(track.time(), heldAt) << "and resumes from it";

    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
    EXPECT_FALSE(track.isPlaying());
    EXPECT_FLOAT_EQ(track.time(), 0.0f);

    SoundManager::SetMusic(Music::MainMenu, MusicState::Play);
    EXPECT_TRUE(manager->mainMenu->isPlaying());
    // The game track is silent because it was stopped above; this does not show that starting one
    // track stops the other.
    EXPECT_FALSE(track.isPlaying());
}

TEST_F(SoundManagerTest, AnUnknownTrackPlaysNothing) {
    SoundManager* manager = MakeManager();
    SoundManager::SetMusic(static_cast<Music>(2), MusicState::Play);
    EXPECT_TRUE(Playing(*manager).empty());
}

// ---- volumes ----

TEST_F(SoundManagerTest, AFreshStoreGivesTheStoredDefaultsAndWritesThemBack) {
    SoundManager* manager = MakeManager();
    EXPECT_FLOAT_EQ(manager->SoundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.4f) << "the stored default, not the field's 0.6";
    // The fallback of -1 cannot be mistaken for a volume, so reading 0.8 proves that enabling the
    // manager wrote the key and did not just use a default in memory.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sound", -1), 0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music", -1), 0.4f);
    EXPECT_FLOAT_EQ(manager->mainMenu->volume, 0.4f);
    EXPECT_FLOAT_EQ(manager->gamePlay->volume, 0.4f);
}

TEST_F(SoundManagerTest, StoredVolumesAreAppliedWhenTheManagerIsEnabled) {
    // Both keys must be set before MakeManager, since the manager reads them as it is enabled.
    Preferences::SetFloat("Sound", 0.25f);
    Preferences::SetFloat("Music", 0.1f);
    SoundManager* manager = MakeManager();
    EXPECT_FLOAT_EQ(manager->soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.1f);
    EXPECT_FLOAT_EQ(manager->gamePlay->volume, 0.1f);
    SoundManager::PlayFX(FX::Bear);
    // An effect source takes the sound volume when it is played, unlike the tracks, which already
    // carry 0.1 before any request.
    EXPECT_FLOAT_EQ(manager->bear->volume, 0.25f);
}

TEST_F(SoundManagerTest, TheMusicSliderChangesAPlayingTrackAtOnce) {
    SoundManager* manager = MakeManager();
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
    manager->SetMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(manager->gamePlay->volume, 0.7f);
    // The slider writes to both tracks, including the one that is not playing, so a later switch
    // of track starts at the right level.
    EXPECT_FLOAT_EQ(manager->mainMenu->volume, 0.7f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Music"), 0.7f);
    EXPECT_TRUE(manager->gamePlay->isPlaying());
}

// Runs outside the fixture because it needs an engine whose data folder is known, so that the
// preference file can be opened from a second place.
TEST(SoundManagerStoreTest, VolumeSettersSaveAtOnce) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X characters in place with a unique ending, so this has to be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/sniper-sound-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    {
        // The inner block ends the life of the reader and the engine before remove_all deletes the
        // folder that holds their database.
        Engine::Options options;
        options.dataDir = dir.string();
        Engine engine(options);
        auto* manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        manager->SetSoundVolume(0.35f);
        manager->SetMusicVolume(0.15f);
        // Read back through a second connection before any frame ends: only a save puts it there.
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open((dir / "prefs.sqlite").string()));
        EXPECT_FLOAT_EQ(reader.GetFloat("Sound", -1), 0.35f);
        EXPECT_FLOAT_EQ(reader.GetFloat("Music", -1), 0.15f);
    }
    fs::remove_all(dir);
}

// ---- missing sources and a missing manager ----

TEST_F(SoundManagerTest, AManagerWithoutSourcesSkipsEveryRequest) {
    SoundManager* manager = MakeManager(false);
    // Counts from zero up to Hynea, which takes in the silent effects as well as those whose
    // source field is empty.
    for (int fx = 0; fx <= static_cast<int>(FX::Hynea); ++fx) {
        SoundManager::PlayFX(static_cast<FX>(fx));
        SoundManager::StopFX(static_cast<FX>(fx));
    }
    for (Music music : {Music::MainMenu, Music::GamePlay})
        for (MusicState state : {MusicState::Play, MusicState::Pause, MusicState::UnPause, MusicState::Stop})
            SoundManager::SetMusic(music, state);
    manager->SetMusicVolume(0.5f);
    // The loops above also sent every music state to missing tracks and set the music volume. A
    // single line in the log shows that all of it was skipped without a message, unlike Coins and
    // Zoom below.
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"WHOOSH"}) << "missing effect sources are skipped silently";

    manager->Coins();
    EXPECT_EQ(Log::Last(), "SoundManager: /SoundManager has no coins source, Coins skipped");
    manager->Zoom();
    EXPECT_EQ(Log::Last(), "SoundManager: /SoundManager has no zoom source, Zoom skipped");
}

TEST_F(SoundManagerTest, WithoutAManagerStaticCallsLogAndSkip) {
    ASSERT_EQ(SoundManager::Instance, nullptr);
    SoundManager::PlayFX(FX::ButtonClick);
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, PlayFX(ButtonClick) skipped");
    SoundManager::StopFX(FX::Alert);
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, StopFX(Alert) skipped");
    SoundManager::SetMusic(Music::GamePlay, MusicState::Pause);
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, SetMusic(GamePlay, Pause) skipped");
    SoundManager::PlayFX(static_cast<FX>(40));
    // A value without a name is printed as its number, so the message still says what was asked
    // for.
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, PlayFX(40) skipped");

    Log::Clear();
    SoundManager::PlayFX(FX::Whoosh);
    // WHOOSH comes before the skipped message, so PlayFX writes it before it gives up for want of
    // a manager.
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{
                                "WHOOSH", "SoundManager: no sound manager in the scene, PlayFX(Whoosh) skipped"}));

    auto* animator = GameObject::Create("Animator");
    // The helpers are given no manager. They go through the static calls, so the same skipped
    // messages appear, naming the effect each one asks for.
    animator->AddComponent<PlaySound>()->PlayStampSound();
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, PlayFX(Stamp) skipped");
    animator->AddComponent<ScratchHandler>()->StopScratchSound();
    EXPECT_EQ(Log::Last(), "SoundManager: no sound manager in the scene, StopFX(Scratch) skipped");
}

// ---- registration ----

TEST_F(SoundManagerTest, TheFirstLiveManagerStaysRegisteredUntilItIsDestroyed) {
    SoundManager* first = MakeManager(true, "First");
    SoundManager* second = MakeManager(true, "Second");
    EXPECT_EQ(SoundManager::Instance, first);
    EXPECT_FLOAT_EQ(second->musicVolume, 0.4f) << "a second manager still takes the stored volumes";

    first->gameObject().SetActive(false);
    EXPECT_EQ(SoundManager::Instance, first) << "disabled is not destroyed";
    Destroy(&first->gameObject());
    // Destroy does not take effect on the spot; the frame that follows removes the object, and the
    // registration is cleared with it.
    Run(1);
    EXPECT_EQ(SoundManager::Instance, nullptr);
    SoundManager::PlayFX(FX::Fire);
    // The second manager is alive and enabled, yet the request finds no one: registration is tried
    // when a manager is enabled, not when the registered one goes.
    EXPECT_FALSE(second->fire->isPlaying()) << "the second manager was not registered when it was enabled";

    // Switching it off and on enables it again, this time with Instance empty, so it registers.
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    EXPECT_EQ(SoundManager::Instance, second);
}

TEST_F(SoundManagerTest, EveryFieldIsBoundUnderItsName) {
    // Bind reports each member to the visitor by kind. The three sets sort the names into audio
    // sources, float fields and callable operations, so a name bound as the wrong kind shows up
    // too.
    struct Names : FieldVisitor {
        std::set<std::string> references, numbers, operations;
        void Reference(std::string_view name, RefAccess& access) override {
            if (access.TargetType() == "AudioSource") references.emplace(name);
        }
        void Field(std::string_view name, float&) override { numbers.emplace(name); }
        void Operation(std::string_view name, const OperationAccess&) override { operations.emplace(name); }
    } names;
    // Binding has to report a reference even while it is empty, so the manager is made without
    // sources.
    SoundManager* manager = MakeManager(false);
    Binder binder(names);
    manager->Bind(binder);
    // Whole sets are compared, so an extra name fails as well as a missing one. The 24 names are
    // the 20 effect sources plus the four in otherSources.
    EXPECT_EQ(names.references,
              (std::set<std::string>{"mainMenu", "gamePlay", "buttonClick", "levelFail", "levelComplete", "scratch",
                                     "alert", "headShot", "bodyShot", "glassBreak", "dialogBox", "fire", "slowMo",
                                     "stampSound", "coins", "zoom", "whoosh", "bear", "deer", "dino", "wolf", "lion",
                                     "rhino", "hynea"}));
    EXPECT_EQ(names.numbers, (std::set<std::string>{"soundVolume", "musicVolume"}));
    EXPECT_EQ(names.operations, (std::set<std::string>{"SetMusic", "PlayFX", "StopFX", "Coins", "Zoom",
                                                       "SetSoundVolume", "SetMusicVolume"}));
}

// ---- the animation-event helpers ----

TEST_F(SoundManagerTest, PlaySoundAndScratchHandlerForwardToTheManager) {
    SoundManager* manager = MakeManager();
    auto* animator = GameObject::Create("Animator");
    auto* play = animator->AddComponent<PlaySound>();
    auto* scratch = animator->AddComponent<ScratchHandler>();
    play->PlayLevelSound();
    // PlayLevelSound plays the dialog box effect, not levelComplete or levelFail.
    EXPECT_TRUE(manager->dialogBox->isPlaying());
    play->PlayStampSound();
    EXPECT_TRUE(manager->stampSound->isPlaying());
    scratch->PlayScratchSound();
    EXPECT_TRUE(manager->scratch->isPlaying());
    scratch->StopScratchSound();
    EXPECT_FALSE(manager->scratch->isPlaying());
}

// ---- the check-point sound handler ----

class CheckPointSoundHandlerTest : public SoundManagerTest {
protected:
    // Builds a handler on an active object, so it registers at once, but its start waits for the
    // next frame. Tests that need the started state call Run(1) first.
    CheckPointSoundHandler* MakeHandler(bool withSource = true) {
        // The handler's fields hold clip names rather than clips, so clips with these names must
        // be known to the audio system before a request is made.
        for (const char* name : {"CheckPoint", "Conversion", "Prick"})
            engine.System<Audio>().AddClip(AudioClip::Generate(name, 48000, 0.5, [](double) { return 0.5f; }));
        GameObject* object = GameObject::Create("CheckPoints");
        if (withSource) object->AddComponent<AudioSource>()->playOnAwake = false;
        auto* handler = object->AddComponent<CheckPointSoundHandler>();
        handler->CheckPointsound = "CheckPoint";
        handler->ConversionSound = "Conversion";
        handler->PrickSound = "Prick";
        return handler;
    }
};

TEST_F(CheckPointSoundHandlerTest, EachRequestPutsItsClipOnTheHandlersSourceAndPlaysIt) {
    CheckPointSoundHandler* handler = MakeHandler();
    Run(1);
    AudioSource* source = handler->CheckPointAudioSource.Get();
    ASSERT_EQ(source, handler->GetComponent<AudioSource>()) << "it takes its own source when it starts";
    const std::vector<std::pair<void (CheckPointSoundHandler::*)(), std::string>> table = {
        {&CheckPointSoundHandler::CheckPointSound, "CheckPoint"},
        {&CheckPointSoundHandler::TransformationSound, "Conversion"},
        {&CheckPointSoundHandler::CrossHairPrick, "Prick"},
    };
    for (const auto& [request, clip] : table) {
        // Without this stop, the clip from the row before could still be playing and make the
        // isPlaying check pass by itself.
        source->Stop();
        (handler->*request)();
        EXPECT_EQ(source->clipName(), clip);
        ASSERT_NE(source->clip(), nullptr);
        EXPECT_EQ(source->clip()->name(), clip);
        EXPECT_TRUE(source->isPlaying()) << clip;
    }
}

// The rule is the reverse of SoundManager's: the newest handler replaces the registered one. When
// it is destroyed the registration becomes empty and does not fall back to the first, which is
// still alive.
TEST_F(CheckPointSoundHandlerTest, TheLastCreatedRegistersAndADestroyedOneIsForgotten) {
    CheckPointSoundHandler* first = MakeHandler();
    EXPECT_EQ(CheckPointSoundHandler::_instance, first);
    CheckPointSoundHandler* second = MakeHandler();
    EXPECT_EQ(CheckPointSoundHandler::_instance, second);
    Destroy(&second->gameObject());
    Run(1);
    EXPECT_EQ(CheckPointSoundHandler::_instance, nullptr);
}

TEST_F(CheckPointSoundHandlerTest, ARequestBeforeItsStartOrWithoutASourceIsSafe) {
    CheckPointSoundHandler* handler = MakeHandler();
    handler->CrossHairPrick();  // created this frame, not started yet
    // The start that fills CheckPointAudioSource has not run yet, but the request still has to
    // reach the source on the object.
    EXPECT_TRUE(handler->GetComponent<AudioSource>()->isPlaying());

    CheckPointSoundHandler* silent = MakeHandler(false);
    Run(1);
    silent->CheckPointSound();
    EXPECT_EQ(Log::Last(), "CheckPointSoundHandler: /CheckPoints has no audio source, CheckPointSound skipped");
}

} // namespace
