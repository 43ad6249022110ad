#pragma once
#include <cstdint>
#include <map>

#include "Platform/Core/Object.h"

namespace Platform {

class AdService;
class GameObject;
class Text;
class Image;

/// What the ad service puts on the screen: one canvas above every other (it survives scene
/// loads), with a strip per banner view, the full-screen house ad and the rewarded-video
/// countdown. Banners let the pointer through, so they never take a press from the game's own
/// buttons. Built in the first frame something needs showing, rebuilt if a scene took it away.
class AdOverlay {
public:
    explicit AdOverlay(AdService& service) : service_(service) {}

    /// Brings the widgets in line with the service's state, making them first if needed (at the
    /// service's place in the frame).
    void Sync();
    /// The same, at once after a request, when the widgets exist already: a press in the same
    /// frame then finds the ad on screen. Never makes objects, so it is safe in any call.
    void SyncIfBuilt();
    /// The canvas root, or nullptr before anything was shown.
    GameObject* root() const;

    static constexpr int sortingOrder = 30000;

private:
    struct Parts {
        Ref<GameObject> interstitial, rewarded;
        Ref<Image> housePicture;
        Ref<Text> headline, line, closesIn, rewardedCount;
    };
    bool NeedsShowing() const;
    void Build();
    void BuildInterstitial(GameObject& parent);
    void BuildRewarded(GameObject& parent);
    GameObject& BannerObject(std::uint32_t id);
    void SyncBanners();
    void SyncInterstitial();
    void SyncRewarded();

    AdService& service_;
    Ref<GameObject> root_;
    Parts parts_;
    std::map<std::uint32_t, Ref<GameObject>> banners_;
};

} // namespace Platform
