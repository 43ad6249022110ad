#pragma once
#include "Platform/Core/Binder.h"

namespace Platform {

/// Named easing curves of the tweens: how progress through a tween maps onto the change of its value.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Evaluates the easing curves.
class Easing {
public:
    /// The curve a tween uses when none is set.
    static constexpr Ease defaultEase = Ease::OutQuad;

    /// Eased progress for linear progress t in [0, 1]: exactly 0 at 0 and 1 at 1; back and elastic
    /// curves leave [0, 1] in between.
    static float Evaluate(Ease ease, float t);
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Ease,
    {"Linear", Platform::Ease::Linear},
    {"InSine", Platform::Ease::InSine}, {"OutSine", Platform::Ease::OutSine}, {"InOutSine", Platform::Ease::InOutSine},
    {"InQuad", Platform::Ease::InQuad}, {"OutQuad", Platform::Ease::OutQuad}, {"InOutQuad", Platform::Ease::InOutQuad},
    {"InCubic", Platform::Ease::InCubic}, {"OutCubic", Platform::Ease::OutCubic},
    {"InOutCubic", Platform::Ease::InOutCubic},
    {"InQuart", Platform::Ease::InQuart}, {"OutQuart", Platform::Ease::OutQuart},
    {"InOutQuart", Platform::Ease::InOutQuart},
    {"InQuint", Platform::Ease::InQuint}, {"OutQuint", Platform::Ease::OutQuint},
    {"InOutQuint", Platform::Ease::InOutQuint},
    {"InExpo", Platform::Ease::InExpo}, {"OutExpo", Platform::Ease::OutExpo}, {"InOutExpo", Platform::Ease::InOutExpo},
    {"InCirc", Platform::Ease::InCirc}, {"OutCirc", Platform::Ease::OutCirc}, {"InOutCirc", Platform::Ease::InOutCirc},
    {"InBack", Platform::Ease::InBack}, {"OutBack", Platform::Ease::OutBack}, {"InOutBack", Platform::Ease::InOutBack},
    {"InElastic", Platform::Ease::InElastic}, {"OutElastic", Platform::Ease::OutElastic},
    {"InOutElastic", Platform::Ease::InOutElastic},
    {"InBounce", Platform::Ease::InBounce}, {"OutBounce", Platform::Ease::OutBounce},
    {"InOutBounce", Platform::Ease::InOutBounce});
