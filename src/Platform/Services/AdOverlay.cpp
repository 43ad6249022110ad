#include "Platform/Services/AdOverlay.h"

#include <array>
#include <utility>
#include <cmath>
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Services/AdService.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

namespace Platform {

namespace {
/// The game's own advertisements: its rifles and its chapters.
struct HouseAd {
    const char* picture;
    const char* headline;
    const char* line;
};
constexpr std::array<HouseAd, 4> houseAds{{
    {"Icon/Rifle4", "The heavy rifle is in the store", "A bipod, a long barrel and the reach for the far ridge."},
    {"Icon/Kills", "Free hunting is open", "No objective, no clock: new packs come as the old ones fall."},
    {"Icon/Rifle5", "Try the lever-action", "A tube magazine and a quick hand for running game."},
    {"Icon/Coin", "Come back tomorrow", "The daily bonus grows every day you play."},
}};

/// What a banner says, one after another as it refreshes.
constexpr std::array<std::pair<const char*, const char*>, 4> bannerAds{{
    {"Icon/Rifle3", "New rifles in the store"},
    {"Icon/Kills", "Free hunting: no clock, no end"},
    {"Icon/Rifle5", "The lever-action is here"},
    {"Icon/Coin", "A daily bonus every day"},
}};

constexpr Color shade{0.02f, 0.04f, 0.06f, 1.0f};  // full-screen ads cover the game whole
constexpr Color bannerColour{0.08f, 0.22f, 0.12f, 0.9f};
constexpr Color gold{1.0f, 0.8f, 0.2f, 1};
constexpr Color white{1, 1, 1, 1};

RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = object.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

GameObject& Child(GameObject& parent, std::string_view name) { return *GameObject::Create(name, &parent.transform()); }

Text& AddText(GameObject& object, int size, Text::Alignment alignment, Color colour, bool catchesPointer) {
    auto* text = object.AddComponent<Text>();
    text->fontSize = size;
    text->alignment = alignment;
    text->color = colour;
    text->raycastTarget = catchesPointer;
    return *text;
}

Image& AddImage(GameObject& object, std::string_view sprite, Color colour, bool catchesPointer) {
    auto* image = object.AddComponent<Image>();
    image->sprite = sprite;
    image->color = colour;
    image->raycastTarget = catchesPointer;
    return *image;
}

void FillParent(GameObject& object) { Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

std::string WholeSeconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }
} // namespace

GameObject* AdOverlay::root() const { return root_.Get(); }

bool AdOverlay::NeedsShowing() const {
    if (service_.interstitial() || service_.rewardedVideoShowing()) return true;
    for (const auto& view : service_.bannerViews())
        if (view->shown()) return true;
    return false;
}

void AdOverlay::Sync() {
    if (!root_) {
        if (!NeedsShowing() || !SceneManager::ActiveScene()) return;
        Build();
    }
    SyncBanners();
    SyncInterstitial();
    SyncRewarded();
}

void AdOverlay::SyncIfBuilt() {
    if (root_) Sync();
}

void AdOverlay::Build() {
    banners_.clear();
    GameObject& root = *GameObject::Create("AdOverlay");
    SceneManager::DontDestroyOnLoad(root);
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    root_ = &root;
    BuildInterstitial(root);
    BuildRewarded(root);
}

void AdOverlay::BuildInterstitial(GameObject& parent) {
    GameObject& panel = Child(parent, "Interstitial");
    FillParent(panel);
    AddImage(panel, "", shade, true);  // a full-screen ad takes every press while it shows
    parts_.interstitial = &panel;

    GameObject& picture = Child(panel, "Picture");
    Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {512, 200});
    parts_.housePicture = &AddImage(picture, houseAds[0].picture, white, false);
    parts_.housePicture.Get()->preserveAspect = true;

    GameObject& headline = Child(panel, "Headline");
    Place(headline, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -80}, {-160, 60});
    parts_.headline = &AddText(headline, 44, Text::Alignment::MiddleCenter, gold, false);

    GameObject& line = Child(panel, "Line");
    Place(line, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -140}, {-160, 40});
    parts_.line = &AddText(line, 26, Text::Alignment::MiddleCenter, white, false);

    GameObject& open = Child(panel, "Open");
    Place(open, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {280, 70});
    AddImage(open, "", gold, true);
    open.AddComponent<Button>()->onClick.AddListener([this] { service_.ClickInterstitial(); });
    GameObject& openLabel = Child(open, "Label");
    FillParent(openLabel);
    AddText(openLabel, 30, Text::Alignment::MiddleCenter, shade, false).text = "Show me";

    GameObject& close = Child(panel, "Close");
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
    AddImage(close, "", {0.25f, 0.25f, 0.25f, 1}, true);
    close.AddComponent<Button>()->onClick.AddListener([this] { service_.CloseInterstitial(); });
    GameObject& closeLabel = Child(close, "Label");
    FillParent(closeLabel);
    AddText(closeLabel, 40, Text::Alignment::MiddleCenter, white, false).text = "X";

    GameObject& closesIn = Child(panel, "ClosesIn");
    Place(closesIn, {1, 1}, {1, 1}, {1, 1}, {-110, -36}, {260, 48});
    parts_.closesIn = &AddText(closesIn, 24, Text::Alignment::MiddleRight, white, false);
    panel.SetActive(false);
}

