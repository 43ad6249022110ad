#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

class AboutUS;

namespace SingleSceneTemplate {

class LevelSelection;
class MainMenu;
class Store;

/// The menu scene's manager: shows the screen the session's screenNo names, switches screens on the
/// click events of the main menu, level selection, store and about-us screens, runs the interstitial
/// breaks around the store, and starts the gameplay scene through the loading scene.
class GameManager final : public Platform::Component {
public:
    static inline GameManager* instance = nullptr;
    Platform::Ref<MainMenu> _mainMenuObj;
    Platform::Ref<LevelSelection> _levelSelectionObj;
    Platform::Ref<Store> _storeObj;
    Platform::Ref<::AboutUS> _aboutUS;
    /// Not used by the screen flow.
    Platform::Ref<Platform::GameObject> _gamePlayManagerObj;
    Platform::Ref<Platform::GameObject> ExitDialogue;
    Platform::Ref<Platform::GameObject> modeSelection;
    /// Full-screen loading overlay shown during interstitials and scene loads.
    Platform::Ref<Platform::GameObject> dummyLoading;
    /// Promotion icons; the first two are used.
    std::vector<Platform::Ref<Platform::Image>> gamepromotionIcon;
    Platform::Ref<Platform::Button> gamepromobtn;
    /// The store was opened from the recommended-weapon dialog (screen 5).
    bool isRecommendedWeapon = false;
    /// Child k is the header of screen k.
    Platform::Ref<Platform::GameObject> _screenSpecificHeader;
    /// Child k is the footer of screen k.
    Platform::Ref<Platform::GameObject> _screenSpecificFooter;
    /// Read by the daily bonus before it opens; scene data sets it.
    bool isInitialized = false;
    /// 1-based recommended weapon of the level last clicked.
    int recommendedWeaponIndex = 0;

    static constexpr int storeInterstitialPlacement = 6;
    static constexpr int startLevelInterstitialPlacement = 6;
    static constexpr double overlayLeadSeconds = 0.25;
    static constexpr double interstitialHoldSeconds = 4.25;

    /// Shows the screen that SessionManager::screenNo names.
    void ShowScreen();
    /// Makes screen the current screen and shows it: for the back and home buttons of the headers.
    void OpenScreen(int screen);
    /// Leaves the store; index is the interstitial placement of the exit button.
    void ShowAd(int index);
    void ButtonClick();
    /// Opens the app store's page of another game of ours.
    void InGamePromotion(std::string ingameid);
    /// Shows the loading overlay, asks for an interstitial and loads the gameplay scene through the
    /// loading scene.
    void StartLevel();

    /// The header/footer pair of a screen, or -1 for a number no screen has.
    static int HeaderFooterOf(int screen);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnMainMenuButton(int index);
    void OnLevelSelectionButton(int index);
    void OnStoreButton(int index);
    void OnAboutUsButton(int index);
    void SwitchScreenObjects(int screen);
    void ShowHeaderAndFooter(int screen);
    void OpenRecommendedWeaponInStore();
    Platform::Routine InterstitialBreak(int placement, bool thenShowModeSelection);
    void SetPromotionIcon();

    std::vector<Platform::ScopedConnection> connections_;
};

} // namespace SingleSceneTemplate
