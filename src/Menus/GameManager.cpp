#include "Menus/GameManager.h"

#include <algorithm>
#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Ads/VardoAdSdkHelper.h"
#include "Gameplay/GamePlayManager.h"
#include "Menus/AboutUS.h"
#include "Menus/LevelSelection.h"
#include "Menus/MainMenu.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/EconomyManager.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Store.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT_NAMED(SingleSceneTemplate::GameManager, "GameManager");

namespace SingleSceneTemplate {

namespace {

/// Hides every child of the container and shows child k (when it has one).
void ShowOnlyChild(Platform::GameObject* container, int k) {
    if (!container) return;
    Platform::Transform& holder = container->transform();
    for (std::size_t i = 0; i < holder.childCount(); ++i) holder.GetChild(i)->gameObject().SetActive(false);
    // Everything is hidden by now, so a k without a child leaves the container blank.
    if (k >= 0 && static_cast<std::size_t>(k) < holder.childCount())
        holder.GetChild(static_cast<std::size_t>(k))->gameObject().SetActive(true);
}

} // namespace

void GameManager::Bind(Platform::Binder& binder) {
    binder("_mainMenuObj", _mainMenuObj)("_levelSelectionObj", _levelSelectionObj)("_storeObj", _storeObj)
        ("_aboutUS", _aboutUS)("_gamePlayManagerObj", _gamePlayManagerObj)("ExitDialogue", ExitDialogue)
        ("modeSelection", modeSelection)("dummyLoading", dummyLoading)("gamepromotionIcon", gamepromotionIcon)
        ("gamepromobtn", gamepromobtn)("isRecommendedWeapon", isRecommendedWeapon)
        ("_screenSpecificHeader", _screenSpecificHeader)("_screenSpecificFooter", _screenSpecificFooter)
        ("isInitialized", isInitialized)("recommendedWeaponIndex", recommendedWeaponIndex);
    binder.Operation("ShowAd", this, &GameManager::ShowAd)
        .Operation("ButtonClick", this, &GameManager::ButtonClick)
        .Operation("InGamePromotion", this, &GameManager::InGamePromotion)
        .Operation("ShowScreen", this, &GameManager::ShowScreen)
        .Operation("OpenScreen", this, &GameManager::OpenScreen)
        .Operation("StartLevel", this, &GameManager::StartLevel);
}

void GameManager::OnEnable() {
    // The manager enabled last takes the instance pointer.
    instance = this;
    // Dropping earlier connections first keeps a repeated enable from answering one click twice.
    connections_.clear();
    connections_.emplace_back(MainMenu::onMMbuttonclick,
                              MainMenu::onMMbuttonclick.Add(this, &GameManager::OnMainMenuButton));
    connections_.emplace_back(LevelSelection::onLSbuttonclick,
                              LevelSelection::onLSbuttonclick.Add(this, &GameManager::OnLevelSelectionButton));
    connections_.emplace_back(Store::onSTbuttonclick, Store::onSTbuttonclick.Add(this, &GameManager::OnStoreButton));
    connections_.emplace_back(AboutUS::onAUbuttonclick,
                              AboutUS::onAUbuttonclick.Add(this, &GameManager::OnAboutUsButton));
    // The gameplay scene never raises its three button events while the menu runs; the menu still
    // answers them the way a player would expect.
    connections_.emplace_back(GamePlayManager::OnGamePlayBtnEvent,
                              GamePlayManager::OnGamePlayBtnEvent.Add([this](Platform::GameObject*) { ButtonClick(); }));
    connections_.emplace_back(GamePlayManager::OnRestartEvent, GamePlayManager::OnRestartEvent.Add([this] { StartLevel(); }));
    connections_.emplace_back(GamePlayManager::OnHomeBtnEvent, GamePlayManager::OnHomeBtnEvent.Add([this] { OpenScreen(0); }));
}

// Stops the event handling only; instance stays set until the object is destroyed.
void GameManager::OnDisable() { connections_.clear(); }

void GameManager::OnDestroy() {
    connections_.clear();
    // The test keeps the registration of another manager that was enabled after this one.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    Platform::Time::SetTimeScale(1);
    // Comes before ShowScreen so that a screen opened at once finds the weapon data. The result is
    // ignored: after a failed load the menu runs on with the data it had.
    EconomyManager::loadGameEconomy();
    SoundManager::SetMusic(SoundManager::Music::MainMenu, SoundManager::MusicState::Play);
    AdsUtility::hideBanner(AdsUtility::BannerViewRectangle);
    AdsUtility::showBanner(0, AdsUtility::BannerViewNormal);
    ShowScreen();
}

void GameManager::ButtonClick() { SoundManager::PlayFX(SoundManager::FX::ButtonClick); }

// Index 0 opens level selection and 1 the about-us panel; other values only make the click sound.
void GameManager::OnMainMenuButton(int index) {
    ButtonClick();
    if (index == 0) OpenScreen(1);
    else if (index == 1) OpenScreen(3);
}

// Indexes 1 and 2 both lead to the store: 1 as the ordinary visit with an interstitial break
// (screen 2), 2 on the recommended weapon without one (screen 5).
void GameManager::OnLevelSelectionButton(int index) {
    ButtonClick();
    if (index == 0) {
        StartLevel();
    } else if (index == 1) {
        CustomAnalytics::logDesignEvent("Play_Button_Clicked");
        OpenScreen(2);
    } else if (index == 2) {
        OpenScreen(5);
    }
}

void GameManager::OnStoreButton(int index) {
    ButtonClick();
    if (index == 0) StartLevel();
    else if (index == 1) OpenScreen(1);
    else if (index == 2) OpenScreen(0);
}

void GameManager::OnAboutUsButton(int index) {
    ButtonClick();
    if (index == 0) VardoAdSdkHelper::MoreApps();
    else if (index == 1) OpenScreen(0);
}

// The number must be stored first, because ShowScreen reads it back from the session. A number no
// screen has is stored too, but changes no objects.
void GameManager::OpenScreen(int screen) {
    SessionManager::screenNo = screen;
    ShowScreen();
}

// Six screens share four pairs: 6 uses the level-selection pair of screen 1, and 5 the store pair
// of screen 2. A new screen needs a case here, or it keeps the previous header and footer.
int GameManager::HeaderFooterOf(int screen) {
    switch (screen) {
    case 0: return 0;
    case 1: case 6: return 1;
    case 2: case 5: return 2;
    case 3: return 3;
    default: return -1;
    }
}

void GameManager::ShowScreen() {
    const int screen = SessionManager::screenNo;
    SwitchScreenObjects(screen);
    ShowHeaderAndFooter(screen);
    if (screen == 5) SetActive(_storeObj, true);  // last, so the store opens on the weapon just set
    // Has to follow SwitchScreenObjects, which has just activated level selection. LevelClicked
    // gets one more than the session's number, so 4 is passed as 5.
    if (screen == 6) {
        if (LevelSelection* levels = _levelSelectionObj.Get()) levels->LevelClicked(SessionManager::currentLevelNumber + 1);
    }
}

// Each case sets only the objects it names and the rest keep their state. Screen 3, for instance,
// puts about-us on top of whatever was showing, and screen 0 takes it away again.
void GameManager::SwitchScreenObjects(int screen) {
    switch (screen) {
    case 0:
        SetActive(_mainMenuObj, true);
        SetActive(_storeObj, false);
        SetActive(_aboutUS, false);
        SetActive(_levelSelectionObj, false);
        break;
    case 1:
    case 6:
        SetActive(_mainMenuObj, false);
        SetActive(_storeObj, false);
        SetActive(_levelSelectionObj, true);
        break;
    case 2:
        SetActive(_mainMenuObj, false);
        SetActive(_storeObj, true);
        // Runs beside the screen change: the store is already active under the overlay, and the
        // false means no mode selection follows.
        StartRoutine(InterstitialBreak(storeInterstitialPlacement, false), "StoreEntryAd");
        break;
    case 3:
        SetActive(_aboutUS, true);
        break;
    case 5:
        SetActive(_levelSelectionObj, false);
        OpenRecommendedWeaponInStore();
        break;
    default:
        break;
    }
}

void GameManager::OpenRecommendedWeaponInStore() {
    // Remembered until the store's exit, where ShowAd uses it to choose the way on.
    isRecommendedWeapon = true;
    // The recommendation is a 1-based weapon number; the store counts from 0.
    if (Store* store = _storeObj.Get()) store->currentWeaponIndex = std::max(0, recommendedWeaponIndex - 1);
}

void GameManager::ShowHeaderAndFooter(int screen) {
    const int k = HeaderFooterOf(screen);
    // An unknown screen leaves the current header and footer in place rather than blanking them.
    if (k < 0) return;
    ShowOnlyChild(_screenSpecificHeader.Get(), k);
    ShowOnlyChild(_screenSpecificFooter.Get(), k);
}

// After a recommended-weapon visit, play goes on through PlayClicked with no interstitial;
// otherwise the break runs and ends in mode selection. The flag is cleared on the way so that the
// next ordinary exit takes the second path.
void GameManager::ShowAd(int index) {
    ButtonClick();
    SetActive(_storeObj, false);
    if (isRecommendedWeapon) {
        isRecommendedWeapon = false;
        if (LevelSelection* levels = _levelSelectionObj.Get()) levels->PlayClicked();
        return;
    }
    StartRoutine(InterstitialBreak(index, true), "StoreExitAd");
}

// The overlay shows for 0.25 s before the ad is requested and goes 4.25 s afterwards, about 4.5 s
// in all. The hold is a fixed time, not a wait for the ad to close, and both waits use real time
// so the time scale doesn't stretch them.
Platform::Routine GameManager::InterstitialBreak(int placement, bool thenShowModeSelection) {
    SetPromotionIcon();
    SetActive(dummyLoading, true);
    co_await Platform::WaitForSecondsRealtime(overlayLeadSeconds);
    AdsUtility::showAd(placement);
    co_await Platform::WaitForSecondsRealtime(interstitialHoldSeconds);
    SetActive(dummyLoading, false);
    if (thenShowModeSelection) SetActive(modeSelection, true);
}

void GameManager::SetPromotionIcon() {
    Platform::Button* button = gamepromobtn.Get();
    if (!button || gamepromotionIcon.empty()) return;
    // One icon gives 1 choice and any longer list 2; an empty list has already returned above.
    const int choices = static_cast<int>(std::min<std::size_t>(2, gamepromotionIcon.size()));
    Platform::Image* icon = gamepromotionIcon[static_cast<std::size_t>(Platform::Random::Range(0, choices))].Get();
    if (Platform::Image* picture = button->image(); picture && icon) picture->sprite = icon->sprite;
}

void GameManager::InGamePromotion(std::string ingameid) {
    const std::string page = GameConfig::Current().StorePage(AdsUtility::MyEscapeURL(ingameid));
    if (page.empty()) Platform::Log::Write("GameManager: no store page for '" + ingameid + "'");
    else Platform::Device::OpenURL(page);
}

void GameManager::StartLevel() {
    SetActive(dummyLoading, true);
    AdsUtility::showAd(startLevelInterstitialPlacement);
    // Must be set before the load: the scene loaded below is the loading scene, and this names the
    // one to go on to.
    SessionManager::loadingSceneIndex = SessionManager::SceneNameEnum::GamePlayScene;
    Platform::SceneManager::LoadScene(Constants::SceneName(Constants::SceneNameEnum::LoadingScene));
}

} // namespace SingleSceneTemplate