void AdOverlay::BuildRewarded(GameObject& parent) {
    GameObject& panel = Child(parent, "RewardedVideo");
    FillParent(panel);
    AddImage(panel, "", shade, true);
    parts_.rewarded = &panel;

    GameObject& picture = Child(panel, "Picture");
    Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {200, 200});
    AddImage(picture, "Icon/Coin", white, false).preserveAspect = true;

    GameObject& title = Child(panel, "Title");
    Place(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -60}, {-160, 60});
    AddText(title, 40, Text::Alignment::MiddleCenter, gold, false).text = "Your reward is on its way";

    GameObject& count = Child(panel, "Countdown");
    Place(count, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {200, 100});
    parts_.rewardedCount = &AddText(count, 72, Text::Alignment::MiddleCenter, white, false);
    panel.SetActive(false);
}

GameObject& AdOverlay::BannerObject(std::uint32_t id) {
    if (auto found = banners_.find(id); found != banners_.end())
        if (auto* object = found->second.Get()) return *object;
    GameObject& banner = Child(*root_.Get(), "Banner" + std::to_string(id));
    // Banners sit under the full-screen ads and let every press through to the game.
    banner.transform().SetSiblingIndex(0);
    AddImage(banner, "", bannerColour, false);
    GameObject& picture = Child(banner, "Picture");
    Place(picture, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {96, 40});
    AddImage(picture, bannerAds[0].first, white, false).preserveAspect = true;
    GameObject& label = Child(banner, "Label");
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-110, 0});
    AddText(label, 18, Text::Alignment::MiddleCenter, white, false).text = bannerAds[0].second;
    banner.SetActive(false);
    banners_[id] = &banner;
    return banner;
}

void AdOverlay::SyncBanners() {
    for (const auto& view : service_.bannerViews()) {
        if (!view->shown() && banners_.find(view->id()) == banners_.end()) continue;
        GameObject& banner = BannerObject(view->id());
        if (view->shown()) {
            const AdService::Settings::BannerSlot slot = service_.BannerSlotFor(view->placement());
            const bool top = slot.anchor == "top", left = slot.anchor == "left", right = slot.anchor == "right";
            const Vector2 anchor = top     ? Vector2{0.5f, 1}
                                   : left  ? Vector2{0, 0.5f}
                                   : right ? Vector2{1, 0.5f}
                                           : Vector2{0.5f, 0};
            Place(banner, anchor, anchor, anchor, {0, 0}, {slot.width, slot.height});
            const auto& [picture, line] = bannerAds[static_cast<std::size_t>(view->refreshes()) % bannerAds.size()];
            // Children as BannerObject makes them: the picture, then the label.
            if (auto* image = banner.transform().GetChild(0)->gameObject().GetComponent<Image>())
                image->sprite = picture;
            if (auto* text = banner.transform().GetChild(1)->gameObject().GetComponent<Text>()) text->text = line;
        }
        banner.SetActive(view->shown());
    }
}

void AdOverlay::SyncInterstitial() {
    const AdService::Interstitial* shown = service_.interstitial();
    SetActive(parts_.interstitial, shown != nullptr);
    if (!shown) return;
    const HouseAd& ad = houseAds[static_cast<std::size_t>(shown->houseAd) % houseAds.size()];
    if (auto* picture = parts_.housePicture.Get()) picture->sprite = ad.picture;
    if (auto* headline = parts_.headline.Get()) headline->text = ad.headline;
    if (auto* line = parts_.line.Get()) line->text = ad.line;
    if (auto* closesIn = parts_.closesIn.Get())
        closesIn->text = "Closes in " + WholeSeconds(service_.interstitialSecondsLeft());
}

void AdOverlay::SyncRewarded() {
    const bool shown = service_.rewardedVideoShowing();
    SetActive(parts_.rewarded, shown);
    if (shown)
        if (auto* count = parts_.rewardedCount.Get()) count->text = WholeSeconds(service_.rewardedSecondsLeft());
}

} // namespace Platform
