#include "Platform/Animation/Easing.h"

#include <array>
#include <cstddef>
#include <tweeny/easing.h>

namespace Platform {
namespace {

using Curve = float (*)(float);

// Each curve is the library's, run over a unit change so that it gives eased progress.
template <class E>
constexpr Curve Unit(const E&) {
    return [](float t) { return E::template run<float>(t, 0.0f, 1.0f); };
}

using tweeny::easing;
constexpr std::array<Curve, static_cast<std::size_t>(Ease::InOutBounce) + 1> curves = {
    Unit(easing::linear),
    Unit(easing::sinusoidalIn), Unit(easing::sinusoidalOut), Unit(easing::sinusoidalInOut),
    Unit(easing::quadraticIn), Unit(easing::quadraticOut), Unit(easing::quadraticInOut),
    Unit(easing::cubicIn), Unit(easing::cubicOut), Unit(easing::cubicInOut),
    Unit(easing::quarticIn), Unit(easing::quarticOut), Unit(easing::quarticInOut),
    Unit(easing::quinticIn), Unit(easing::quinticOut), Unit(easing::quinticInOut),
    Unit(easing::exponentialIn), Unit(easing::exponentialOut), Unit(easing::exponentialInOut),
    Unit(easing::circularIn), Unit(easing::circularOut), Unit(easing::circularInOut),
    Unit(easing::backIn), Unit(easing::backOut), Unit(easing::backInOut),
    Unit(easing::elasticIn), Unit(easing::elasticOut), Unit(easing::elasticInOut),
    Unit(easing::bounceIn), Unit(easing::bounceOut), Unit(easing::bounceInOut),
};

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The ends are pinned: some curves (the exponential ones) only come close to 0 and 1 there.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const auto index = static_cast<std::size_t>(ease);
    return index < curves.size() ? curves[index](t) : t;
}

} // namespace Platform
