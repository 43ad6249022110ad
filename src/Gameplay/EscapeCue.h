#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

class AnimalBehaviour;

/// The HUD's warning that an animal of the level is about to reach its escape point: while one
/// still walking its route is within warnSeconds of the route's end, the cue shows at the screen's
/// edge on the animal's side, with an arrow towards it and "escaping", so a level lost to an
/// escape never comes out of nowhere. Hidden in any other case.
class EscapeCue final : public Platform::Component {
public:
    /// The cue's object (shown and hidden) and its text.
    Platform::Ref<Platform::GameObject> cue;
    Platform::Ref<Platform::Text> cueText;
    /// Seconds of walking left to the escape point under which the cue shows.
    float warnSeconds = 6;

    /// The animal's seconds of walking left to its route's end; negative when it does not walk.
    float SecondsToEscape(const AnimalBehaviour& animal) const;
    /// "◀ ESCAPING" on the left edge, "ESCAPING ▶" on the right.
    static std::string CueLine(bool onTheLeft);

    void Bind(Platform::Binder& binder) override;
    void Update() override;

private:
    /// The animal nearest its escape within warnSeconds, or nullptr.
    const AnimalBehaviour* Escaping() const;
    void Place(const AnimalBehaviour& animal);

    /// The route being measured, kept between calls so that a frame allocates nothing.
    mutable std::vector<Platform::Vector3> routePoints_;
};
